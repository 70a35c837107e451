// The keyboard and mouse hooks of the user-interface thread: they give the
// program its shortcuts and drive the mini panel in the Screen view.
#pragma once

#include "app/viewer_app.h"

// Installs the keyboard hook, then the mouse hook, for the calling thread and
// keeps their handles in `keyboardHook` and `mouseHook`. It also connects the
// view change and the full-resolution capture to the panels and the live
// toggle that start them, which happens before either exists or runs.
void InstallInputHooks(ViewerApp& app);
// Removes the keyboard hook, then the mouse hook, and clears their handles.
void RemoveInputHooks(ViewerApp& app);
