// Chooses the driver port at start-up: the real camera driver, or the virtual
// camera when ZVP_VIRTUAL_CAMERA is set (see device/virtual_camera_options.h
// for its option list). A malformed list stops the program with a message
// that names the offending option instead of quietly running something else.
#pragma once

#include <string>

#include "device/camera_device.h"

namespace zvp {

inline constexpr char kVirtualCameraVariable[] = "ZVP_VIRTUAL_CAMERA";
// A test switch for the real driver path: a request watchdog of this many
// milliseconds (1 to 60000) instead of the minute, so that a test of a hung
// driver request does not wait that long. Unset in normal use; the virtual
// camera has its own "watchdog=" option.
inline constexpr char kDriverWatchdogVariable[] = "ZVP_DRIVER_WATCHDOG_MS";

// Installs the port that `value` (the variable's value, or null when unset)
// asks for. Returns false with *error set when the value is malformed.
bool InstallCameraPort(CameraDevice& device, const char* value, std::string* error);

// Applies the driver watchdog switch (`value` null when unset). Returns false
// with *error set when the value is not a number of milliseconds in range.
bool InstallDriverWatchdog(CameraDevice& device, const char* value, std::string* error);

// The program's start-up: reads the environment; on a malformed value shows
// the reason in a message box and returns false (the program then ends).
bool InstallCameraPortFromEnvironment(CameraDevice& device);

}  // namespace zvp
