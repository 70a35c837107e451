/*
 * Places, shows, enables and drags the controls of skinned windows in client pixels. Each helper
 * looks the control up by id and skips an id the dialog lacks, while ControlRect gives an empty
 * rectangle for it. Show and enable go through the calls that check the calling thread.
 */
#include "ui/window_layout.h"

#include <windowsx.h>

#include "ui/window_thread.h"

namespace zvp::ui {

void PlaceControl(HWND dialog, int controlId, const PixelRect& rect, bool repaint) {
    if (HWND control = ::GetDlgItem(dialog, controlId)) {
        ::MoveWindow(control, rect.x, rect.y, rect.width, rect.height, repaint ? TRUE : FALSE);
    }
}

void PlaceControls(HWND dialog, std::span<const ControlPlacement> table, bool repaint) {
    for (const ControlPlacement& row : table) {
        PlaceControl(dialog, row.controlId, row.rect, repaint);
    }
}

void ShowControl(HWND dialog, int controlId, bool visible) {
    if (HWND control = ::GetDlgItem(dialog, controlId)) {
        ShowWindowChecked(control, visible ? SW_SHOW : SW_HIDE);
    }
}

void EnableControl(HWND dialog, int controlId, bool enabled) {
    if (HWND control = ::GetDlgItem(dialog, controlId)) {
        EnableWindowChecked(control, enabled);
    }
}

void ChangeFrameStyles(HWND window, LONG remove, LONG add) {
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    ::SetWindowLongW(window, GWL_STYLE, (style & ~remove) | add);
    const LONG extended = ::GetWindowLongW(window, GWL_EXSTYLE);
    ::SetWindowLongW(window, GWL_EXSTYLE, extended & ~WS_EX_DLGMODALFRAME);
}

PixelRect ControlRect(HWND dialog, int controlId) {
    HWND control = ::GetDlgItem(dialog, controlId);
    RECT r{};
    if (control == nullptr || !::GetWindowRect(control, &r)) {
        // The all-zero rectangle has zero size, which makes MakeLabelBrush give up.
        return {};
    }
    // Two points, so a mirrored (right-to-left) dialog still gives a proper rectangle.
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    // A control at screen (300,200)-(380,224), in a dialog whose client origin is at screen
    // (100,50), gives x 200, y 150, width 80, height 24.
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool DragByTopStrip(HWND window, LPARAM lParam, int stripHeight) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (point.y >= stripHeight) {
        return false;
    }
    // WM_NCLBUTTONDOWN carries screen coordinates; the system then runs its
    // own move loop until the button is released.
    ::ClientToScreen(window, &point);
    ::ReleaseCapture();
    ::SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    return true;
}

}  // namespace zvp::ui
