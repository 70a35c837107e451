// The recording services of live_fake_camera.h with the camera calls going
// to CameraDevice, as the program makes them: for tests and the speed probe
// that run the pipeline on the virtual camera.
#pragma once

#include "app/viewer_app.h"
#include "device/camera_commands.h"
#include "device/camera_device.h"
#include "tests/app/live_fake_camera.h"

// The recording services with the camera calls going to CameraDevice.
class VirtualCameraServices : public FakeLiveServices {
public:
    VirtualCameraServices(ViewerApp& app, zvp::CameraDevice& camera)
        : FakeLiveServices(app), app_(app), camera_(camera) {}

    int ResetPipe(uint32_t pipe) override { return camera_.ResetPipe(pipe); }
    bool OpenStream() override { return camera_.OpenStream() != nullptr; }
    void CloseStream(bool closeIt) override { camera_.CloseStream(closeIt); }
    int ReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size) override {
        ++reads;
        return camera_.ReadPipe(pipe, buffer, size);
    }
    uint32_t SendCommand(uint32_t command) override {
        zvp::ui::CriticalSectionLock lock(app_.deviceLock);
        uint8_t reply[zvp::kReplySize] = {};
        if (camera_.SendVendorRequestRetrying(zvp::kCameraRequest, command, reply, sizeof reply) ==
            -1) {
            return zvp::kCommandFailed;
        }
        return zvp::AssembleReply(reply);
    }

private:
    ViewerApp& app_;
    zvp::CameraDevice& camera_;
};
