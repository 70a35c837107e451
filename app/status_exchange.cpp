/*
 * Binds the camera exchange operations to the process-wide camera from TheCamera; ExchangeStatus
 * also passes whichever status hand-over is installed, null until a panel installs one.
 */
#include "app/status_exchange.h"

#include <atomic>

#include "app/process_objects.h"

namespace {

std::atomic<StatusHandOver*> installedPanel{nullptr};

}  // namespace

void InstallStatusHandOver(StatusHandOver* panel) {
    installedPanel = panel;
}

uint32_t SendCommand(ViewerApp& app, uint32_t command) {
    return SendCommand(app, TheCamera(), command);
}

uint32_t SendCommandOnce(ViewerApp& app, uint32_t command) {
    return SendCommandOnce(app, TheCamera(), command);
}

void ExchangeStatus(ViewerApp& app) {
    ExchangeStatus(app, TheCamera(), installedPanel.load());
}
