/*
 * Answers the test driver's requests from a camera model and a picture stream, with no lock or
 * clock of its own. Control and PlanRead first check the handle's plug generation, then count the
 * request and look up its fault before they touch the model. A vanishing vendor request advances
 * the generation, so handles opened before it fail as not connected even after the camera comes
 * back. A read is decided by PlanRead, rendered from the stream by Deliver and timed on the bus by
 * PaceUntilUs.
 */
#include "device/test_driver/driver_camera.h"

#include "device/camera_commands.h"
#include "device/driver_port.h"
#include "device/request_faults.h"
#include "ui/little_endian.h"

namespace zvp {
namespace {

constexpr uint32_t kErrorInsufficientBuffer = 122;

// Accepts only an exact 4-byte little-endian pipe id equal to kPicturePipe; a null input or any
// other size is rejected.
bool IsPicturePipe(const uint8_t* input, uint32_t inputSize) {
    return input != nullptr && inputSize == 4 && ReadLittle32(input) == kPicturePipe;
}

}  // namespace

// The model is handed the moment readyMs after construction, not the construction time itself.
DriverCamera::DriverCamera(const VirtualCameraOptions& options, uint64_t nowMs)
    : options_(options), model_(nowMs + options.readyMs) {}

uint32_t DriverCamera::DeviceIndices(uint32_t indices[kMaxDevices]) const {
    uint32_t count = 0;
    // Skips duplicates and silently drops indices past kMaxDevices, so each index appears once, in
    // first-seen order. For example, index 3, further indices {3, 5} and vanish index 5 give {3,
    // 5} with a count of 2.
    const auto add = [&](uint32_t index) {
        for (uint32_t i = 0; i < count; ++i) {
            if (indices[i] == index) {
                return;
            }
        }
        if (count < kMaxDevices) {
            indices[count++] = index;
        }
    };
    add(options_.index);
    for (uint32_t also : options_.alsoIndices) {
        add(also);
    }
    // The come-back index needs a device object only when a vanish is configured.
    if (options_.vanishAt != 0) {
        add(options_.vanishIndex);
    }
    return count;
}

bool DriverCamera::Published(uint32_t index, uint64_t nowMs) {
    // While unplugged, nothing is published until absentMs has passed. The first call after that
    // switches to replugged, and from then on only vanishIndex is published, never the original
    // indices.
    if (unplugged_) {
        if (nowMs - unpluggedAtMs_ < options_.absentMs) {
            return false;
        }
        unplugged_ = false;
        replugged_ = true;
    }
    if (replugged_) {
        return index == options_.vanishIndex;
    }
    if (index == options_.index) {
        return true;
    }
    for (uint32_t also : options_.alsoIndices) {
        if (index == also) {
            return true;
        }
    }
    return false;
}

bool DriverCamera::Open(uint32_t index, uint64_t nowMs, uint32_t* generation) {
    if (!Published(index, nowMs)) {
        return false;
    }
    *generation = generation_;
    return true;
}

DriverAnswer DriverCamera::Control(uint32_t generation, uint32_t code, const uint8_t* input,
                                   uint32_t inputSize, uint8_t* output, uint32_t outputSize,
                                   uint64_t nowMs) {
    // A handle from before an unplug stays dead after the re-plug.
    if (!Connected(generation)) {
        return DriverAnswer::Failed(kErrorDeviceNotConnected);
    }
    switch (code) {
        case kIoctlPipeInfo:
            // The counter is advanced first, so the first query is number 1. A configured fault
            // wins over a too-small output buffer.
            if (const FaultAnswer fault = PipeInfoFault(options_, ++pipeInfoQueries_);
                fault.fault == RequestFault::Hang) {
                return DriverAnswer::Hang();
            } else if (fault.fault == RequestFault::Fail) {
                return DriverAnswer::Failed(fault.error);
            }
            if (output == nullptr || outputSize < kPipeInfoSize) {
                return DriverAnswer::Failed(kErrorInsufficientBuffer);
            }
            return DriverAnswer::Done(WritePipeInformation(output, options_.highSpeed));
        case kIoctlVendorRequest:
            return Vendor(input, inputSize, output, outputSize, nowMs);
        case kIoctlResetPipe:
            if (!IsPicturePipe(input, inputSize)) {
                return DriverAnswer::Failed(kErrorInvalidParameter);
            }
            if (options_.refuseReset) {
                return DriverAnswer::Failed(kErrorInvalidFunction);
            }
            // The next planned read then begins a new frame.
            model_.RequestFrameRestart();
            return DriverAnswer::Done(0);
        default:
            return DriverAnswer::Failed(kErrorInvalidFunction);
    }
}

DriverAnswer DriverCamera::Vendor(const uint8_t* input, uint32_t inputSize, uint8_t* output,
                                  uint32_t outputSize, uint64_t nowMs) {
    if (input == nullptr || inputSize != sizeof(VendorRequestBlock) || output == nullptr ||
        outputSize < kReplySize) {
        return DriverAnswer::Failed(kErrorInvalidParameter);
    }
    if (input[0] != 1 || input[1] != 2 || input[2] != 0 || input[4] != kCameraRequest) {
        return DriverAnswer::Failed(kErrorInvalidParameter);
    }
    const FaultAnswer fault = VendorFault(options_, ++vendorRequests_);
    switch (fault.fault) {
        case RequestFault::Hang:
            return DriverAnswer::Hang();
        case RequestFault::Vanish:
            // Every open handle now fails Connected, and Published hides all devices for absentMs
            // from nowMs.
            unplugged_ = true;
            unpluggedAtMs_ = nowMs;
            ++generation_;
            return DriverAnswer::Failed(fault.error);
        case RequestFault::Fail:
            return DriverAnswer::Failed(fault.error);
        default:
            break;
    }
    // Bytes 6–7 form the high half and bytes 8–9 the low half, each little-endian. For example, 01
    // 00 02 00 gives 0x00010002.
    const uint32_t command = (static_cast<uint32_t>(input[6] | (input[7] << 8)) << 16) |
                             static_cast<uint32_t>(input[8] | (input[9] << 8));
    StoreReply(model_.Execute(command, nowMs), output);
    return DriverAnswer::Done(kReplySize);
}

ReadPlan DriverCamera::PlanRead(uint32_t generation, const uint8_t* input, uint32_t inputSize,
                                uint32_t outputSize, uint64_t nowMs) {
    ReadPlan plan;
    if (!Connected(generation)) {
        plan.answer = DriverAnswer::Failed(kErrorDeviceNotConnected);
        return plan;
    }
    if (!IsPicturePipe(input, inputSize)) {
        plan.answer = DriverAnswer::Failed(kErrorInvalidParameter);
        return plan;
    }
    const FaultAnswer fault = ReadFault(options_, ++reads_, 0);
    // A broken or abandoned transfer loses its part of the frame: the camera
    // starts the next transfer at the top of a new one.
    if (fault.fault == RequestFault::Hang || fault.fault == RequestFault::Fail) {
        model_.RequestFrameRestart();
        plan.answer = fault.fault == RequestFault::Hang ? DriverAnswer::Hang()
                                                        : DriverAnswer::Failed(fault.error);
        return plan;
    }
    const bool shortRead = fault.fault == RequestFault::ShortRead;
    // A short read delivers half the buffer, rounded down: 4097 gives 2048.
    plan.deliver = shortRead ? outputSize / 2 : outputSize;
    // The scene and size are captured here, under the caller's serialisation, so that Deliver
    // needs no access to the model.
    plan.beginFrame = model_.TakeFrameRestart() || stream_.AtFrameEnd();
    if (plan.beginFrame) {
        plan.scene = model_.Scene(nowMs);
        plan.size = model_.pictureSize();
    }
    return plan;
}

// Deliver touches only stream_, never the model or the fault counters.
uint32_t DriverCamera::Deliver(const ReadPlan& plan, uint8_t* output) {
    if (plan.beginFrame) {
        stream_.BeginFrame(plan.scene, plan.size);
    }
    return stream_.Deliver(output, plan.deliver);
}

uint64_t DriverCamera::PaceUntilUs(uint32_t bytes, uint64_t startedUs) {
    if (options_.busMBps == 0) {
        return 0;
    }
    // 1 MB/s is a byte per microsecond.
    const uint64_t transferUs = bytes / options_.busMBps;
    // Transfers queue on the bus. If the previous one ended at 1000 µs, a 500-byte read asked for
    // at 900 µs at 1 MB/s ends at 1500 µs.
    const uint64_t end = (startedUs > busFreeAtUs_ ? startedUs : busFreeAtUs_) + transferUs;
    busFreeAtUs_ = end;
    return end;
}

}  // namespace zvp
