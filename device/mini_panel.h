// The mini panel (dialog 133): the small panel that stands in for the control
// panel when the picture fills the screen — zoom while held, white balance,
// capture/release, save, print, the filter dialog, back to the Half view and
// up to the full control panel. In the Screen view it hides itself after the
// settings' delay (its timer 1); the mouse hook shows it again.
#pragma once

#include <windows.h>

#include <array>

#include "app/viewer_app.h"
#include "device/panel_services.h"
#include "ui/dialog.h"
#include "ui/held_button.h"

class MiniPanel : public zvp::ui::ClickDialog {
public:
    // The panel on the application object and the services the program
    // (or a test) gives it.
    MiniPanel(ViewerApp& app, PanelServices services);

    // Creates dialog 133 hidden, owned by `owner`; returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

    // Live (true) or still (false): enables the buttons that make sense now.
    void ShowLiveState(bool live);
    // After a Save As or print worker: Cap, Save and Print usable again and
    // the hide delay starts anew.
    void EnableCaptureButtons();

    bool Held(int controlId) const;

protected:
    bool OnInit() override;
    void OnClick(int controlId) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    bool OnTimer(UINT_PTR timer) override;
    bool OnLeftButtonDown(LPARAM position) override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DriveZoomButton(const DRAWITEMSTRUCT& item);
    void CaptureOrRelease();
    void StartWorker(bool print);
    void Enable(int controlId, bool enabled);

    ViewerApp& app_;
    PanelServices services_;
    HINSTANCE module_ = nullptr;
    // Tele and Wide, apart from the control panel's own.
    zvp::ui::HeldButtons held_{2, zvp::ui::HeldRepaint::kRestarts};
};
