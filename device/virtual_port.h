// The driver port of the virtual camera: publishes device objects named
// "ZVP4170KRA-n", answers the four control codes with the buffers and sizes
// the real driver uses, paces picture reads like the bus it claims, and
// carries the fault switches (failing or hanging requests, an unplug and
// re-plug under another index) that the recovery paths are tested with.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/driver_port.h"
#include "device/virtual_camera.h"
#include "device/virtual_camera_options.h"

namespace zvp {

// Microseconds: a frame's bus time is not a whole number of milliseconds, and
// rounding it on every transfer would change the rate the bus allows.
using MicrosecondClock = std::function<uint64_t()>;
using MicrosecondSleeper = std::function<void(uint64_t)>;
MicrosecondClock SteadyMicrosecondClock();
MicrosecondSleeper RealMicrosecondSleeper();

class VirtualPort : public DriverPort {
public:
    // How much of the port's own late wake-up (the sleep's rounding, the
    // scheduler) the next transfer makes up; the host's pauses between
    // reads are never made up, and reads never outpace the bus.
    static constexpr uint64_t kLateWakeCreditUs = 4000;

    explicit VirtualPort(const VirtualCameraOptions& options,
                         MicrosecondClock clock = SteadyMicrosecondClock(),
                         MicrosecondSleeper sleeper = RealMicrosecondSleeper());
    // Lets every hung request return; one that is still waking up touches
    // only the shared hang state, never the port.
    ~VirtualPort() override;

    PortHandle Open(const char* devicePath) override;
    void Close(PortHandle handle) override;
    ControlResult Control(PortHandle handle, uint32_t code, const void* input, uint32_t inputSize,
                          void* output, uint32_t outputSize, uint32_t* bytesReturned) override;

    VirtualCamera& camera() { return camera_; }
    const VirtualCameraOptions& options() const { return options_; }

    // Lets the requests that hang return (with "device not connected").
    void ReleaseHangs();
    // Inspection for tests.
    uint32_t openHandles() const;
    uint32_t openAttempts() const { return openAttempts_; }
    uint32_t vendorRequests() const { return vendorRequests_; }
    uint32_t reads() const { return reads_; }
    uint32_t hungRequests() const { return hang_->hung; }
    std::vector<uint32_t> commandLog() const;

private:
    bool PublishedLocked(const std::string& name, uint64_t now);
    ControlResult PipeInfo(void* output, uint32_t outputSize, uint32_t* bytesReturned);
    ControlResult Vendor(const void* input, uint32_t inputSize, void* output, uint32_t outputSize,
                         uint32_t* bytesReturned);
    ControlResult Read(const void* input, uint32_t inputSize, void* output, uint32_t outputSize,
                       uint32_t* bytesReturned);
    ControlResult Hang();
    void Pace(uint32_t bytes, uint64_t startedUs);
    uint64_t NowMs() const { return clock_() / 1000; }

    const VirtualCameraOptions options_;
    const MicrosecondClock clock_;
    const MicrosecondSleeper sleeper_;
    VirtualCamera camera_;

    mutable std::mutex mutex_;
    std::map<uintptr_t, uint32_t> handles_;  // handle -> plug generation it was opened in
    uintptr_t nextHandle_ = 0x100;
    uint32_t generation_ = 0;
    bool unplugged_ = false;
    bool replugged_ = false;
    uint64_t unpluggedAtMs_ = 0;
    std::vector<uint32_t> commandLog_;

    std::atomic<uint32_t> openAttempts_{0};
    std::atomic<uint32_t> vendorRequests_{0};
    std::atomic<uint32_t> reads_{0};
    std::atomic<uint32_t> fullReads_{0};  // reads of half a full-resolution frame
    std::atomic<uint32_t> pipeInfoQueries_{0};
    // When the bus has carried the last transfer, and how late the port's
    // sleep woke after it (reads never overlap).
    std::atomic<uint64_t> busFreeAtUs_{0};
    std::atomic<uint64_t> lateWakeUs_{0};
    struct HangState {
        std::atomic<bool> released{false};
        std::atomic<uint32_t> hung{0};
    };
    const std::shared_ptr<HangState> hang_ = std::make_shared<HangState>();
};

// The port chosen by the environment variable ZVP_VIRTUAL_CAMERA: null with
// `*useVirtual` false when it is unset (the real driver is wanted); null with
// *error set when its value is malformed.
std::unique_ptr<VirtualPort> VirtualPortFromEnvironment(const char* value, bool* useVirtual,
                                                        std::string* error);

}  // namespace zvp
