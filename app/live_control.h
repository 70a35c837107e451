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
    // After its last signal reader A may still disable the controls and
    // report a failure; this long its thread is given to end.
    DWORD readerExitMs = 5000;
};

// Starts the live pipeline when it is stopped and stops it when it runs;
// false when that failed (the failure has then been reported and the program
// is closing). Never waits without bound: a start returns once reader A has
// entered its loop or ended, a stop once reader A has ended or was ended.
bool ToggleLive(ViewerApp& app, LiveServices& services, const LiveStopLimits& limits = {});

// Gives reader A's thread, when there is one, at most `timeoutMs` to end and
// forgets its handle. Meanwhile the messages that other threads send to this
// thread's windows are served, so a reader that still disables the controls
// or reports through them can finish. The program calls it before it ends,
// so that it never ends under a reader that is still on its way out.
void AwaitReaderAThread(ViewerApp& app, DWORD timeoutMs);
