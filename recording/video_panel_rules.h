// Which controls of the Video Panel are usable, from a snapshot of the state
// that decides it. The panel's UpdateUI applies the answer to every control,
// so no other code enables or disables them one by one.
#pragma once

#include <vector>

namespace zvp::recording {

struct VideoPanelState {
    bool recording = false;  // busy: the settings are locked
    bool limitOn = false;    // the time-limit box is ticked
    bool captionOn = false;  // the caption box is ticked
    bool iconLit = true;     // the blinking AVI icon's phase while recording
    bool switching = false;  // a start or stop is under way: Record waits
    bool live = true;        // live video, not a still: the filter dialog helps
    bool failed = false;     // the camera link failed: nothing is usable
};

struct ControlState {
    int controlId;
    bool enabled;
    bool operator==(const ControlState&) const = default;
};

// Every control of the panel but its two skin pictures, with its enabled state.
std::vector<ControlState> VideoPanelEnabling(const VideoPanelState& state);

// The skin pictures: the Korean one shown, the English one hidden.
std::vector<ControlState> VideoPanelShown();

}  // namespace zvp::recording
