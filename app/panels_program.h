// The panels as the program runs them: on the application object, with
// ToggleLive and the view change on the program's live services, the camera
// exchange's status hand-over, and the Save As and print workers.
#pragma once

#include "app/viewer_app.h"
#include "device/panel_services.h"

class ControlPanel;
class MiniPanel;
class ProgramLiveServices;
namespace zvp {
class PagePrinter;
}  // namespace zvp

// The program's services for the panels; `printer` keeps the page setup
// choices from one print to the next.
PanelServices ProgramPanelServices(ViewerApp& app, ProgramLiveServices& live,
                                   zvp::PagePrinter& printer);

// Both panels' live/still switch (true: live), each while its window exists.
void ShowPanelsLiveState(const ViewerApp& app, ControlPanel& controlPanel, MiniPanel& miniPanel,
                         bool live);
