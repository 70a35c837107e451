// Interval recording in the running viewer, chosen as a user chooses it: with
// the Video Panel up, a right-click on the picture and "간격 녹화", "1초" in
// its menu with the keys. The panel's size estimate follows at once, its
// clock runs in real time while one picture a second is taken, and the file
// holds one frame per picture at the panel's 15 frames per second. The file
// is kept for a native decode with FFmpeg's own tools.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/program/video_panel_scenario.h"
#include "tests/recording/avi_checker.h"
#include "tests/recording/avi_summary.h"
#include "tests/recording/avifile_frames.h"
#include "tests/support/clock_text.h"

namespace zvp::harness {
namespace {

using test_support::ClockSeconds;

// The class of the system's popup menus.
const std::wstring kMenuClass = L"#32768";

bool SendInputs(std::vector<INPUT> inputs) {
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

// One key to whatever has the keyboard now: an open menu must not be brought
// behind its window first.
bool TypeKey(WORD key) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = key;
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    const bool sent = SendInputs({down, up});
    Pause(Duration{50});
    return sent;
}

std::filesystem::path KeptRecordings() {
    return WindowsPathFromBuildPath(ZVP_KEPT_RECORDINGS_DIR);
}

class IntervalRecording : public VideoPanelScenario {
protected:
    // Chooses the interval `place` items down the picture menu's "간격 녹화"
    // (0 "끄기", 1 "1초", ...) with the keys. Call through
    // ASSERT_NO_FATAL_FAILURE.
    void ChooseInterval(int place) {
        // The menu is offered on the picture once live video shows one.
        ASSERT_TRUE(ScreenWatch(ScreenRectOfClientArea(main_, kHalfPicture)).WaitForChange());
        POINT middle{(kHalfPicture.left + kHalfPicture.right) / 2,
                     (kHalfPicture.top + kHalfPicture.bottom) / 2};
        ::ClientToScreen(main_, &middle);
        // The Video Panel came up in front; a right-click on the main window
        // behind it would activate the window and lose the menu at once.
        ASSERT_TRUE(BringToFront(main_));
        ASSERT_TRUE(RightClickAt(middle));
        ASSERT_NE(WaitForWindowOf(viewer_.ProcessId(), {.className = kMenuClass}), nullptr)
            << DescribeWindows(viewer_.ProcessId());
        // Down to "간격 녹화", the seventh item, into it and down to the choice.
        std::vector<WORD> keys(7, VK_DOWN);
        keys.push_back(VK_RIGHT);
        keys.insert(keys.end(), static_cast<size_t>(place), VK_DOWN);
        for (WORD key : keys) {
            ASSERT_TRUE(TypeKey(key));
        }
        EXPECT_TRUE(WaitUntilPainted(viewer_.ProcessId()));
        Screenshot(L"interval-menu");
        ASSERT_TRUE(TypeKey(VK_RETURN));
        ASSERT_TRUE(WaitForNoWindowOf(viewer_.ProcessId(), {.className = kMenuClass}));
    }

    std::wstring PanelText(int id) const { return WindowText(Control(panel_, id)); }

    ScratchDirectory scratch_{L"zvp-interval-recording"};
};

TEST_F(IntervalRecording, SixSecondsAtOneSecondHoldAboutSixFramesAtTheFrameRate) {
    ASSERT_FALSE(scratch_.Path().empty());
    const std::filesystem::path file = scratch_.Path() / L"one-a-second.avi";
    ASSERT_NO_FATAL_FAILURE(OpenVideoPanel());
    EXPECT_EQ(PanelText(IDC_REC_ESTIMATE), L"예상 용량 : 780.00 Mbyte");
    ASSERT_NO_FATAL_FAILURE(ChooseInterval(1));
    // 3601 pictures over the hour of the default limit; the panel keeps its
    // layout and shows the interval nowhere else.
    EXPECT_TRUE(WaitFor([&] { return PanelText(IDC_REC_ESTIMATE) == L"예상 용량 : 52.01 Mbyte"; }))
        << PanelText(IDC_REC_ESTIMATE);
    EXPECT_TRUE(WaitUntilPainted(viewer_.ProcessId()));
    Screenshot(L"interval-chosen");

    ASSERT_NO_FATAL_FAILURE(StartRecording(file));
    // The clock is the time recorded, not the frames written divided by the
    // rate, which at one picture a second would stay under half a second.
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::optional<int> shown = ClockSeconds(PanelText(IDC_REC_CLOCK));
            return shown && *shown >= 5;
        },
        kRecordingTimeout))
        << "the clock shows " << PanelText(IDC_REC_CLOCK);
    Screenshot(L"recording");
    ASSERT_TRUE(Click(Control(panel_, IDC_REC_RECORD)));
    HWND saved = WaitForMessageBox(viewer_.ProcessId(), L"Capture Process", kRecordingTimeout);
    ASSERT_NE(saved, nullptr) << DescribeWindows(viewer_.ProcessId());
    ASSERT_TRUE(AnswerMessageBox(saved));
    ASSERT_TRUE(WaitForFile(file, 1024));

    // Five seconds and a part: the picture at the start and one a second.
    const recording::testing::AviSummary summary = recording::testing::ReadAviSummary(file);
    ASSERT_TRUE(summary.valid);
    EXPECT_GE(summary.totalFrames, 5u);
    EXPECT_LE(summary.totalFrames, 7u);
    EXPECT_EQ(summary.videoChunks, summary.totalFrames);
    EXPECT_EQ(summary.rate, 15u * summary.scale);
    EXPECT_EQ(summary.handler, "XVID");
    const recording::testing::AviCheck check = recording::testing::CheckAviFile(file);
    EXPECT_TRUE(check.Whole()) << check.fault;
    EXPECT_EQ(recording::testing::ReadWithAviFile(file).frames, long(summary.totalFrames));

    // Kept with the frames its index lists and its rate, for FFmpeg's tools.
    std::error_code error;
    std::filesystem::create_directories(KeptRecordings(), error);
    std::filesystem::copy_file(file, KeptRecordings() / file.filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
    std::ofstream(KeptRecordings() / L"one-a-second.frames") << check.indexedFrames << '\n';
    std::ofstream(KeptRecordings() / L"one-a-second.rate") << "15/1\n";
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
