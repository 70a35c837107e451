// The panels as the program runs them: on the process-wide application
// object, with ToggleLive, the camera exchange's hand-over and the Save As and
// print workers, and with the view change that its owner installs.
#pragma once

#include "app/viewer_app.h"
#include "device/panel_services.h"

// Operations of other parts of the program that the panels start. Until one
// is installed its button does nothing beyond what the panel itself does.
struct PanelProgramHooks {
    // Applies requestedViewMode (the view change).
    void (*changeView)(ViewerApp& app) = nullptr;
};
void InstallPanelProgramHooks(const PanelProgramHooks& hooks);

// The program's services for the panels.
PanelServices ProgramPanelServices(ViewerApp& app);

// Both program panels' live/still switch (true: live), for ToggleLive's
// window hook, Quick Save and the keyboard hook.
void ShowPanelsLiveState(ViewerApp& app, bool live);
