// The About box: a skinned, borderless, modeless dialog with the product's
// icon, title, build time and version. Created hidden at start-up, shown by
// the main window's "A" button, hidden again by its OK button.
#pragma once

#include <windows.h>

#include <array>

#include "ui/dialog.h"
#include "ui/win32_handles.h"

class AboutBox : public zvp::ui::Dialog {
public:
    // Creates dialog 130 hidden, owned by `owner`; returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

protected:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInitDialog();
    INT_PTR OnLabelColour(HDC dc, HWND control);
    void CentreOnScreen();

    HINSTANCE module_ = nullptr;
    // One brush per label painted over the skin (1026, 1027, 1029, 2151).
    std::array<zvp::ui::ScopedBrush, 4> labelBrushes_;
    zvp::ui::ScopedBrush plainBrush_;
};
