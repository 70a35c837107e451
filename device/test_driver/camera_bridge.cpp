/*
 * Gives the test kernel driver a C interface to DriverCamera. The opaque ZvpCamera and ZvpRead
 * wrappers are created and freed here. Times arrive in microseconds and are cut down to the
 * milliseconds DriverCamera counts, and its answers are turned into ZvpAnswer. A read is planned
 * first, which yields the answer; it is then delivered into the output and released by the caller.
 */
#include "device/test_driver/camera_bridge.h"

#include <string_view>

#include "device/driver_port.h"
#include "device/test_driver/driver_camera.h"

struct ZvpCamera {
    zvp::DriverCamera camera;
};

struct ZvpRead {
    zvp::ReadPlan plan;
};

namespace {

// The error codes the driver can hand back: each is an NTSTATUS the system
// turns into exactly that code for the caller.
bool DriverCanGive(uint32_t error) {
    // Options that ask for any other error are refused at creation, because the driver could not
    // hand that exact code back to the caller.
    switch (error) {
        case 0:  // no fault asked for
        case zvp::kErrorInvalidFunction:
        case zvp::kErrorFileNotFound:
        case 5:  // access denied
        case zvp::kErrorGenFailure:
        case zvp::kErrorInvalidParameter:
        case zvp::kErrorDeviceNotConnected:
            return true;
        default:
            return false;
    }
}

ZvpAnswer ToC(const zvp::DriverAnswer& answer) {
    // Any kind other than Done or Failed is reported as a hang.
    const int kind = answer.kind == zvp::DriverAnswer::Kind::Done     ? kZvpDone
                     : answer.kind == zvp::DriverAnswer::Kind::Failed ? kZvpFailed
                                                                      : kZvpHang;
    return {kind, answer.error, answer.bytes};
}

uint64_t Milliseconds(uint64_t us) {
    // Truncates, so 1999 us becomes 1 ms.
    return us / 1000;
}

}  // namespace

extern "C" {

ZvpCamera* ZvpCameraCreate(const char* options, uint32_t length, uint64_t nowUs) {
    zvp::VirtualCameraOptions parsed;
    zvp::OptionProblem problem;
    // Creation returns null when the option words do not parse, or when they ask for a control or
    // pipe-information error the driver cannot give; the problem found is not passed on.
    if (!zvp::ParseCameraOptionWords(std::string_view(options, length), &parsed, &problem) ||
        !DriverCanGive(parsed.controlError) || !DriverCanGive(parsed.pipeInfoError)) {
        return nullptr;
    }
    return new ZvpCamera{zvp::DriverCamera(parsed, Milliseconds(nowUs))};
}

void ZvpCameraDestroy(ZvpCamera* camera) {
    delete camera;
}

uint32_t ZvpCameraDeviceIndices(const ZvpCamera* camera, uint32_t indices[kZvpDeviceIndexLimit]) {
    return camera->camera.DeviceIndices(indices);
}

int ZvpCameraPublished(ZvpCamera* camera, uint32_t index, uint64_t nowUs) {
    return camera->camera.Published(index, Milliseconds(nowUs)) ? 1 : 0;
}

int ZvpCameraOpen(ZvpCamera* camera, uint32_t index, uint64_t nowUs, uint32_t* generation) {
    return camera->camera.Open(index, Milliseconds(nowUs), generation) ? 1 : 0;
}

ZvpAnswer ZvpCameraControl(ZvpCamera* camera, uint32_t generation, uint32_t code, const void* input,
                           uint32_t inputSize, void* output, uint32_t outputSize, uint64_t nowUs) {
    return ToC(camera->camera.Control(generation, code, static_cast<const uint8_t*>(input),
                                      inputSize, static_cast<uint8_t*>(output), outputSize,
                                      Milliseconds(nowUs)));
}

ZvpRead* ZvpCameraPlanRead(ZvpCamera* camera, uint32_t generation, const void* input,
                           uint32_t inputSize, uint32_t outputSize, uint64_t nowUs,
                           ZvpAnswer* answer) {
    // The plan is allocated even when its answer is a failure or a hang. The caller gets it back
    // either way and must free it with ZvpReadRelease.
    ZvpRead* read =
        new ZvpRead{camera->camera.PlanRead(generation, static_cast<const uint8_t*>(input),
                                            inputSize, outputSize, Milliseconds(nowUs))};
    *answer = ToC(read->plan.answer);
    return read;
}

uint32_t ZvpCameraDeliver(ZvpCamera* camera, const ZvpRead* read, void* output) {
    return camera->camera.Deliver(read->plan, static_cast<uint8_t*>(output));
}

// Passes the start time through in microseconds, unlike the other calls, which convert to
// milliseconds.
uint64_t ZvpCameraPaceUntil(ZvpCamera* camera, uint32_t bytes, uint64_t startedUs) {
    return camera->camera.PaceUntilUs(bytes, startedUs);
}

void ZvpReadRelease(ZvpRead* read) {
    delete read;
}

}  // extern "C"
