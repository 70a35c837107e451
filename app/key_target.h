// Where a key typed on the user-interface thread is going, for the keyboard
// hook: the program's shortcuts belong to its own skinned windows, while
// message boxes, common dialogs and edit fields need Enter, Esc and Space
// themselves.
#pragma once

#include <windows.h>

class ViewerApp;

// Whether `window` is one of the program's skinned windows (the main window,
// the panels, the dialogs it creates from its own templates, the splash).
bool IsSkinnedWindow(const ViewerApp& app, HWND window);

// Whether the key now being handled goes to a skinned window of the program
// and not to an edit field in one. The key goes to the focus window of this
// thread, or to its active window when nothing has the focus.
bool KeyGoesToSkinnedWindow(const ViewerApp& app);

// Whether a message box, a common dialog or another modal dialog of the
// program is on the screen, on any of its threads.
bool ModalDialogOpen(const ViewerApp& app);
