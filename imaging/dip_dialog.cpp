#include "imaging/dip_dialog.h"

#include "resources/resource_ids.h"

HWND DipDialog::Create(HINSTANCE module, HWND owner) {
    return CreateModeless(module, IDD_DIP, owner);
}

INT_PTR DipDialog::OnMessage(UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
