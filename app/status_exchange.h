// The camera exchange as the program's windows and threads call it: the
// operations of camera_link.h on the process-wide camera, with the control
// panel's status hand-over installed once the panel exists.
#pragma once

#include <cstdint>

#include "app/camera_link.h"
#include "app/viewer_app.h"

// The control panel installs itself when it is created and removes itself
// (null) before it is destroyed.
void InstallStatusHandOver(StatusHandOver* panel);

uint32_t SendCommand(ViewerApp& app, uint32_t command);
uint32_t SendCommandOnce(ViewerApp& app, uint32_t command);
void ExchangeStatus(ViewerApp& app);
