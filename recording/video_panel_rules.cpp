#include "recording/video_panel_rules.h"

#include <array>

#include "resources/resource_ids.h"

namespace zvp::recording {
namespace {

// The settings, locked while recording; the limit and caption boxes follow
// their tick boxes as well.
constexpr std::array<int, 3> kLimitControls{IDC_REC_LIMIT, IDC_REC_LIMIT_DOWN, IDC_REC_LIMIT_UP};
constexpr std::array<int, 9> kOtherSettings{
    IDC_REC_FRAME_RATE, IDC_REC_FRAME_DOWN,     IDC_REC_FRAME_UP,
    IDC_REC_LIMIT_ON,   IDC_REC_NO_COMPRESSION, IDC_REC_MPEG4_HIGH,
    IDC_REC_MPEG4_LOW,  IDC_REC_TIME_STAMP,     IDC_REC_CAPTION_ON};

// Usable whenever the camera link works: the camera buttons, the labels that
// show the estimate and the clock.
constexpr std::array<int, 17> kAlwaysUsable{
    IDC_REC_TELE,      IDC_REC_WIDE,     IDC_REC_IRIS_MINUS, IDC_REC_IRIS_PLUS,  IDC_REC_AF,
    IDC_REC_AWC,       IDC_REC_NEAR,     IDC_REC_FAR,        IDC_REC_BLUE_MINUS, IDC_REC_BLUE_PLUS,
    IDC_REC_RED_MINUS, IDC_REC_RED_PLUS, IDC_REC_LAMP_UP,    IDC_REC_LAMP_OFF,   IDC_REC_LAMP_LOW,
    IDC_REC_ESTIMATE,  IDC_REC_CLOCK};

}  // namespace

std::vector<ControlState> VideoPanelEnabling(const VideoPanelState& state) {
    const bool working = !state.failed;
    const bool settings = working && !state.recording;
    std::vector<ControlState> controls;
    for (int id : kAlwaysUsable) {
        controls.push_back({id, working});
    }
    for (int id : kOtherSettings) {
        controls.push_back({id, settings});
    }
    for (int id : kLimitControls) {
        controls.push_back({id, settings && state.limitOn});
    }
    controls.push_back({IDC_REC_CAPTION, settings && state.captionOn});
    controls.push_back({IDC_REC_CLOSE, settings});
    controls.push_back({IDC_REC_AVI_ICON, working && (!state.recording || state.iconLit)});
    controls.push_back({IDC_REC_DIP, working && state.live});
    controls.push_back({IDC_REC_RECORD, working && !state.switching});
    return controls;
}

std::vector<ControlState> VideoPanelShown() {
    return {{IDC_REC_SKIN_KOREAN, true}, {IDC_REC_SKIN_ENGLISH, false}};
}

}  // namespace zvp::recording
