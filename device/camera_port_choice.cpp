#include "device/camera_port_choice.h"

#include <cstdlib>

#include "device/virtual_port.h"
#include "ui/message_box.h"

namespace zvp {

bool InstallCameraPort(CameraDevice& device, const char* value, std::string* error) {
    bool useVirtual = false;
    std::unique_ptr<VirtualPort> port = VirtualPortFromEnvironment(value, &useVirtual, error);
    if (!useVirtual) {
        return true;  // the real driver, which the device starts with
    }
    if (!port) {
        return false;
    }
    if (port->options().watchdogMs != 0) {
        device.SetWatchdogMs(port->options().watchdogMs);
    }
    device.UsePort(std::move(port));
    return true;
}

bool InstallCameraPortFromEnvironment(CameraDevice& device) {
    std::string error;
    if (InstallCameraPort(device, std::getenv(kVirtualCameraVariable), &error)) {
        return true;
    }
    const std::string text = std::string(kVirtualCameraVariable) + ": " + error;
    const std::wstring wideText(text.begin(), text.end());  // the reasons are ASCII
    ui::ShowCodedMessage(nullptr, {L"ZVP_VIRTUAL_CAMERA", wideText, ui::MessageIcon::Stop});
    return false;
}

}  // namespace zvp
