// The filter dialog (dialog 132): chooses the image-processing mode and its parameters.
//
// Still an empty shell: start-up creates it hidden from its template so that
// its window exists in its place; its controls and behaviour are not built yet.
#pragma once

#include <windows.h>

#include "ui/dialog.h"

class DipDialog : public zvp::ui::Dialog {
public:
    // Creates dialog 132 hidden, owned by `owner`; returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

protected:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
