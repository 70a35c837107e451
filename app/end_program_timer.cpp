/*
 * Arms timer 2 directly on the main window's thread; on any other thread the caller blocks for the
 * delay, then posts the timer's message itself.
 */
#include "app/end_program_timer.h"
#include "ui/window_thread.h"

void ArmEndProgramTimer(HWND mainWindow) {
    if (mainWindow == nullptr) {
        return;
    }
    if (GetWindowThreadProcessId(mainWindow, nullptr) == GetCurrentThreadId()) {
        zvp::ui::StartWindowTimer(mainWindow, zvp::ui::kEndProgramTimer,
                                  zvp::ui::kEndProgramDelayMs);
        return;
    }
    Sleep(zvp::ui::kEndProgramDelayMs);
    PostMessageW(mainWindow, WM_TIMER, zvp::ui::kEndProgramTimer, 0);
}
