#include "recording/recording_dialog.h"

#include "resources/resource_ids.h"

HWND RecordingDialog::Create(HINSTANCE module, HWND owner) {
    return CreateModeless(module, IDD_RECORDING, owner);
}

INT_PTR RecordingDialog::OnMessage(UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
