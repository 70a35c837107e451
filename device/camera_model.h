// The state machine of a document camera: it answers every command word of
// the vocabulary, keeps both status words, moves zoom, focus, iris and the
// colour gains while a held command runs, keeps eight image memories and four
// presets, and says what the lens shows at any moment. It holds no lock and
// reads no clock: each call is given the time, and its owner serialises the
// calls. The in-process virtual camera and the test kernel driver both carry
// it, so it keeps to what builds without the hosted library.
#pragma once

#include <cstdint>
#include <optional>

#include "device/camera_commands.h"
#include "device/virtual_picture.h"

namespace zvp {

class CameraModel {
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

    // Status word 1 reports busy until `readyAtMs`.
    explicit CameraModel(uint64_t readyAtMs);

    // Carries out one command word at time `now` and returns the reply word.
    uint32_t Execute(uint32_t command, uint64_t now);
    // Whether a command or a pipe reset has asked for a new frame since the
    // last call; the picture stream then starts one with its next transfer.
    bool TakeFrameRestart();
    void RequestFrameRestart() { frameRestart_ = true; }

    // What the lens and the camera's processing show at time `now`.
    FrameScene Scene(uint64_t now);
    PictureSize pictureSize() const { return size_; }

    uint32_t Status1(uint64_t now);
    uint32_t Status2() const;
    uint16_t ZoomPosition(uint64_t now) {
        return static_cast<uint16_t>(CurrentValue(Motor::Zoom, now));
    }
    uint16_t IrisPosition(uint64_t now) {
        return static_cast<uint16_t>(CurrentValue(Motor::Iris, now));
    }
    uint16_t FocusPosition(uint64_t now) {
        return static_cast<uint16_t>(CurrentValue(Motor::Focus, now));
    }
    int RedGain(uint64_t now) { return CurrentValue(Motor::Red, now); }
    int BlueGain(uint64_t now) { return CurrentValue(Motor::Blue, now); }
    bool endOfUseReceived() const { return endOfUse_; }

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

    int& MotorValue(Motor motor);
    int CurrentValue(Motor motor, uint64_t now);
    void SettleMotion(uint64_t now);
    void StartMotion(Motor motor, int direction, uint64_t now);
    CameraView LiveView(uint64_t now);
    bool Apply(uint16_t function, uint16_t parameter, uint64_t now);

    const uint64_t readyAtMs_;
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
    bool frameRestart_ = true;
};

}  // namespace zvp
