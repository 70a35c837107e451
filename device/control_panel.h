// The control panel (dialog 131): every camera control beside the picture in
// the windowed views. Buttons queue camera commands (held buttons while they
// are drawn selected), indicators and the message strip follow the two status
// words, and the buttons are enabled from the camera's state and from whether
// live video or a still is shown. All shared state lives in ViewerApp.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "app/viewer_app.h"
#include "device/panel_services.h"
#include "device/panel_rules.h"
#include "device/status_hand_over.h"
#include "ui/dialog.h"
#include "ui/held_button.h"

class ControlPanel : public zvp::ui::ClickDialog, public StatusHandOver {
public:
    // The panel on the application object and the services the program
    // (or a test) gives it.
    ControlPanel(ViewerApp& app, PanelServices services);

    // Creates dialog 131 hidden, owned by `owner`; returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

    // The camera exchange's hand-over; may be called from any thread. Off the
    // panel's own thread the words are posted, so a status thread never
    // waits for the user-interface thread.
    void UpdateStatus1() override;
    void UpdateStatus2() override;
    void UpdateStatus2Live() override;

    // Live (true) or still (false): enables the buttons that make sense now.
    void ShowLiveState(bool live);
    // After a Save As or print worker: Cap, Save and Print usable again.
    void EnableCaptureButtons();

    // How long a number choice waits for its number (kNumberChoiceTimer).
    static constexpr UINT kNumberChoiceMs = 5000;

    // Whether a press-and-hold button is held now (for tests and the draw).
    bool Held(int controlId) const;

protected:
    bool OnInit() override;
    void OnClick(int controlId) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    bool OnTimer(UINT_PTR timer) override;
    bool OnLeftButtonDown(LPARAM position) override;
    bool OnShowWindow(bool shown, LPARAM reason) override;
    void OnDestroy() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnShown();

    void DriveHeldButton(const DRAWITEMSTRUCT& item);
    void OpenNumberChoice(bool withTimeout);
    void CloseNumberChoice();
    void SendNumber(int n);
    void ChooseFunction(uint8_t function);
    void CaptureOrRelease();
    void StartWorker(bool print);
    void SwitchToMiniPanel();
    void Close();

    void ApplyStatus1(uint32_t status1, uint32_t last);
    void ApplyStatus2(uint32_t status2, uint32_t last);
    void ApplyStatus2Rules(uint32_t status2);
    bool OnOwnThread() const;

    void Queue(uint32_t command);
    void Enable(int controlId, bool enabled);
    void Show(int controlId, bool visible);

    ViewerApp& app_;
    PanelServices services_;
    HINSTANCE module_ = nullptr;
    // The press-and-hold buttons, in the order of the rules' table.
    zvp::ui::HeldButtons held_{zvp::ControlPanelHeldButtons().size(),
                               zvp::ui::HeldRepaint::kRestarts};
};
