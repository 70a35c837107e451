// The real driver port: device objects are opened for writing only, shared
// for writing, as existing objects; requests are plain DeviceIoControl calls.
#include <windows.h>

#include <cstring>

#include "device/camera_device.h"

namespace zvp {
namespace {

class Win32DriverPort : public DriverPort {
public:
    PortHandle Open(const char* devicePath) override {
        // The terminator needs a slot, so a path of 64 or more characters is refused.
        wchar_t path[64];
        const size_t length = std::strlen(devicePath);
        if (length >= 64) {
            return nullptr;
        }
        // Copies the terminator too. Each byte is widened as unsigned, so a byte of 0x80 or above
        // becomes the wide character with the same value.
        for (size_t i = 0; i <= length; ++i) {
            path[i] = static_cast<unsigned char>(devicePath[i]);
        }
        // Opened for writing only, shared for writing, existing objects only.
        HANDLE handle =
            CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        // INVALID_HANDLE_VALUE becomes null, the port's failure value.
        return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

    void Close(PortHandle handle) override { CloseHandle(handle); }

    ControlResult Control(PortHandle handle, uint32_t code, const void* input, uint32_t inputSize,
                          void* output, uint32_t outputSize, uint32_t* bytesReturned) override {
        DWORD returned = 0;
        // A synchronous call with no OVERLAPPED. The API takes non-const input, hence the cast.
        // The returned size is passed on even when the call fails.
        const BOOL ok = DeviceIoControl(handle, code, const_cast<void*>(input), inputSize, output,
                                        outputSize, &returned, nullptr);
        *bytesReturned = returned;
        // GetLastError is read directly after the call, before anything can overwrite it.
        return ok ? ControlResult::Success() : ControlResult::Failure(GetLastError());
    }
};

}  // namespace

std::unique_ptr<DriverPort> MakeWin32DriverPort() {
    return std::make_unique<Win32DriverPort>();
}

}  // namespace zvp
