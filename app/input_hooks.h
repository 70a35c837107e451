// The keyboard and mouse hooks of the user-interface thread: they give the
// program its shortcuts and drive the mini panel in the Screen view.
#pragma once

#include "app/viewer_app.h"

class ControlPanel;
class LiveServices;
class MiniPanel;

// What the shortcuts act on: the two panels' live/still switches and the
// live services that the view change, Esc and Quick Save run on. Each
// outlives the hooks.
struct InputHookTargets {
    ControlPanel& controlPanel;
    MiniPanel& miniPanel;
    LiveServices& live;
};

// Installs the keyboard hook, then the mouse hook, for the calling thread and
// keeps their handles in `keyboardHook` and `mouseHook`.
void InstallInputHooks(ViewerApp& app, const InputHookTargets& targets);
// Removes the keyboard hook, then the mouse hook, and clears their handles.
void RemoveInputHooks(ViewerApp& app);
