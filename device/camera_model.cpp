/*
 * Simulates the camera's side of the command protocol in memory. Execute splits a command word
 * into function and parameter, answers the four queries from current state, and passes everything
 * else to Apply, which changes state and decides whether the reply carries the valid bit. At most
 * one motor moves at a time: its value is not stepped but computed from start time, direction and
 * rate whenever read, then written back by SettleMotion. LiveView and Scene turn the state into
 * what a frame should show, and every time is the caller's `now` in milliseconds.
 */
#include "device/camera_model.h"

#include <algorithm>
#include <cstdlib>

namespace zvp {

// No memory has been saved yet, so recalling, splitting or dividing with an untouched slot shows
// an invalid view rather than leftover data.
CameraModel::CameraModel(uint64_t readyAtMs) : readyAtMs_(readyAtMs) {
    for (CameraView& memory : memories_) {
        memory.valid = false;
    }
}

// Returns a reference so SettleMotion and StartMotion can write through it; Blue and None both
// land on blue_, which is why SettleMotion checks for None before writing.
int& CameraModel::MotorValue(Motor motor) {
    switch (motor) {
        case Motor::Zoom:
            return zoom_;
        case Motor::Iris:
            return iris_;
        case Motor::Focus:
            return focus_;
        case Motor::Red:
            return red_;
        case Motor::Blue:
        case Motor::None:
            break;
    }
    return blue_;
}

// Only the motor in motion is computed; every other motor returns its stored value. For example,
// with a rate of 200 per second, 1500 ms after the start the motor has moved 1500 * 200 / 1000 =
// 300 from its start value.
int CameraModel::CurrentValue(Motor motor, uint64_t now) {
    const int stored = MotorValue(motor);
    if (motion_.motor != motor) {
        return stored;
    }
    // The red and blue gains range symmetrically around zero; zoom, iris and focus run from 0 to
    // their maximum.
    int rate = kGainPerSecond, lowest = -kGainLimit, highest = kGainLimit;
    switch (motor) {
        case Motor::Zoom:
            rate = kZoomPerSecond, lowest = 0, highest = kZoomMax;
            break;
        case Motor::Iris:
            rate = kIrisPerSecond, lowest = 0, highest = kIrisMax;
            break;
        case Motor::Focus:
            rate = kFocusPerSecond, lowest = 0, highest = kFocusMax;
            break;
        default:
            break;
    }
    // A `now` earlier than the start gives zero elapsed time instead of a wrapped unsigned
    // difference.
    const int64_t elapsed = static_cast<int64_t>(now - std::min(now, motion_.startMs));
    const int64_t moved = elapsed * rate / 1000;
    // The clamp makes a held motor stop at its limit however long the motion lasts; nothing is
    // stored until SettleMotion.
    return static_cast<int>(
        std::clamp<int64_t>(motion_.startValue + motion_.direction * moved, lowest, highest));
}

// Stores the position reached at `now` and ends the motion, so later reads return that stored
// value unchanged.
void CameraModel::SettleMotion(uint64_t now) {
    if (motion_.motor != Motor::None) {
        MotorValue(motion_.motor) = CurrentValue(motion_.motor, now);
        motion_ = Motion{};
    }
}

// Settling first leaves the previous motor where it got to; the new motion starts from its own
// motor's stored value, with direction +1 or -1.
void CameraModel::StartMotion(Motor motor, int direction, uint64_t now) {
    SettleMotion(now);
    motion_ = Motion{motor, direction, now, MotorValue(motor)};
}

uint32_t CameraModel::Status1(uint64_t now) {
    uint32_t word = kStatus1Accept;
    // The camera reports busy until the ready time given at construction.
    if (now < readyAtMs_) {
        word |= status1::kBusy;
    }
    if (xga_) {
        word |= status1::kXga;
    }
    if (lamp_ == LampState::Upper) {
        word |= status1::kUpperLamp;
    } else if (lamp_ == LampState::Lower) {
        word |= status1::kLowerLamp;
    }
    // Internal sets neither source bit, External1 only the high one, External2 both.
    if (source_ == PictureSource::External1) {
        word |= status1::kSourceHigh;
    } else if (source_ == PictureSource::External2) {
        word |= status1::kSourceHigh | status1::kSourceLow;
    }
    if (negative_) {
        word |= status1::kNegative;
    }
    if (apertureOff_) {
        word |= status1::kApertureOff;
    }
    if (refresh75_) {
        word |= status1::kRefresh75;
    }
    return word;
}

uint32_t CameraModel::Status2() const {
    uint32_t word = kStatus2Accept;
    // The shown memory number and the quarter turns are packed into their shifted fields of the
    // same word.
    word |= static_cast<uint32_t>(memoryShown_) << status2::kMemoryShift;
    word |= static_cast<uint32_t>(quarterTurns_) << status2::kRotationShift;
    if (frozen_) {
        word |= status2::kFrozen;
    }
    // Grid is reported as divided plus recall selection; Live adds no display bit.
    switch (display_) {
        case Display::Recalled:
            word |= status2::kRecalled;
            break;
        case Display::Split:
            word |= status2::kDivided;
            break;
        case Display::Grid:
            word |= status2::kDivided | status2::kRecallSelection;
            break;
        case Display::Live:
            break;
    }
    return word;
}

CameraView CameraModel::LiveView(uint64_t now) {
    // A frozen picture is returned as captured, so motion, gain or lamp changes made since do not
    // show until Freeze is released or Free is sent.
    if (frozen_) {
        return *frozen_;
    }
    CameraView view;
    view.source = source_;
    view.zoom = static_cast<uint16_t>(CurrentValue(Motor::Zoom, now));
    view.iris = static_cast<uint16_t>(CurrentValue(Motor::Iris, now));
    view.quarterTurns = quarterTurns_;
    view.negative = negative_;
    view.lamp = lamp_;
    view.redGain = static_cast<int16_t>(CurrentValue(Motor::Red, now));
    view.blueGain = static_cast<int16_t>(CurrentValue(Motor::Blue, now));
    // Focus off its sharp position softens the page; so does switching the
    // camera's edge enhancement off.
    const int defocus = std::abs(CurrentValue(Motor::Focus, now) - kFocusSharp);
    // For example, a defocus of 300 gives blur 2, 100 gives 1, and 30 gives 1 with the aperture
    // off and 0 with it on.
    view.blur = defocus > 250 ? 2 : (defocus > 60 || apertureOff_) ? 1 : 0;
    view.phaseMs = static_cast<uint32_t>(now);
    return view;
}

FrameScene CameraModel::Scene(uint64_t now) {
    FrameScene scene;
    const CameraView live = LiveView(now);
    switch (display_) {
        case Display::Live:
            scene.views[0] = live;
            break;
        case Display::Recalled:
            scene.views[0] = memories_[memoryShown_];
            break;
        case Display::Split:
            scene.layout = FrameLayout::Split;
            // splitSwapped_ decides which half holds the live picture; Shift toggles it.
            scene.views[splitSwapped_ ? 1 : 0] = live;
            scene.views[splitSwapped_ ? 0 : 1] = memories_[memoryShown_];
            break;
        case Display::Grid:
            scene.layout = FrameLayout::Grid9;
            scene.views[0] = live;
            // In the grid, view 0 is live and views 1 to kMemories are the saved memories in
            // order.
            for (int memory = 1; memory <= kMemories; ++memory) {
                scene.views[memory] = memories_[memory];
            }
            break;
    }
    return scene;
}

// Returns false for a parameter the function does not know; the camera then
// answers without the valid bit and changes nothing.
bool CameraModel::Apply(uint16_t function, uint16_t parameter, uint64_t now) {
    const bool go = parameter == kParamGo;
    const bool back = parameter == kParamBack;
    // Go starts the motor upward and Back downward; any other parameter is refused and leaves the
    // current motion running.
    const auto held = [&](Motor motor) {
        if (!go && !back) {
            return false;
        }
        StartMotion(motor, go ? 1 : -1, now);
        return true;
    };
    switch (static_cast<CameraFunction>(function)) {
        case CameraFunction::WhiteBalance:
            if (!go) {
                return false;
            }
            // Settling first matters: a gain still in motion would otherwise keep being computed
            // from its start value and hide the reset.
            SettleMotion(now);
            red_ = blue_ = 0;
            return true;
        case CameraFunction::AutoFocus:
            if (!go) {
                return false;
            }
            SettleMotion(now);
            focus_ = kFocusSharp;
            return true;
        case CameraFunction::Lamp:
            if (parameter == kLampUpper) {
                lamp_ = LampState::Upper;
            } else if (parameter == kLampLower) {
                lamp_ = LampState::Lower;
            } else if (parameter == kLampsOff) {
                lamp_ = LampState::Off;
            } else {
                return false;
            }
            return true;
        case CameraFunction::Source:
            if (parameter == 8) {
                source_ = PictureSource::External1;
            } else if (parameter == 0xA) {
                source_ = PictureSource::External2;
            } else if (parameter == 5) {
                source_ = PictureSource::Internal;
            } else {
                return false;
            }
            return true;
        case CameraFunction::Negative:
            if (!go && !back) {
                return false;
            }
            // Go clears the negative picture and Back sets it; Aperture and RefreshRate follow the
            // same pattern below.
            negative_ = back;
            return true;
        case CameraFunction::OutputFormat:
            if (parameter != 8 && parameter != 5) {
                return false;
            }
            xga_ = parameter == 8;
            return true;
        case CameraFunction::Aperture:
            if (!go && !back) {
                return false;
            }
            apertureOff_ = back;
            return true;
        case CameraFunction::RefreshRate:
            if (!go && !back) {
                return false;
            }
            refresh75_ = back;
            return true;
        case CameraFunction::Rotation:
            switch (parameter) {
                case 8:
                    quarterTurns_ = 1;
                    return true;
                case 0xA:
                    quarterTurns_ = 2;
                    return true;
                case 0xD:
                    quarterTurns_ = 3;
                    return true;
                case 5:
                    quarterTurns_ = 0;
                    return true;
                default:
                    return false;
            }
        case CameraFunction::Freeze:
            if (!go && !back) {
                return false;
            }
            // Go while already frozen keeps the first snapshot rather than taking a new one.
            if (go && !frozen_) {
                frozen_ = LiveView(now);
            } else if (back) {
                frozen_.reset();
            }
            return true;
        case CameraFunction::ImageSave:
            // Memories are numbered from 1; slot 0 is never written by a save.
            if (parameter < 1 || parameter > kMemories) {
                return false;
            }
            memories_[parameter] = LiveView(now);
            return true;
        case CameraFunction::ImageRecall:
            if (parameter < 1 || parameter > kMemories) {
                return false;
            }
            display_ = Display::Recalled;
            memoryShown_ = static_cast<uint8_t>(parameter);
            return true;
        case CameraFunction::ImageDivide:
            if (parameter == kDivideAll) {
                display_ = Display::Grid;
                // The grid shows no single memory, so Status2 reports memory 0.
                memoryShown_ = 0;
            } else if (parameter >= 1 && parameter <= kMemories) {
                display_ = Display::Split;
                memoryShown_ = static_cast<uint8_t>(parameter);
                // A new split always starts with the live picture in the first view.
                splitSwapped_ = false;
            } else {
                return false;
            }
            return true;
        case CameraFunction::Shift:
            if (!go) {
                return false;
            }
            splitSwapped_ = !splitSwapped_;
            return true;
        case CameraFunction::PresetSave:
            if (parameter < 1 || parameter > kPresets) {
                return false;
            }
            // Settling first makes the preset hold the positions actually reached, not those from
            // before the current motion.
            SettleMotion(now);
            presets_[parameter] = Preset{true, zoom_, iris_, focus_, red_, blue_, lamp_};
            return true;
        case CameraFunction::PresetExecute: {
            if (parameter < 1 || parameter > kPresets) {
                return false;
            }
            SettleMotion(now);
            const Preset& preset = presets_[parameter];
            // Executing an empty preset is still accepted; it only stops any motion.
            if (preset.stored) {
                zoom_ = preset.zoom, iris_ = preset.iris, focus_ = preset.focus;
                red_ = preset.red, blue_ = preset.blue, lamp_ = preset.lamp;
            }
            return true;
        }
        case CameraFunction::Free:
            if (!go) {
                return false;
            }
            // Free returns to the live, unfrozen, unrotated picture; the lamp, source and motor
            // positions are left as they are.
            display_ = Display::Live;
            memoryShown_ = 0;
            frozen_.reset();
            quarterTurns_ = 0;
            return true;
        case CameraFunction::Iris:
            return held(Motor::Iris);
        case CameraFunction::RedGain:
            return held(Motor::Red);
        case CameraFunction::BlueGain:
            return held(Motor::Blue);
        case CameraFunction::Focus:
            return held(Motor::Focus);
        case CameraFunction::Zoom:
            return held(Motor::Zoom);
        case CameraFunction::StopMotion:
            if (!go) {
                return false;
            }
            SettleMotion(now);
            return true;
        case CameraFunction::PictureSize:
            // Any size up to Quarter is accepted; each one asks the frame pipeline to restart,
            // even when the size is unchanged.
            if (parameter > static_cast<uint16_t>(PictureSize::Quarter)) {
                return false;
            }
            size_ = static_cast<PictureSize>(parameter);
            frameRestart_ = true;
            return true;
        case CameraFunction::EndOfUse:
            if (!go) {
                return false;
            }
            endOfUse_ = true;
            return true;
        default:
            return false;
    }
}

uint32_t CameraModel::Execute(uint32_t command, uint64_t now) {
    const uint16_t function = CommandFunction(command);
    const uint16_t parameter = CommandParameter(command);
    const uint32_t echo = ReplyEcho(function);
    switch (static_cast<CameraFunction>(function)) {
        // Status words carry their own accept bits, so they go back without the echo.
        case CameraFunction::QueryStatus1:
            return Status1(now);
        case CameraFunction::QueryStatus2:
            return Status2();
        case CameraFunction::QueryIris:
            return echo | kReplyValid | IrisPosition(now);
        case CameraFunction::QueryZoom:
            return echo | kReplyValid | ZoomPosition(now);
        default:
            // A refused command still echoes its function, only without the valid bit.
            return Apply(function, parameter, now) ? (echo | kReplyValid) : echo;
    }
}

// Reports and clears the restart request, so each picture-size command is taken once by one
// caller.
bool CameraModel::TakeFrameRestart() {
    const bool asked = frameRestart_;
    frameRestart_ = false;
    return asked;
}

}  // namespace zvp
