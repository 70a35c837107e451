#include "device/panel_services.h"

#include "app/viewer_app.h"
#include "ui/program_messages.h"
#include "ui/window_thread.h"

using zvp::ui::kMiniHideTimer;

void PostCaptureButtonsBack(const ViewerApp& app) {
    if (FatalFailureMet(app)) {
        return;  // a fatal report disabled them, and the program is closing
    }
    for (HWND panel : {app.miniPanelWindow, app.controlPanelWindow}) {
        if (panel != nullptr) {
            ::PostMessageW(panel, zvp::ui::kCaptureButtonsBackMessage, 0, 0);
        }
    }
}

void RestartMiniPanelHideTimer(const ViewerApp& app) {
    if (app.miniPanelWindow == nullptr) {
        return;
    }
    zvp::ui::StopWindowTimer(app.miniPanelWindow, kMiniHideTimer);
    // SetTimer would take 0 as its shortest period and hide the panel at
    // once; 0 means the panel stays up, as the mouse hook treats it.
    if (app.delayTime != 0) {
        zvp::ui::StartWindowTimer(app.miniPanelWindow, kMiniHideTimer, app.delayTime);
    }
}

namespace {

UINT_PTR ReadingTimer(zvp::HeldReading reading) {
    return reading == zvp::HeldReading::Zoom ? zvp::ui::kZoomReadingTimer
                                             : zvp::ui::kIrisReadingTimer;
}

}  // namespace

void ShowHeldReading(ViewerApp& app, zvp::HeldReading reading) {
    if (reading == zvp::HeldReading::None) {
        return;
    }
    if (app.controlPanelWindow != nullptr) {
        zvp::ui::StopWindowTimer(app.controlPanelWindow, ReadingTimer(reading));
    }
    app.zoomShown = reading == zvp::HeldReading::Zoom ? 1 : 0;
    app.irisShown = reading == zvp::HeldReading::Iris ? 1 : 0;
}

void KeepHeldReadingAfterRelease(const ViewerApp& app, zvp::HeldReading reading) {
    if (reading != zvp::HeldReading::None && app.controlPanelWindow != nullptr) {
        zvp::ui::StartWindowTimer(app.controlPanelWindow, ReadingTimer(reading),
                                  zvp::ui::kReadingShownMs);
    }
}
