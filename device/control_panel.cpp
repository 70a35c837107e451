#include "device/control_panel.h"

#include "resources/resource_ids.h"

HWND ControlPanel::Create(HINSTANCE module, HWND owner) {
    return CreateModeless(module, IDD_CONTROL_PANEL, owner);
}

INT_PTR ControlPanel::OnMessage(UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
