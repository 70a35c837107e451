// The in-process virtual camera: the camera's state machine and its picture
// stream behind two locks, so that commands from status threads and the
// readers' transfers may come from any thread. Time comes from an injected
// millisecond clock so tests can move it by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "device/camera_model.h"
#include "device/picture_stream.h"

namespace zvp {

using MillisecondClock = std::function<uint64_t()>;

class VirtualCamera {
public:
    static constexpr uint16_t kZoomPerSecond = CameraModel::kZoomPerSecond;
    static constexpr uint16_t kIrisPerSecond = CameraModel::kIrisPerSecond;
    static constexpr uint16_t kFocusPerSecond = CameraModel::kFocusPerSecond;
    static constexpr uint16_t kGainPerSecond = CameraModel::kGainPerSecond;
    static constexpr uint16_t kFocusMax = CameraModel::kFocusMax;
    static constexpr uint16_t kFocusSharp = CameraModel::kFocusSharp;
    static constexpr uint16_t kIrisStart = CameraModel::kIrisStart;
    static constexpr int kMemories = CameraModel::kMemories;
    static constexpr int kPresets = CameraModel::kPresets;

    VirtualCamera(uint32_t readyMs, MillisecondClock clock);

    // Carries out one command word and returns the camera's reply word.
    uint32_t Execute(uint32_t command);
    // Delivers the next `size` bytes of the picture stream; a frame is
    // rendered when the previous one has been read to its end. Returns the
    // number of bytes delivered. Reads must not overlap (the data pipe is one).
    uint32_t Read(uint8_t* out, uint32_t size);
    // The pipe reset: the next read starts a new frame.
    void RestartFrame();

    // Inspection (tests, the demo tools).
    uint32_t Status1();
    uint32_t Status2();
    uint16_t ZoomPosition();
    uint16_t IrisPosition();
    uint16_t FocusPosition();
    int RedGain();
    int BlueGain();
    PictureSize pictureSize();
    bool endOfUseReceived();
    FrameScene CurrentScene();

private:
    uint64_t Now() const { return clock_(); }

    const MillisecondClock clock_;
    std::mutex mutex_;  // the camera's state
    CameraModel model_;
    std::mutex readMutex_;  // the data pipe, taken before mutex_
    PictureStream stream_;
};

}  // namespace zvp
