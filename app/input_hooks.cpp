// The hooks are installed and removed in their places in start-up and
// shut-down; their procedures still pass every event on. The shortcuts
// (Alt+Enter, Esc, Space, F2) and the mini panel's show-on-move come with the
// view modes.
#include "app/input_hooks.h"

namespace {

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void InstallInputHooks(ViewerApp& app) {
    const DWORD thread = ::GetCurrentThreadId();
    app.keyboardHook = ::SetWindowsHookExW(WH_KEYBOARD, KeyboardHook, nullptr, thread);
    app.mouseHook = ::SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, thread);
}

void RemoveInputHooks(ViewerApp& app) {
    if (app.keyboardHook) {
        ::UnhookWindowsHookEx(app.keyboardHook);
        app.keyboardHook = nullptr;
    }
    if (app.mouseHook) {
        ::UnhookWindowsHookEx(app.mouseHook);
        app.mouseHook = nullptr;
    }
}
