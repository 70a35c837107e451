// What the test kernel driver answers, without the kernel: the camera's
// device objects and when they open, the four control codes with the
// buffers and sizes the real driver uses, read pacing like the bus the camera
// claims, and every fault the option words ask for (failing, refused, short
// or never-ending requests, an unplug). The driver's dispatch code turns each
// answer into an IRP's status; this part holds no lock and reads no clock, so
// the driver serialises its calls and passes the time in.
#pragma once

#include <cstdint>

#include "device/camera_model.h"
#include "device/picture_stream.h"
#include "device/virtual_camera_options.h"

namespace zvp {

// How a request ends.
struct DriverAnswer {
    enum class Kind { Done, Failed, Hang };
    Kind kind = Kind::Done;
    uint32_t error = 0;  // Failed: the platform error code the caller should see
    uint32_t bytes = 0;  // Done: bytes returned

    static DriverAnswer Done(uint32_t bytes) { return {Kind::Done, 0, bytes}; }
    static DriverAnswer Failed(uint32_t error) { return {Kind::Failed, error, 0}; }
    static DriverAnswer Hang() { return {Kind::Hang, 0, 0}; }
};

// A pipe read decided on: its answer, and for a read that goes ahead how many
// bytes to deliver and whether a new frame starts (with what it shows).
struct ReadPlan {
    DriverAnswer answer;
    uint32_t deliver = 0;
    bool beginFrame = false;
    FrameScene scene;
    PictureSize size = PictureSize::Half;
};

class DriverCamera {
public:
    static constexpr uint32_t kMaxDevices = 32;

    DriverCamera(const VirtualCameraOptions& options, uint64_t nowMs);

    // The device object indices to create at start: the camera's own, its
    // further ones, and the one an unplugged camera comes back under.
    uint32_t DeviceIndices(uint32_t indices[kMaxDevices]) const;

    // Whether device `index` is there now (its name is published); an
    // unplugged camera comes back under its new index once it has been away
    // long enough.
    bool Published(uint32_t index, uint64_t nowMs);
    // Whether device `index` opens now; a handle that does belongs to the
    // plug generation written to *generation and dies with it.
    bool Open(uint32_t index, uint64_t nowMs, uint32_t* generation);

    // The pipe-information query, the vendor request and the pipe reset.
    DriverAnswer Control(uint32_t generation, uint32_t code, const uint8_t* input,
                         uint32_t inputSize, uint8_t* output, uint32_t outputSize, uint64_t nowMs);

    // A pipe read in three steps, all on the driver's one read thread (reads
    // never overlap): PlanRead with the state serialised against Control,
    // Deliver and PaceUntilUs outside it.
    ReadPlan PlanRead(uint32_t generation, const uint8_t* input, uint32_t inputSize,
                      uint32_t outputSize, uint64_t nowMs);
    uint32_t Deliver(const ReadPlan& plan, uint8_t* output);
    // When the bus has carried a transfer of `bytes` asked for at `startedUs`
    // after the previous one; the read completes then. Zero: unpaced.
    uint64_t PaceUntilUs(uint32_t bytes, uint64_t startedUs);

    const VirtualCameraOptions& options() const { return options_; }

private:
    bool Connected(uint32_t generation) const { return generation == generation_ && !unplugged_; }
    DriverAnswer Vendor(const uint8_t* input, uint32_t inputSize, uint8_t* output,
                        uint32_t outputSize, uint64_t nowMs);

    VirtualCameraOptions options_;
    CameraModel model_;
    PictureStream stream_;
    uint32_t generation_ = 0;
    bool unplugged_ = false;
    bool replugged_ = false;
    uint64_t unpluggedAtMs_ = 0;
    uint32_t vendorRequests_ = 0;
    uint32_t reads_ = 0;
    uint32_t pipeInfoQueries_ = 0;
    uint64_t busFreeAtUs_ = 0;
};

}  // namespace zvp
