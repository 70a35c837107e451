// The recording toggle and the end of a recording on parts that record what
// they were asked, and the Video Panel's own disabling inside the camera
// link's "disable everything".
#include "app/recording_toggle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/camera_link.h"
#include "app/viewer_app.h"

namespace {

// What the parts were asked, in order.
struct PartsLog {
    std::vector<std::string> calls;
    std::optional<bool> panelState;
    std::optional<bool> mainState;
};

RecordingToggleParts LoggingParts(PartsLog& log, bool startWorks) {
    return {.startRecorder =
                [&log, startWorks](ViewerApp& app) {
                    log.calls.push_back("start");
                    app.recordingOn = startWorks ? 1 : 0;
                    return startWorks;
                },
            .stopRecorder =
                [&log](ViewerApp& app) {
                    log.calls.push_back("stop");
                    app.recordingOn = 0;
                },
            .endRecorder =
                [&log](ViewerApp& app) {
                    log.calls.push_back("end");
                    app.recordingOn = 0;
                },
            .showPanelState =
                [&log](bool recording) {
                    log.calls.push_back("panel");
                    log.panelState = recording;
                },
            .showMainState =
                [&log](bool recording) {
                    log.calls.push_back("main");
                    log.mainState = recording;
                }};
}

struct ToggleCase {
    const char* name;
    bool recordingBefore;
    bool startWorks;
    std::vector<std::string> calls;
    bool recordingAfter;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordingToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(RecordingToggle, DrivesTheRecorderThenPassesTheResultingState) {
    const ToggleCase& c = GetParam();
    ViewerApp app;
    app.recordingOn = c.recordingBefore ? 1 : 0;
    PartsLog log;
    ToggleRecording(app, LoggingParts(log, c.startWorks));
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(app.recordingOn != 0, c.recordingAfter);
    // Both windows follow what actually happened, not what was asked.
    EXPECT_EQ(log.panelState, c.recordingAfter);
    EXPECT_EQ(log.mainState, c.recordingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    States, RecordingToggle,
    ::testing::Values(
        ToggleCase{"StartsWhenOff", false, true, {"start", "panel", "main"}, true},
        ToggleCase{"StopsWhenOn", true, true, {"stop", "panel", "main"}, false},
        // No events or thread: recording stays off, "Ctrl" stays usable.
        ToggleCase{"FailedStartLeavesItOff", false, false, {"start", "panel", "main"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingEnded, RecorderLetGoThenMainWindowToldIdle) {
    ViewerApp app;
    app.recordingOn = 1;
    PartsLog log;
    EndRecording(app, LoggingParts(log, true));
    // The panel's idle state comes through the recorder's post to it, on its
    // own thread; it is not set here from the recorder thread.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"end", "main"}));
    EXPECT_EQ(app.recordingOn.load(), 0u);
    EXPECT_EQ(log.mainState, false);
    EXPECT_FALSE(log.panelState.has_value());
}

// A recording panel stand-in: a window with one child button.
class PanelWindows : public ::testing::Test {
protected:
    void SetUp() override {
        panel_ = CreateWindowExW(0, L"STATIC", L"panel", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(panel_, nullptr);
        button_ = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD, 0, 0, 10, 10, panel_, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(button_, nullptr);
        app_.recordWindow = panel_;
    }
    void TearDown() override { DestroyWindow(panel_); }
    int disableCalls_ = 0;
    ViewerApp app_;
    HWND panel_ = nullptr;
    HWND button_ = nullptr;
};

TEST_F(PanelWindows, ThePanelsOwnDisableReplacesDisablingEveryChild) {
    DisableAllControls(app_, [this] { ++disableCalls_; });
    EXPECT_EQ(disableCalls_, 1);
    EXPECT_TRUE(IsWindowEnabled(button_));
}

TEST_F(PanelWindows, WithoutOneEveryChildIsDisabled) {
    DisableAllControls(app_);
    EXPECT_FALSE(IsWindowEnabled(button_));
}

TEST_F(PanelWindows, NoPanelWindowNoPanelDisable) {
    app_.recordWindow = nullptr;
    DisableAllControls(app_, [this] { ++disableCalls_; });
    EXPECT_EQ(disableCalls_, 0);
}

}  // namespace
