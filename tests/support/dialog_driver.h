// In-process dialog tests drive a dialog by sending it what the system sends
// when the user works its controls: the button's notification, and for
// owner-drawn buttons the drawing requests of a press and a release.
#pragma once

#include <windows.h>

namespace test_support {

// What the dialog hears when the user clicks the button: BN_CLICKED from it.
inline void SendClick(HWND dialog, int controlId) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, controlId)));
}

// The drawing request the system sends the owner of an owner-drawn button:
// ODA_SELECT with ODS_SELECTED when it is pressed, with 0 when let go;
// ODA_DRAWENTIRE when it is repainted.
inline void SendDrawItem(HWND dialog, int controlId, UINT action, UINT state) {
    HWND button = ::GetDlgItem(dialog, controlId);
    HDC dc = ::GetDC(button);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(controlId);
    item.itemAction = action;
    item.itemState = state;
    item.hwndItem = button;
    item.hDC = dc;
    ::GetClientRect(button, &item.rcItem);
    ::SendMessageW(dialog, WM_DRAWITEM, static_cast<WPARAM>(controlId),
                   reinterpret_cast<LPARAM>(&item));
    ::ReleaseDC(button, dc);
}

// A user's click on an owner-drawn button: pressed, let go, clicked.
inline void SendPressAndClick(HWND dialog, int controlId) {
    SendDrawItem(dialog, controlId, ODA_SELECT, ODS_SELECTED);
    SendDrawItem(dialog, controlId, ODA_SELECT, 0);
    SendClick(dialog, controlId);
}

}  // namespace test_support
