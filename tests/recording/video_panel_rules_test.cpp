/*
 * Pins which Video Panel controls are enabled for each VideoPanelState. Enabling turns the rules'
 * list into a map keyed by control id and fails on a repeated id. The tests look up single
 * controls in that map, check that the default state decides exactly the expected controls, and
 * check that a failed link disables all of them.
 */
#include "recording/video_panel_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "resources/resource_ids.h"

namespace zvp::recording {
namespace {

// at() on the returned map throws for an id the rules never listed, so a missing control fails the
// case rather than reading as disabled.
std::map<int, bool> Enabling(const VideoPanelState& state) {
    std::map<int, bool> byId;
    for (const ControlState& control : VideoPanelEnabling(state)) {
        EXPECT_TRUE(byId.emplace(control.controlId, control.enabled).second)
            << "control " << control.controlId << " listed twice";
    }
    return byId;
}

// Every control of dialog 480 but the two skin pictures has its state.
TEST(VideoPanelRules, EveryControlButTheSkinsIsDecided) {
    const std::set<int> expected{
        IDC_REC_AF,         IDC_REC_AVI_ICON,   IDC_REC_AWC,        IDC_REC_BLUE_MINUS,
        IDC_REC_BLUE_PLUS,  IDC_REC_CAPTION,    IDC_REC_CAPTION_ON, IDC_REC_CLOCK,
        IDC_REC_CLOSE,      IDC_REC_DIP,        IDC_REC_ESTIMATE,   IDC_REC_FAR,
        IDC_REC_FRAME_DOWN, IDC_REC_FRAME_RATE, IDC_REC_FRAME_UP,   IDC_REC_IRIS_MINUS,
        IDC_REC_IRIS_PLUS,  IDC_REC_LAMP_LOW,   IDC_REC_LAMP_OFF,   IDC_REC_LAMP_UP,
        IDC_REC_LIMIT,      IDC_REC_LIMIT_DOWN, IDC_REC_LIMIT_ON,   IDC_REC_LIMIT_UP,
        IDC_REC_MPEG4_HIGH, IDC_REC_MPEG4_LOW,  IDC_REC_NEAR,       IDC_REC_NO_COMPRESSION,
        IDC_REC_RECORD,     IDC_REC_RED_MINUS,  IDC_REC_RED_PLUS,   IDC_REC_TELE,
        IDC_REC_TIME_STAMP, IDC_REC_WIDE};
    std::set<int> decided;
    // {} is the default state, which the cases below treat as idle.
    for (const auto& [id, enabled] : Enabling({})) {
        decided.insert(id);
    }
    EXPECT_EQ(decided, expected);
    // Only the Korean skin picture is shown; the English one stays hidden.
    EXPECT_EQ(VideoPanelShown(), (std::vector<ControlState>{{IDC_REC_SKIN_KOREAN, true},
                                                            {IDC_REC_SKIN_ENGLISH, false}}));
}

// Recording locks the settings and Close but not the camera buttons. The limit and caption
// controls need their box ticked and no recording. The file icon follows iconLit only while
// recording. Record waits while switching, DIP follows live, and failed turns each of these off.
TEST(VideoPanelRules, StatesOfTheControlsThatChange) {
    struct Case {
        const char* what;
        VideoPanelState state;
        int controlId;
        bool enabled;
    };
    const Case cases[] = {
        {"idle: settings usable", {}, IDC_REC_MPEG4_LOW, true},
        {"idle: Close usable", {}, IDC_REC_CLOSE, true},
        {"recording: settings locked", {.recording = true}, IDC_REC_MPEG4_LOW, false},
        {"recording: Close locked", {.recording = true}, IDC_REC_CLOSE, false},
        {"recording: camera buttons stay", {.recording = true}, IDC_REC_TELE, true},
        {"limit box off", {.limitOn = false}, IDC_REC_LIMIT_UP, false},
        {"limit box on", {.limitOn = true}, IDC_REC_LIMIT_UP, true},
        {"limit box on, recording", {.recording = true, .limitOn = true}, IDC_REC_LIMIT, false},
        {"caption box off", {.captionOn = false}, IDC_REC_CAPTION, false},
        {"caption box on", {.captionOn = true}, IDC_REC_CAPTION, true},
        {"caption box on, recording",
         {.recording = true, .captionOn = true},
         IDC_REC_CAPTION,
         false},
        {"idle: icon lit whatever the phase", {.iconLit = false}, IDC_REC_AVI_ICON, true},
        {"recording: icon dark phase",
         {.recording = true, .iconLit = false},
         IDC_REC_AVI_ICON,
         false},
        {"recording: icon lit phase", {.recording = true, .iconLit = true}, IDC_REC_AVI_ICON, true},
        {"Record waits while switching", {.switching = true}, IDC_REC_RECORD, false},
        {"Record usable while recording", {.recording = true}, IDC_REC_RECORD, true},
        {"still shown: DIP off", {.live = false}, IDC_REC_DIP, false},
        {"live: DIP on", {.live = true}, IDC_REC_DIP, true},
        {"failed: camera buttons off", {.failed = true}, IDC_REC_TELE, false},
        {"failed: labels off", {.failed = true}, IDC_REC_CLOCK, false},
        {"failed: Record off", {.failed = true}, IDC_REC_RECORD, false},
        {"failed: icon off", {.failed = true}, IDC_REC_AVI_ICON, false},
    };
    for (const Case& c : cases) {
        // Failures report the case's name through the trace.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Enabling(c.state).at(c.controlId), c.enabled);
    }
}

TEST(VideoPanelRules, AFailedLinkLeavesNothingUsable) {
    // Every switch that enables something is set here, and failed still disables all of them.
    for (const auto& [id, enabled] :
         Enabling({.limitOn = true, .captionOn = true, .live = true, .failed = true})) {
        EXPECT_FALSE(enabled) << "control " << id;
    }
}

}  // namespace
}  // namespace zvp::recording
