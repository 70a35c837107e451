#include "app/main_window.h"

#include "app/process_objects.h"

namespace {

constexpr int kMainDialogId = 129;
constexpr int kExitButtonId = 2;
constexpr int kCloseButtonId = 2149;

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    ViewerApp& app = TheApp();
    switch (message) {
        case WM_INITDIALOG:
            app.mainWindow = window;
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(wParam) == 0 &&
                (LOWORD(wParam) == kExitButtonId || LOWORD(wParam) == kCloseButtonId)) {
                EndDialog(window, 0);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            if (app.instanceMutex) {
                CloseHandle(app.instanceMutex);
                app.instanceMutex = nullptr;
            }
            app.mainWindow = nullptr;
            PostQuitMessage(0);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void RunMainWindow(HINSTANCE instance) {
    DialogBoxParamW(instance, MAKEINTRESOURCEW(kMainDialogId), nullptr, MainDialogProc, 0);
}
