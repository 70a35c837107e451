// Runs the whole program in-process on the virtual camera: the main window
// with its panels, threads and hooks, driven from a helper thread while the
// test's own thread runs the modal main window.
//
// The program's process-wide objects are used, so each case needs a process
// of its own (ctest runs every case alone).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/main_window.h"
#include "app/process_objects.h"
#include "device/camera_device.h"
#include "device/camera_port_choice.h"
#include "device/virtual_port.h"
#include "resources/resource_ids.h"
#include "tests/app/running_main_window.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/wait.h"

namespace in_process {

// Puts a virtual camera with these options (ZVP_VIRTUAL_CAMERA's syntax)
// under the program's camera device; null when the options are refused.
inline zvp::VirtualPort* UseVirtualCamera(const char* options) {
    std::string error;
    if (!zvp::InstallCameraPort(TheCamera(), options, &error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return &static_cast<zvp::VirtualPort&>(TheCamera().port());
}

// Runs the main window while `drive`, called on a helper thread once start-up
// is over, works with it; a window that `drive` leaves running (a failed
// assertion returns early) is then ended with "Exit". False when the window
// never came up.
inline bool RunMainWindow(const std::function<void(HWND main)>& drive) {
    bool running = false;
    std::thread helper([&] {
        HWND main = WaitForRunningMainWindow();
        running = main != nullptr;
        if (running) {
            drive(main);
        }
        // A window that has ended already takes no message.
        if (HWND left = running ? main : TheApp().mainWindow; left != nullptr) {
            ::PostMessageW(left, WM_COMMAND, IDC_MAIN_EXIT, 0);
        }
    });
    TheMainWindow().Run(::GetModuleHandleW(nullptr));
    helper.join();
    return running;
}

// Presses a button of a window of the running program and returns once the
// window has handled the click (the user-interface thread is then idle).
inline void ClickOn(HWND window, int controlId) {
    test_support::SendClick(window, controlId);
}

using test_support::WaitUntil;

}  // namespace in_process
