// The narrow waist under CameraDevice: open a device object by name, issue
// one of the driver's four control codes with its buffers, close. The real
// port speaks to the camera's kernel driver; the virtual port answers the same
// calls in-process. Handles are opaque to the caller.
#pragma once

#include <cstdint>

#include "device/driver_port_codes.h"

namespace zvp {

// The driver's control codes.
inline constexpr uint32_t kIoctlPipeInfo = ZVP_IOCTL_PIPE_INFO;
inline constexpr uint32_t kIoctlVendorRequest = ZVP_IOCTL_VENDOR_REQUEST;
inline constexpr uint32_t kIoctlResetPipe = ZVP_IOCTL_RESET_PIPE;
inline constexpr uint32_t kIoctlReadPipe = ZVP_IOCTL_READ_PIPE;

inline constexpr uint32_t kPipeInfoSize = 1024;
// Offset of the second pipe's maximum packet size in the pipe-information reply.
inline constexpr uint32_t kPipeInfoPacketSizeOffset = 36;
inline constexpr uint16_t kHighSpeedPacketSize = 512;
inline constexpr uint16_t kFullSpeedPacketSize = 64;
inline constexpr uint32_t kPicturePipe = 1;

// Platform error codes the driver uses.
inline constexpr uint32_t kErrorInvalidFunction = 1;  // a request the driver does not serve
inline constexpr uint32_t kErrorGenFailure = 31;      // device not functioning
inline constexpr uint32_t kErrorDeviceNotConnected = 1167;
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorInvalidParameter = 87;
inline constexpr uint32_t kErrorInvalidHandle = 6;

// The 10-byte input of the vendor request, little-endian on the wire.
#pragma pack(push, 1)
struct VendorRequestBlock {
    uint8_t direction;    // 1: device to host
    uint8_t requestType;  // 2: vendor
    uint8_t recipient;    // 0: device
    uint8_t reserved;
    uint8_t request;
    uint8_t filler;
    uint16_t value;  // high half of the request argument
    uint16_t index;  // low half of the request argument
};
#pragma pack(pop)
static_assert(sizeof(VendorRequestBlock) == 10, "the driver reads exactly ten bytes");

VendorRequestBlock MakeVendorRequest(uint8_t request, uint32_t argument);

// Writes the pipe-information reply a camera's driver gives (kPipeInfoSize
// bytes, zero-filled past the record) and returns the record's length.
uint32_t WritePipeInformation(uint8_t* reply, bool highSpeed);

using PortHandle = void*;

// How one control request ended. Success is its own flag: the platform's
// error codes start at 1, the very value its call returns on success, so a
// refused request (error 1) must never be read as a succeeded one.
struct ControlResult {
    bool succeeded = false;
    uint32_t error = 0;  // the platform's error code when the request failed

    static ControlResult Success() { return {true, 0}; }
    static ControlResult Failure(uint32_t error) { return {false, error}; }
    bool operator==(const ControlResult&) const = default;
};

class DriverPort {
public:
    virtual ~DriverPort() = default;
    // Opens "\\.\<name>"; returns null when the object does not open.
    virtual PortHandle Open(const char* deviceName) = 0;
    virtual void Close(PortHandle handle) = 0;
    // Issues one control request; *bytesReturned is what the driver says it
    // delivered. May block for as long as the driver does; callers run it on
    // a worker.
    virtual ControlResult Control(PortHandle handle, uint32_t code, const void* input,
                                  uint32_t inputSize, void* output, uint32_t outputSize,
                                  uint32_t* bytesReturned) = 0;
};

}  // namespace zvp
