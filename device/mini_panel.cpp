/*
 * Runs the small panel used over the full-screen view. Its two zoom buttons queue a zoom start
 * while drawn held and a stop when let go; other buttons queue white balance, change the view,
 * switch to the control panel, capture or release a still, or start save and print workers. It
 * shares state with ControlPanel through ViewerApp, and each panel disables the other's capture
 * button while live is toggled. A hide timer hides the panel in screen view; it is stopped while a
 * still or a worker keeps the panel in use and restarted afterwards.
 */
#include "device/mini_panel.h"

#include <utility>

#include "device/camera_commands.h"
#include "device/panel_layouts.h"
#include "device/panel_rules.h"
#include "resources/resource_ids.h"
#include "ui/program_messages.h"
#include "ui/held_button_draw.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace {

using zvp::ui::kCaptureButtonsBackMessage;
using zvp::ui::kMiniHideTimer;

// A button's index in kZoomButtons is also its index in held_, for Held and DriveZoomButton alike.
struct ZoomButton {
    int controlId;
    uint32_t startCommand;
};
// Tele runs zoom with kParamGo and Wide with kParamBack; the release of either queues
// StopMotionCommand.
constexpr ZoomButton kZoomButtons[] = {
    {IDC_MINI_TELE, zvp::CommandWord(zvp::CameraFunction::Zoom, zvp::kParamGo)},
    {IDC_MINI_WIDE, zvp::CommandWord(zvp::CameraFunction::Zoom, zvp::kParamBack)},
};

}  // namespace

MiniPanel::MiniPanel(ViewerApp& app, PanelServices services)
    : app_(app), services_(std::move(services)) {}

HWND MiniPanel::Create(HINSTANCE module, HWND owner) {
    module_ = module;
    return CreateModeless(module, IDD_MINI_PANEL, owner);
}

bool MiniPanel::Held(int controlId) const {
    for (size_t i = 0; i < std::size(kZoomButtons); ++i) {
        if (kZoomButtons[i].controlId == controlId) {
            return held_.Held(i);
        }
    }
    return false;
}

bool MiniPanel::OnInit() {
    if (module_ == nullptr) {
        module_ = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window(), GWLP_HINSTANCE));
    }
    app_.miniPanelWindow = window();
    ::MoveWindow(window(), ::GetSystemMetrics(SM_CXSCREEN) - zvp::kMiniPanelWidth, 0,
                 zvp::kMiniPanelWidth, zvp::kMiniPanelHeight, FALSE);
    zvp::ui::PlaceControls(window(), zvp::MiniPanelLayout(), true);
    // Save and print wait for a still, as on the control panel.
    Enable(IDC_MINI_SAVE, false);
    Enable(IDC_MINI_PRINT, false);
    Enable(IDC_MINI_DIP, true);
    return true;
}

bool MiniPanel::OnTimer(UINT_PTR timer) {
    // Only the hide timer is handled; any other timer is ignored but reported handled.
    if (timer != kMiniHideTimer) {
        return true;
    }
    // The timer fires once; the panel hides only when viewMode is exactly kViewScreen, and in
    // other views it stays.
    zvp::ui::StopWindowTimer(window(), kMiniHideTimer);
    if (app_.viewMode == kViewScreen) {
        app_.miniPanelShown = 0;
        zvp::ui::ShowWindowChecked(window(), SW_HIDE);
    }
    return true;
}

bool MiniPanel::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const int id = static_cast<int>(item.CtlID);
    // Driven before painting, so every redraw of a zoom button can queue its stop and start.
    DriveZoomButton(item);
    if (id == IDC_MINI_CAPTURE) {
        zvp::ui::PaintSkinButton(module_, item, zvp::MiniPanelCaptureSkin(app_.stillShown != 0));
        return true;
    }
    if (const zvp::ui::SkinBitmaps* skin = zvp::ui::FindSkinButton(zvp::MiniPanelSkins(), id)) {
        zvp::ui::PaintSkinButton(module_, item, *skin);
    }
    return true;
}

// As on the control panel: pressed while drawn selected, released when drawn
// unselected with its flag set. The zoom reading's timer is the control
// panel's, whose handler clears zoomShown.
void MiniPanel::DriveZoomButton(const DRAWITEMSTRUCT& item) {
    for (size_t i = 0; i < std::size(kZoomButtons); ++i) {
        if (kZoomButtons[i].controlId != static_cast<int>(item.CtlID)) {
            continue;
        }
        // Release is handled before press, so a repaint while held queues the stop before the new
        // start and zoom keeps running.
        const zvp::ui::HeldButtonSteps steps = held_.Draw(i, zvp::ui::HeldDrawOf(item));
        if (steps.release) {
            KeepHeldReadingAfterRelease(app_, zvp::HeldReading::Zoom);
            app_.QueueCommand(zvp::StopMotionCommand());
        }
        if (steps.press) {
            ShowHeldReading(app_, zvp::HeldReading::Zoom);
            app_.QueueCommand(kZoomButtons[i].startCommand);
        }
        return;
    }
}

bool MiniPanel::OnLeftButtonDown(LPARAM position) {
    zvp::ui::DragByTopStrip(window(), position, zvp::kMiniPanelDragStrip);
    return true;
}

INT_PTR MiniPanel::OnMessage(UINT message, WPARAM, LPARAM) {
    // Only the capture-buttons-back message is handled; any other returns FALSE for default
    // handling.
    if (message != kCaptureButtonsBackMessage) {
        return FALSE;
    }
    EnableCaptureButtons();
    return TRUE;
}

void MiniPanel::OnClick(int controlId) {
    switch (controlId) {
        case IDC_MINI_CAPTURE:
            return CaptureOrRelease();
        case IDC_MINI_SAVE:
            return StartWorker(false);
        case IDC_MINI_PRINT:
            return StartWorker(true);
        case IDC_MINI_AWC:
            app_.QueueCommand(zvp::CommandWord(zvp::CameraFunction::WhiteBalance, zvp::kParamGo));
            return;
        case IDC_MINI_DIP:
            if (app_.dipWindow != nullptr) {
                zvp::ui::ShowWindowChecked(app_.dipWindow, SW_SHOW);
            }
            return;
        case IDC_MINI_HALF:
            app_.requestedViewMode = kViewHalf;
            if (services_.changeView) {
                services_.changeView();
            }
            return;
        case IDC_MINI_CTRL:
            // The reverse of the control panel's SwitchToMiniPanel, but without starting any
            // timer.
            app_.controlPanelShown = 1;
            app_.miniPanelShown = 0;
            zvp::ui::ShowWindowChecked(window(), SW_HIDE);
            if (app_.controlPanelWindow != nullptr) {
                zvp::ui::ShowWindowChecked(app_.controlPanelWindow, SW_SHOW);
            }
            return;
        default:
            return;
    }
}

void MiniPanel::CaptureOrRelease() {
    // The control panel's capture button is disabled too, so neither panel starts a second toggle;
    // a failed toggle leaves both off.
    Enable(IDC_MINI_CAPTURE, false);
    zvp::ui::EnableControl(app_.controlPanelWindow, IDC_CP_CAPTURE, false);
    if (!services_.toggleLive || !services_.toggleLive()) {
        return;  // the failure is being reported; the buttons stay off
    }
    if (!app_.stillShown) {
        Enable(IDC_MINI_SAVE, false);
        Enable(IDC_MINI_PRINT, false);
        if (app_.mainWindow != nullptr) {
            zvp::ui::StopWindowTimer(app_.mainWindow, zvp::ui::kMainStillTimer);
        }
        // Back to live, the panel hides again after its timer.
        RestartMiniPanelHideTimer(app_);
    } else {
        Enable(IDC_MINI_SAVE, true);
        Enable(IDC_MINI_PRINT, true);
        if (app_.mainWindow != nullptr) {
            zvp::ui::StartWindowTimer(app_.mainWindow, zvp::ui::kMainStillTimer,
                                      zvp::ui::kMainStillTimerPeriodMs);
        }
        // The still stays in view with its panel until the user goes on.
        zvp::ui::StopWindowTimer(window(), kMiniHideTimer);
    }
    Enable(IDC_MINI_CAPTURE, true);
    zvp::ui::EnableControl(app_.controlPanelWindow, IDC_CP_CAPTURE, true);
}

void MiniPanel::StartWorker(bool print) {
    // The panel stays on show while the worker runs; EnableCaptureButtons starts the hide timer
    // again.
    zvp::ui::StopWindowTimer(window(), kMiniHideTimer);
    Enable(IDC_MINI_CAPTURE, false);
    Enable(IDC_MINI_PRINT, false);
    Enable(IDC_MINI_SAVE, false);
    const auto& start = print ? services_.startPrint : services_.startSave;
    if (start) {
        start();
    }
}

void MiniPanel::ShowLiveState(bool live) {
    for (int id : {IDC_MINI_TELE, IDC_MINI_WIDE, IDC_MINI_AWC, IDC_MINI_HALF, IDC_MINI_CTRL}) {
        Enable(id, live);
    }
    // While the DIP window is on show its button is left as it is; otherwise it is enabled only
    // for live video at high speed.
    if (app_.dipWindow == nullptr || !::IsWindowVisible(app_.dipWindow)) {
        Enable(IDC_MINI_DIP, live && app_.highSpeed);
    }
    // In a still only save, print and the DIP rule stay meaningful; zoom, white balance and the
    // view buttons go off.
    Enable(IDC_MINI_SAVE, !live);
    Enable(IDC_MINI_PRINT, !live);
    Enable(IDC_MINI_CAPTURE, live);
}

void MiniPanel::EnableCaptureButtons() {
    Enable(IDC_MINI_CAPTURE, true);
    Enable(IDC_MINI_PRINT, true);
    Enable(IDC_MINI_SAVE, true);
    // Restarting the timer lets the panel hide again after a finished save or print.
    RestartMiniPanelHideTimer(app_);
}

void MiniPanel::Enable(int controlId, bool enabled) {
    zvp::ui::EnableControl(window(), controlId, enabled);
}
