// The filter dialog (dialog 132): a small skinned window below the main window
// where the user picks the image-processing mode and tunes its threshold,
// rotation and sharpness. It writes dipMode, dipThreshold, dipParam1 and
// dipParam2 straight into ViewerApp; the painters take them up with the next
// frame. Its three openers (control panel, mini panel, Video Panel) stay off
// while it is shown.
#pragma once

#include <windows.h>

#include <array>

#include "app/viewer_app.h"
#include "ui/dialog.h"
#include "ui/win32_handles.h"

class DipDialog : public zvp::ui::ClickDialog {
public:
    explicit DipDialog(ViewerApp& app);

    // Creates dialog 132 hidden, owned by `owner`; returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

    // Whether the histogram box's label may be clicked now.
    bool LabelClickable() const { return labelFlag_; }
    // Whether a mode button shows its latched look.
    bool Latched(int controlId) const;

protected:
    bool OnInit() override;
    void OnClick(int controlId) override;
    bool OnShowWindow(bool shown, LPARAM reason) override;
    HBRUSH OnCtlColor(HDC dc, HWND control) override;
    bool OnHorizontalScroll(HWND control) override;
    bool OnLeftButtonDown(LPARAM position) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

private:
    void OnSlider(HWND slider);
    void ChooseMode(int controlId);
    void ApplyHistogramBox();
    void Reset();
    void Close();
    void EnableOpeners(bool enabled);
    void SetBox(int controlId, int value);
    void SetSlider(int controlId, int position);

    ViewerApp& app_;
    HINSTANCE module_ = nullptr;
    bool labelFlag_ = true;
    std::array<bool, 7> latched_{};
    zvp::ui::ScopedBrush labelBrush_;
};
