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
