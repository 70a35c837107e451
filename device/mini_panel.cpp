#include "device/mini_panel.h"

#include "resources/resource_ids.h"

HWND MiniPanel::Create(HINSTANCE module, HWND owner) {
    return CreateModeless(module, IDD_MINI_PANEL, owner);
}

INT_PTR MiniPanel::OnMessage(UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
