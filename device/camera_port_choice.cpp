/*
 * Turns the environment into the camera device's port at start-up.
 * InstallCameraPortFromEnvironment hands the virtual camera variable to InstallCameraPort, which
 * replaces the port only when VirtualPortFromEnvironment asks for the virtual camera; only when
 * that variable is unset does it read the driver watchdog switch. Any malformed value goes to
 * Refuse, which shows a stop message titled with the variable's name and returns false.
 */
#include "device/camera_port_choice.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "device/virtual_port.h"
#include "ui/message_box.h"

namespace zvp {

bool InstallCameraPort(CameraDevice& device, const char* value, std::string* error) {
    bool useVirtual = false;
    std::unique_ptr<VirtualPort> port = VirtualPortFromEnvironment(value, &useVirtual, error);
    // Not asking for the virtual camera is success: the device keeps the port it already has.
    if (!useVirtual) {
        return true;  // the real driver, which the device starts with
    }
    if (!port) {
        return false;
    }
    // The options are read before UsePort, because the move leaves `port` empty; a watchdog of 0
    // keeps the device's own value.
    if (port->options().watchdogMs != 0) {
        device.SetWatchdogMs(port->options().watchdogMs);
    }
    device.UsePort(std::move(port));
    return true;
}

bool InstallDriverWatchdog(CameraDevice& device, const char* value, std::string* error) {
    if (value == nullptr) {
        return true;
    }
    constexpr uint32_t kLongest = CameraDevice::kWatchdogMs;
    uint32_t ms = 0;
    const char* end = value + std::strlen(value);
    // The checks reject an empty value (ptr == value), trailing text such as "500ms" (ptr != end),
    // non-digits and values past uint32_t (ec), and out-of-range numbers: "0" parses but fails ms
    // < 1.
    const auto [ptr, ec] = std::from_chars(value, end, ms, 10);
    if (ec != std::errc() || ptr != end || ptr == value || ms < 1 || ms > kLongest) {
        *error = "needs a number of milliseconds from 1 to " + std::to_string(kLongest) +
                 ", not \"" + value + "\"";
        return false;
    }
    device.SetWatchdogMs(ms);
    return true;
}

namespace {

bool Refuse(const char* variable, const std::string& error) {
    const std::string text = std::string(variable) + ": " + error;
    const std::wstring wideText(text.begin(), text.end());  // the reasons are ASCII
    const std::string name(variable);
    ui::ShowCodedMessage(nullptr,
                         {std::wstring(name.begin(), name.end()), wideText, ui::MessageIcon::Stop});
    return false;
}

}  // namespace

bool InstallCameraPortFromEnvironment(CameraDevice& device) {
    std::string error;
    const char* virtualCamera = std::getenv(kVirtualCameraVariable);
    if (!InstallCameraPort(device, virtualCamera, &error)) {
        return Refuse(kVirtualCameraVariable, error);
    }
    // A set virtual camera variable, whatever its value, leaves the driver watchdog switch unread.
    if (virtualCamera == nullptr &&
        !InstallDriverWatchdog(device, std::getenv(kDriverWatchdogVariable), &error)) {
        return Refuse(kDriverWatchdogVariable, error);
    }
    return true;
}

}  // namespace zvp
