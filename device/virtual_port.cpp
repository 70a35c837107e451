/*
 * Simulates the camera's driver port for tests and for running without hardware. Open accepts a
 * device path only while its name is published and hands out a handle tagged with the current plug
 * generation. Control checks that the handle belongs to that generation, then passes each of the
 * four control codes to its handler. Each handler first numbers the request and asks the fault
 * switches (PipeInfoFault, VendorFault, ReadFault) whether to fail, hang, vanish or shorten it. A
 * vanish marks the device unplugged and bumps the generation, so every open handle dies. Picture
 * reads are slowed to the configured bus speed by Pace. Handles, plug state and the command log
 * share mutex_, and the counters are atomics.
 */
#include "device/virtual_port.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "device/camera_commands.h"
#include "device/request_faults.h"
#include "ui/little_endian.h"

namespace zvp {
namespace {

constexpr char kPathPrefix[] = "\\\\.\\";
constexpr char kBaseName[] = "ZVP4170KRA";
constexpr uint32_t kErrorInsufficientBuffer = 122;
// A full-resolution frame travels in two transfers of this size.
constexpr uint32_t kFullFrameHalfBytes = 1310720;

// For example, index 3 gives "ZVP4170KRA-3". Open compares this with whatever follows the path
// prefix.
std::string DeviceName(uint32_t index) {
    return std::string(kBaseName) + "-" + std::to_string(index);
}

}  // namespace

// The start time is captured when the clock is made, so readings count from zero at that moment.
MicrosecondClock SteadyMicrosecondClock() {
    const auto start = std::chrono::steady_clock::now();
    return [start] {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count());
    };
}

MicrosecondSleeper RealMicrosecondSleeper() {
    return [](uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); };
}

// Members are initialised in declaration order and clock_ comes before camera_, so the camera may
// call its NowMs lambda while it is being constructed.
VirtualPort::VirtualPort(const VirtualCameraOptions& options, MicrosecondClock clock,
                         MicrosecondSleeper sleeper)
    : options_(options),
      clock_(std::move(clock)),
      sleeper_(std::move(sleeper)),
      camera_(options.readyMs, [this] { return NowMs(); }) {}

VirtualPort::~VirtualPort() {
    ReleaseHangs();
}

// Every request polling in Hang sees the flag within one 2 ms sleep.
void VirtualPort::ReleaseHangs() {
    hang_->released = true;
}

ControlResult VirtualPort::Hang() {
    // Holds no lock while it waits (the caller's watchdog may kill this thread)
    // and keeps the hang state alive by itself, so the port may go first.
    const std::shared_ptr<HangState> hang = hang_;
    // The count is what hungRequests reports to tests.
    ++hang->hung;
    while (!hang->released) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    --hang->hung;
    return ControlResult::Failure(kErrorDeviceNotConnected);
}

// The caller holds mutex_. While unplugged, no name is published until absentMs has passed since
// the vanish. The first call after that switches the port for good into the re-plugged state,
// where only the vanishIndex name is published. For example, with absentMs 500 and a vanish at
// 1000 ms, a lookup at 1200 fails, and one at 1500 publishes only the vanishIndex name.
bool VirtualPort::PublishedLocked(const std::string& name, uint64_t now) {
    if (unplugged_) {
        if (now - unpluggedAtMs_ < options_.absentMs) {
            return false;
        }
        unplugged_ = false;
        replugged_ = true;
    }
    if (replugged_) {
        return name == DeviceName(options_.vanishIndex);
    }
    if (name == DeviceName(options_.index)) {
        return true;
    }
    for (uint32_t also : options_.alsoIndices) {
        if (name == DeviceName(also)) {
            return true;
        }
    }
    return false;
}

PortHandle VirtualPort::Open(const char* devicePath) {
    // Counted before any check, so rejected paths count as attempts too.
    ++openAttempts_;
    // sizeof counts the terminating zero, hence the minus one.
    const size_t prefixLength = sizeof(kPathPrefix) - 1;
    if (devicePath == nullptr || std::strncmp(devicePath, kPathPrefix, prefixLength) != 0) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    if (!PublishedLocked(devicePath + prefixLength, NowMs())) {
        return nullptr;
    }
    // Handles start at 0x100 and step by 4, so none is ever null. Each one records the generation
    // it was opened in.
    const uintptr_t handle = nextHandle_;
    nextHandle_ += 4;
    handles_[handle] = generation_;
    return reinterpret_cast<PortHandle>(handle);
}

void VirtualPort::Close(PortHandle handle) {
    std::lock_guard lock(mutex_);
    // Erasing a handle the map does not hold does nothing, so closing twice is harmless.
    handles_.erase(reinterpret_cast<uintptr_t>(handle));
}

uint32_t VirtualPort::openHandles() const {
    std::lock_guard lock(mutex_);
    return static_cast<uint32_t>(handles_.size());
}

std::vector<uint32_t> VirtualPort::commandLog() const {
    std::lock_guard lock(mutex_);
    return commandLog_;
}

ControlResult VirtualPort::Control(PortHandle handle, uint32_t code, const void* input,
                                   uint32_t inputSize, void* output, uint32_t outputSize,
                                   uint32_t* bytesReturned) {
    *bytesReturned = 0;
    {
        // The lock covers only the handle check. It is released before dispatch, so a hanging or
        // paced request never holds mutex_.
        std::lock_guard lock(mutex_);
        const auto found = handles_.find(reinterpret_cast<uintptr_t>(handle));
        if (found == handles_.end()) {
            return ControlResult::Failure(kErrorInvalidHandle);
        }
        // A handle from before an unplug stays dead after the re-plug.
        if (found->second != generation_ || unplugged_) {
            return ControlResult::Failure(kErrorDeviceNotConnected);
        }
    }
    switch (code) {
        case kIoctlPipeInfo:
            return PipeInfo(output, outputSize, bytesReturned);
        case kIoctlVendorRequest:
            return Vendor(input, inputSize, output, outputSize, bytesReturned);
        case kIoctlResetPipe:
            // The input is a 4-byte little-endian pipe number, and only the picture pipe is
            // accepted.
            if (input == nullptr || inputSize != 4 ||
                ReadLittle32(static_cast<const uint8_t*>(input)) != kPicturePipe) {
                return ControlResult::Failure(kErrorInvalidParameter);
            }
            if (options_.refuseReset) {
                return ControlResult::Failure(kErrorInvalidFunction);
            }
            // The next read then begins at the top of a new frame.
            camera_.RestartFrame();
            return ControlResult::Success();
        case kIoctlReadPipe:
            return Read(input, inputSize, output, outputSize, bytesReturned);
        default:
            return ControlResult::Failure(kErrorInvalidParameter);
    }
}

ControlResult VirtualPort::PipeInfo(void* output, uint32_t outputSize, uint32_t* bytesReturned) {
    // The counter is incremented first, so the first query is number 1. Faults are checked before
    // the buffer size, so a fault takes precedence over a buffer that is too small.
    const FaultAnswer fault = PipeInfoFault(options_, ++pipeInfoQueries_);
    if (fault.fault == RequestFault::Hang) {
        return Hang();
    }
    if (fault.fault == RequestFault::Fail) {
        return ControlResult::Failure(fault.error);
    }
    if (output == nullptr || outputSize < kPipeInfoSize) {
        return ControlResult::Failure(kErrorInsufficientBuffer);
    }
    *bytesReturned = WritePipeInformation(static_cast<uint8_t*>(output), options_.highSpeed);
    return ControlResult::Success();
}

ControlResult VirtualPort::Vendor(const void* input, uint32_t inputSize, void* output,
                                  uint32_t outputSize, uint32_t* bytesReturned) {
    if (input == nullptr || inputSize != sizeof(VendorRequestBlock) || output == nullptr ||
        outputSize < kReplySize) {
        return ControlResult::Failure(kErrorInvalidParameter);
    }
    const uint8_t* block = static_cast<const uint8_t*>(input);
    // The header bytes must match exactly, and byte 4 must be the camera request.
    if (block[0] != 1 || block[1] != 2 || block[2] != 0 || block[4] != kCameraRequest) {
        return ControlResult::Failure(kErrorInvalidParameter);
    }
    // Only requests that passed validation are numbered for the fault switches.
    const FaultAnswer fault = VendorFault(options_, ++vendorRequests_);
    switch (fault.fault) {
        case RequestFault::Hang:
            return Hang();
        // Vanish records the unplug time and bumps the generation, so every open handle is now
        // dead. The request itself still fails with the fault's error.
        case RequestFault::Vanish: {
            std::lock_guard lock(mutex_);
            unplugged_ = true;
            unpluggedAtMs_ = NowMs();
            ++generation_;
            return ControlResult::Failure(fault.error);
        }
        case RequestFault::Fail:
            return ControlResult::Failure(fault.error);
        default:
            break;
    }
    // Bytes 6-7 form the high half and bytes 8-9 the low half, each little-endian. For example,
    // bytes 34 12 78 56 give 0x12345678.
    const uint32_t command = (static_cast<uint32_t>(block[6] | (block[7] << 8)) << 16) |
                             static_cast<uint32_t>(block[8] | (block[9] << 8));
    {
        std::lock_guard lock(mutex_);
        // Only commands that got past the fault switches are logged, before they execute.
        commandLog_.push_back(command);
    }
    StoreReply(camera_.Execute(command), static_cast<uint8_t*>(output));
    *bytesReturned = kReplySize;
    return ControlResult::Success();
}

ControlResult VirtualPort::Read(const void* input, uint32_t inputSize, void* output,
                                uint32_t outputSize, uint32_t* bytesReturned) {
    if (input == nullptr || inputSize != 4 ||
        ReadLittle32(static_cast<const uint8_t*>(input)) != kPicturePipe || output == nullptr) {
        return ControlResult::Failure(kErrorInvalidParameter);
    }
    // Every read is numbered. A read is numbered as a full-frame read only when its buffer is
    // exactly half a full frame; otherwise fullNumber is 0.
    const uint32_t number = ++reads_;
    const uint32_t fullNumber = outputSize == kFullFrameHalfBytes ? ++fullReads_ : 0;
    const FaultAnswer fault = ReadFault(options_, number, fullNumber);
    // A broken or abandoned transfer loses its part of the frame: the camera
    // starts the next transfer at the top of a new one.
    if (fault.fault == RequestFault::Hang) {
        camera_.RestartFrame();
        return Hang();
    }
    if (fault.fault == RequestFault::Fail) {
        camera_.RestartFrame();
        return ControlResult::Failure(fault.error);
    }
    const bool shortRead = fault.fault == RequestFault::ShortRead;
    // The start is taken before the camera renders, so rendering time counts against the bus time.
    const uint64_t started = clock_();
    *bytesReturned =
        camera_.Read(static_cast<uint8_t*>(output), shortRead ? outputSize / 2 : outputSize);
    Pace(*bytesReturned, started);
    return ControlResult::Success();
}

// A transfer ends when the bus has carried it after the previous one; the
// picture's rendering counts against that time. Ends are absolute times, and
// the host learnt of the previous end only when this port's sleep woke: that
// lateness is not the host's, and rounding must not add up frame by frame.
void VirtualPort::Pace(uint32_t bytes, uint64_t startedUs) {
    // A bus speed of zero turns pacing off.
    if (options_.busMBps == 0) {
        return;
    }
    // Integer microseconds: 1310720 bytes at 40 MB/s give 32768 us.
    const uint64_t transferUs = bytes / options_.busMBps;  // 1 MB/s is a byte per microsecond
    const uint64_t credit = std::min(lateWakeUs_.load(), kLateWakeCreditUs);
    // The request is treated as starting earlier by up to the credit, clamped at zero.
    const uint64_t asked = startedUs > credit ? startedUs - credit : 0;
    // Example: the previous end was 10000 and the sleep woke at 10300, so the lateness is 300. If
    // the next read starts at 10350, asked is 10050 and end is 10050 + transfer. The 300 us of the
    // port's own lateness is made up, while the host's 50 us pause is kept.
    const uint64_t end = std::max(asked, busFreeAtUs_.load()) + transferUs;
    busFreeAtUs_ = end;
    uint64_t now = clock_();
    // The port sleeps only when the end is still ahead. The clock is read again to measure how
    // late the wake-up was.
    if (end > now) {
        sleeper_(end - now);
        now = clock_();
    }
    // Stored for the next read. A transfer that finished after its end without sleeping also
    // counts as late.
    lateWakeUs_ = now > end ? now - end : 0;
}

std::unique_ptr<VirtualPort> VirtualPortFromEnvironment(const char* value, bool* useVirtual,
                                                        std::string* error) {
    *useVirtual = value != nullptr;
    if (value == nullptr) {
        return nullptr;
    }
    VirtualCameraOptions options;
    if (!ParseVirtualCameraOptions(value, &options, error)) {
        return nullptr;
    }
    // Uses the steady clock and the real sleeper by default.
    return std::make_unique<VirtualPort>(options);
}

}  // namespace zvp
