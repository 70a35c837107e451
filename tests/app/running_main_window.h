// Tests that run the whole program in-process wait for its main window with
// this before they drive it.
#pragma once

#include <windows.h>

#include "app/process_objects.h"

// Waits until the main window is up and start-up has returned: a message sent
// to it is answered only once its initialisation is over.
inline HWND WaitForRunningMainWindow() {
    for (int tries = 0; tries < 300; ++tries) {
        HWND main = TheApp().mainWindow;
        DWORD_PTR ignored = 0;
        if (main != nullptr && ::IsWindowVisible(main) &&
            ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored) != 0) {
            return main;
        }
        ::Sleep(50);
    }
    return nullptr;
}
