#include "settings/options_dialog.h"

#include "resources/resource_ids.h"

HWND OptionsDialog::Create(HINSTANCE module, HWND owner) {
    return CreateModeless(module, IDD_OPTIONS, owner);
}

INT_PTR OptionsDialog::OnMessage(UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
