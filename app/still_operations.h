// The operations on the still picture that run on the user-interface thread:
// the full-resolution capture that replaces the still after a stop at USB 2.0
// with "AlwaysFull", the repaint of the still, and Quick Save.
#pragma once

#include <functional>

#include "app/viewer_app.h"

class LiveServices;

// Reads one 1280 × 1024 frame afresh and makes it the still, with a reduced
// copy for drawing in the Half and Quarter views, then repaints it. False
// when it failed: the failure has then been reported, the controls stay
// disabled and the program is closing, so there is no still to keep or save.
bool CaptureFullStill(ViewerApp& app, LiveServices& services);

// Draws the still, or its reduced copy where that is what the view shows,
// without overlays.
void RepaintStill(ViewerApp& app, LiveServices& services);

// Quick Save: live stops, the still is saved into the Quick Save folder
// without a dialog and live starts again. Only at USB 2.0, while live runs
// and no other save or print is busy. `save` gets the still as it is after
// the stop and returns 1 when the file was written. When it was not (the
// failure has been reported), live stays stopped and `keepStill` shows the
// still as a capture does, so that it can still be saved or printed.
using StillSaver = std::function<int(ViewerApp& app)>;
using StillKeeper = std::function<void(ViewerApp& app)>;
void QuickSave(ViewerApp& app, const std::function<bool()>& toggleLive, const StillSaver& save,
               const StillKeeper& keepStill = {});
// The same with ToggleLive on `live`, the still saving of the images and the
// program's main window and panels.
void QuickSave(ViewerApp& app, LiveServices& live);
