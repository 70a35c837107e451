#include "device/splash_window.h"

#include "resources/resource_ids.h"

namespace {

constexpr int kWidth = 550;
constexpr int kHeight = 250;

}  // namespace

HWND SplashWindow::Create(HINSTANCE module, HWND owner) {
    return CreateModeless(module, IDD_SPLASH, owner);
}

bool SplashWindow::OnInit() {
    // The full-screen metrics are the client area of a maximised window: the
    // screen without the task bar, so the splash never sits under it.
    const int x = (::GetSystemMetrics(SM_CXFULLSCREEN) - kWidth) / 2;
    const int y = (::GetSystemMetrics(SM_CYFULLSCREEN) - kHeight) / 2;
    ::MoveWindow(window(), x, y, kWidth, kHeight, FALSE);
    return true;
}
