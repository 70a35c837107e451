#include "app/end_program_timer.h"

void ArmEndProgramTimer(HWND mainWindow) {
    if (mainWindow == nullptr) {
        return;
    }
    if (GetWindowThreadProcessId(mainWindow, nullptr) == GetCurrentThreadId()) {
        SetTimer(mainWindow, zvp::ui::kEndProgramTimer, zvp::ui::kEndProgramDelayMs, nullptr);
        return;
    }
    Sleep(zvp::ui::kEndProgramDelayMs);
    PostMessageW(mainWindow, WM_TIMER, zvp::ui::kEndProgramTimer, 0);
}
