// Starting and stopping live video. Every part of the program that needs the
// pipeline stopped (view change, Quick Save, the capture buttons, shut-down)
// goes through ToggleLive.
#pragma once

#include <windows.h>

#include "app/viewer_app.h"

class LiveServices;

// How long a stop waits before it gives reader A up for stuck.
struct LiveStopLimits {
    DWORD firstPictureMs = 5000;  // USB 2.0: for the run's first picture
    DWORD readerEndUsb2Ms = 5000;
    DWORD readerEndUsb1Ms = 15000;  // reader A ends only at a frame boundary
};

// Starts the live pipeline when it is stopped and stops it when it runs;
// false when that failed (the failure has then been reported and the program
// is closing). Never waits without bound: a start returns once reader A has
// entered its loop or ended, a stop once reader A has ended or was ended.
bool ToggleLive(ViewerApp& app);
bool ToggleLive(ViewerApp& app, LiveServices& services, const LiveStopLimits& limits = {});
