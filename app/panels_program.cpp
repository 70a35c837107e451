/*
 * Wires the panels' callbacks to the program's actions and shows the live/still state on whichever
 * panels have windows. Every lambda captures app, live and printer by reference, so those objects
 * must outlive the returned PanelServices.
 */
#include "app/panels_program.h"

#include "app/live_control.h"
#include "app/live_services_win32.h"
#include "app/view_change.h"
#include "device/control_panel.h"
#include "device/mini_panel.h"
#include "device/still_workers.h"

PanelServices ProgramPanelServices(ViewerApp& app, ProgramLiveServices& live,
                                   zvp::PagePrinter& printer) {
    PanelServices services;
    services.toggleLive = [&app, &live] { return ToggleLive(app, live); };
    services.changeView = [&app, &live] {
        // The view change is handed the live toggle as a callback: the same ToggleLive call that
        // toggleLive makes.
        ChangeView(app, [&app, &live] { return ToggleLive(app, live); });
    };
    services.startSave = [&app] { StartSaveWorker(app); };
    services.startPrint = [&app, &printer] { StartPrintWorker(app, printer); };
    services.installStatusHandOver = [&live](StatusHandOver* panel) {
        live.InstallStatusHandOver(panel);
    };
    return services;
}

void ShowPanelsLiveState(const ViewerApp& app, ControlPanel& controlPanel, MiniPanel& miniPanel,
                         bool live) {
    // A panel whose window is null is skipped, so either panel may be closed when this runs.
    if (app.controlPanelWindow != nullptr) {
        controlPanel.ShowLiveState(live);
    }
    if (app.miniPanelWindow != nullptr) {
        miniPanel.ShowLiveState(live);
    }
}
