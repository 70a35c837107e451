// The Video Panel (dialog 480): the recording settings and the Record and Stop buttons, shown
// beside the picture instead of the control panel.
//
// Still an empty shell: start-up creates it hidden from its template so that
// its window exists in its place; its controls and behaviour are not built yet.
#pragma once

#include <windows.h>

#include "ui/dialog.h"

class RecordingDialog : public zvp::ui::Dialog {
public:
    // Creates dialog 480 hidden, owned by `owner`; returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

protected:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
