/*
 * Lets any thread drive one simulated camera. Commands and inspections take mutex_ and pass the
 * clock's current millisecond time to the CameraModel. Read serialises pipe reads on readMutex_
 * and holds mutex_ only long enough to decide whether a frame begins and to copy its scene and
 * picture size. The PictureStream is touched only inside Read, under readMutex_.
 */
#include "device/virtual_camera.h"

namespace zvp {

VirtualCamera::VirtualCamera(uint32_t readyMs, MillisecondClock clock)
    : clock_(std::move(clock)), model_(clock_() + readyMs) {}

uint32_t VirtualCamera::Execute(uint32_t command) {
    std::lock_guard lock(mutex_);
    return model_.Execute(command, Now());
}

// The frame is rendered outside the state's lock, so commands and status
// queries are answered while a reader waits for its picture.
uint32_t VirtualCamera::Read(uint8_t* out, uint32_t size) {
    // Lock order is readMutex_ then mutex_, never the reverse.
    std::lock_guard readLock(readMutex_);
    bool begin = false;
    FrameScene scene;
    PictureSize pictureSize = PictureSize::Half;
    {
        std::lock_guard lock(mutex_);
        // A restart requested through RestartFrame and a frame read to its end both start a new
        // frame. The scene is sampled once here, so a whole frame shows a single instant.
        begin = model_.TakeFrameRestart() || stream_.AtFrameEnd();
        if (begin) {
            scene = model_.Scene(Now());
            pictureSize = model_.pictureSize();
        }
    }
    if (begin) {
        stream_.BeginFrame(scene, pictureSize);
    }
    // When no new frame begins, Deliver continues the current frame where the previous read
    // stopped.
    return stream_.Deliver(out, size);
}

void VirtualCamera::RestartFrame() {
    std::lock_guard lock(mutex_);
    model_.RequestFrameRestart();
}

uint32_t VirtualCamera::Status1() {
    std::lock_guard lock(mutex_);
    return model_.Status1(Now());
}

uint32_t VirtualCamera::Status2() {
    std::lock_guard lock(mutex_);
    return model_.Status2();
}

uint16_t VirtualCamera::ZoomPosition() {
    std::lock_guard lock(mutex_);
    return model_.ZoomPosition(Now());
}

uint16_t VirtualCamera::IrisPosition() {
    std::lock_guard lock(mutex_);
    return model_.IrisPosition(Now());
}

uint16_t VirtualCamera::FocusPosition() {
    std::lock_guard lock(mutex_);
    return model_.FocusPosition(Now());
}

int VirtualCamera::RedGain() {
    std::lock_guard lock(mutex_);
    return model_.RedGain(Now());
}

int VirtualCamera::BlueGain() {
    std::lock_guard lock(mutex_);
    return model_.BlueGain(Now());
}

PictureSize VirtualCamera::pictureSize() {
    std::lock_guard lock(mutex_);
    return model_.pictureSize();
}

bool VirtualCamera::endOfUseReceived() {
    std::lock_guard lock(mutex_);
    return model_.endOfUseReceived();
}

FrameScene VirtualCamera::CurrentScene() {
    std::lock_guard lock(mutex_);
    return model_.Scene(Now());
}

}  // namespace zvp
