/*
 * Builds the panels' services on the process-wide application object. Live toggling, the Save As
 * and print workers and the status hand-over call straight into the program, while the view change
 * runs through a hook that InstallPanelProgramHooks sets. The panels' default constructors record
 * themselves, so that ShowPanelsLiveState can reach them.
 */
#include "device/panels_program.h"

#include <atomic>

#include "app/live_control.h"
#include "app/process_objects.h"
#include "app/status_exchange.h"
#include "device/control_panel.h"
#include "device/mini_panel.h"
#include "device/still_workers.h"

namespace {

std::atomic<void (*)(ViewerApp&)> changeViewHook{nullptr};

// The program's two panels, known once constructed.
ControlPanel* programControlPanel = nullptr;
MiniPanel* programMiniPanel = nullptr;

// The returned call loads the hook each time it runs, not when the services are built. A hook
// installed after a panel was made therefore still runs, and until one is installed the call does
// nothing.
std::function<void()> RunHook(ViewerApp& app, std::atomic<void (*)(ViewerApp&)>& hook) {
    return [&app, &hook] {
        if (auto run = hook.load()) {
            run(app);
        }
    };
}

}  // namespace

void InstallPanelProgramHooks(const PanelProgramHooks& hooks) {
    changeViewHook = hooks.changeView;
}

PanelServices ProgramPanelServices(ViewerApp& app) {
    PanelServices services;
    services.toggleLive = [&app] { return ToggleLive(app); };
    services.changeView = RunHook(app, changeViewHook);
    services.startSave = [&app] { StartSaveWorker(app); };
    services.startPrint = [&app] { StartPrintWorker(app); };
    services.installStatusHandOver = [](StatusHandOver* panel) { InstallStatusHandOver(panel); };
    return services;
}

void ShowPanelsLiveState(ViewerApp& app, bool live) {
    // A panel is told only when its object has been constructed and its window also exists.
    if (programControlPanel != nullptr && app.controlPanelWindow != nullptr) {
        programControlPanel->ShowLiveState(live);
    }
    if (programMiniPanel != nullptr && app.miniPanelWindow != nullptr) {
        programMiniPanel->ShowLiveState(live);
    }
}

ControlPanel::ControlPanel() : ControlPanel(TheApp(), ProgramPanelServices(TheApp())) {
    programControlPanel = this;
}

MiniPanel::MiniPanel() : MiniPanel(TheApp(), ProgramPanelServices(TheApp())) {
    programMiniPanel = this;
}
