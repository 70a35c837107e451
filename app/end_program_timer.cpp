#include "app/end_program_timer.h"

void ArmEndProgramTimer(HWND mainWindow) {
    if (mainWindow == nullptr) {
        return;
    }
    if (GetWindowThreadProcessId(mainWindow, nullptr) == GetCurrentThreadId()) {
        SetTimer(mainWindow, kEndProgramTimer, kEndProgramDelayMs, nullptr);
        return;
    }
    Sleep(kEndProgramDelayMs);
    PostMessageW(mainWindow, WM_TIMER, kEndProgramTimer, 0);
}
