// Chooses the driver port at start-up: the real camera driver, or the virtual
// camera when ZVP_VIRTUAL_CAMERA is set (see device/virtual_camera_options.h
// for its option list). A malformed list stops the program with a message
// that names the offending option instead of quietly running something else.
#pragma once

#include <string>

#include "device/camera_device.h"

namespace zvp {

inline constexpr char kVirtualCameraVariable[] = "ZVP_VIRTUAL_CAMERA";

// Installs the port that `value` (the variable's value, or null when unset)
// asks for. Returns false with *error set when the value is malformed.
bool InstallCameraPort(CameraDevice& device, const char* value, std::string* error);

// The program's start-up: reads the environment; on a malformed value shows
// the reason in a message box and returns false (the program then ends).
bool InstallCameraPortFromEnvironment(CameraDevice& device);

}  // namespace zvp
