// The state machine of a virtual document camera: it answers every command
// word of the vocabulary, keeps both status words, moves zoom, focus, iris and
// the colour gains while a held command runs, keeps eight image memories and
// four presets, and serves its picture through the data pipe one transfer at a
// time at the size of the last picture-size command. Time comes from an
// injected millisecond clock so tests can move it by hand.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "device/camera_commands.h"
#include "device/virtual_picture.h"

namespace zvp {

using MillisecondClock = std::function<uint64_t()>;

class VirtualCamera {
public:
    // Positions and speeds of the motors and gains, per second of holding.
    static constexpr uint16_t kZoomPerSecond = 1000;
    static constexpr uint16_t kIrisPerSecond = 512;
    static constexpr uint16_t kFocusPerSecond = 500;
    static constexpr uint16_t kGainPerSecond = 50;
    static constexpr uint16_t kFocusMax = 1000;
    static constexpr uint16_t kFocusSharp = 500;
    static constexpr uint16_t kIrisStart = 0x280;
    static constexpr int kMemories = 8;
    static constexpr int kPresets = 4;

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
    enum class Motor { None, Zoom, Iris, Focus, Red, Blue };
    struct Motion {
        Motor motor = Motor::None;
        int direction = 0;
        uint64_t startMs = 0;
        int startValue = 0;
    };
    struct Preset {
        bool stored = false;
        int zoom = 0, iris = 0, focus = 0, red = 0, blue = 0;
        LampState lamp = LampState::Off;
    };
    enum class Display { Live, Recalled, Split, Grid };

    // All below run with mutex_ held.
    uint64_t Now() const { return clock_(); }
    int& MotorValue(Motor motor);
    int CurrentValue(Motor motor, uint64_t now);
    void SettleMotion(uint64_t now);
    void StartMotion(Motor motor, int direction, uint64_t now);
    uint32_t Status1Locked(uint64_t now);
    uint32_t Status2Locked() const;
    CameraView LiveView(uint64_t now);
    FrameScene SceneLocked(uint64_t now);
    bool Apply(uint16_t function, uint16_t parameter, uint64_t now);

    const MillisecondClock clock_;
    const uint64_t readyAtMs_;
    std::mutex mutex_;

    int zoom_ = 0;
    int iris_ = kIrisStart;
    int focus_ = kFocusSharp;
    int red_ = 0;
    int blue_ = 0;
    Motion motion_;
    LampState lamp_ = LampState::Off;
    PictureSource source_ = PictureSource::Internal;
    bool negative_ = false;
    bool xga_ = false;
    bool apertureOff_ = false;
    bool refresh75_ = false;
    uint8_t quarterTurns_ = 0;
    std::optional<CameraView> frozen_;
    Display display_ = Display::Live;
    uint8_t memoryShown_ = 0;
    bool splitSwapped_ = false;
    CameraView memories_[kMemories + 1];  // [1..8]
    Preset presets_[kPresets + 1];        // [1..4]
    PictureSize size_ = PictureSize::Half;
    bool endOfUse_ = false;

    // The picture stream, guarded by the data pipe's own lock.
    std::mutex readMutex_;
    std::atomic<bool> restartFrame_{true};
    std::vector<uint8_t> frame_;
    uint32_t cursor_ = 0;
    // The last page rendered, kept while only the markers move.
    std::vector<uint8_t> page_;
    FrameScene pageScene_;
    PictureSize pageSize_ = PictureSize::Half;
};

}  // namespace zvp
