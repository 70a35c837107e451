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
    bool OnInit() override;
    HBRUSH OnCtlColor(HDC dc, HWND control) override;
    bool OnShowWindow(bool shown, LPARAM reason) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    bool OnLeftButtonDown(LPARAM position) override;
    bool OnCommand(int controlId, int notification) override;
    void OnDestroy() override;

private:
    void CentreOnScreen();

    HINSTANCE module_ = nullptr;
    // One brush per label painted over the skin (1026, 1027, 1029, 2151).
    std::array<zvp::ui::ScopedBrush, 4> labelBrushes_;
    zvp::ui::ScopedBrush plainBrush_;
};
