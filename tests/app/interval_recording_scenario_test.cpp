// An interval recording in the whole program, in-process on the virtual
// camera: the interval chosen with the Video Panel open (its estimate follows),
// Record, the Save As dialog answered, the panel's clock running in real time
// while pictures are taken one a second, and Stop. The file holds one frame
// per second recorded at the panel's frame rate; it is kept for a native
// decode with FFmpeg's own tools.
//
// The program's process-wide objects are used, so the case needs a process
// of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/picture_actions.h"
#include "tests/app/in_process_viewer.h"
#include "tests/recording/avi_checker.h"
#include "tests/recording/avi_summary.h"
#include "tests/recording/avifile_frames.h"
#include "tests/support/clock_text.h"
#include "tools/harness/common_dialogs.h"
#include "tools/harness/program_under_test.h"
#include "tools/harness/screenshot.h"
#include "tools/harness/windows.h"
#include "ui/message_box.h"

namespace {

namespace fs = std::filesystem;
using test_support::ClockSeconds;

constexpr DWORD kRecordingTimeoutMs = 30000;

std::wstring ControlText(HWND window, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(window, id, text, 256);
    return text;
}

fs::path BuildFolder(const char* buildPath) {
    return zvp::harness::WindowsPathFromBuildPath(buildPath);
}

void SaveScreenshot(const wchar_t* name) {
    const fs::path folder = BuildFolder(ZVP_SCREENSHOT_DIR);
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    EXPECT_TRUE(zvp::harness::SaveDesktopScreenshot(folder / name)) << "screenshot " << name;
}

TEST(IntervalRecordingScenario, SixSecondsAtOneSecondHoldAboutSixFramesAtTheFrameRate) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    zvp::ui::ScopedMessageCapture messages;
    const fs::path folder = fs::temp_directory_path() / "zvp-interval-scenario";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const fs::path file = folder / "one-a-second.avi";
    ViewerApp& app = TheApp();
    std::uint32_t framesAtStop = 0;

    ASSERT_TRUE(in_process::RunMainWindow([&](HWND main) {
        in_process::ClickOn(main, IDC_MAIN_AVI);
        HWND panel = app.recordWindow;
        ASSERT_TRUE(in_process::WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }));
        EXPECT_EQ(ControlText(panel, IDC_REC_ESTIMATE), L"예상 용량 : 780.00 Mbyte");
        ChooseRecordInterval(app, 1);
        // 3601 pictures over the hour of the default limit.
        EXPECT_EQ(ControlText(panel, IDC_REC_ESTIMATE), L"예상 용량 : 52.01 Mbyte");
        EXPECT_TRUE(zvp::harness::WaitUntilPainted(GetCurrentProcessId()));
        SaveScreenshot(L"IntervalRecording-panel.bmp");

        in_process::ClickOn(panel, IDC_REC_RECORD);
        HWND save =
            zvp::harness::WaitForDialog(GetCurrentProcessId(), zvp::harness::kSaveDialogTitle,
                                        zvp::harness::Duration(kRecordingTimeoutMs));
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(zvp::harness::AnswerSaveDialog(save, file.wstring()));
        ASSERT_TRUE(
            in_process::WaitUntil([&] { return app.recordingOn != 0; }, kRecordingTimeoutMs));
        // The clock is the time recorded, not the frames written divided by
        // the rate (at one picture a second and 15 frames per second it
        // would show less than half a second).
        ASSERT_TRUE(in_process::WaitUntil(
            [&] {
                const std::optional<int> shown = ClockSeconds(ControlText(panel, IDC_REC_CLOCK));
                return shown && *shown >= 5;
            },
            kRecordingTimeoutMs))
            << "the clock shows " << ControlText(panel, IDC_REC_CLOCK);
        SaveScreenshot(L"IntervalRecording-recording.bmp");
        framesAtStop = app.framesDelivered;
        in_process::ClickOn(panel, IDC_REC_RECORD);
        EXPECT_EQ(app.recordingOn, 0u);
    }));

    EXPECT_EQ(messages.Captions(), std::vector<std::wstring>{L"Capture Process"});
    // Five seconds and a part: the picture at the start and one a second.
    EXPECT_GE(framesAtStop, 5u);
    EXPECT_LE(framesAtStop, 7u);
    const zvp::recording::testing::AviSummary summary =
        zvp::recording::testing::ReadAviSummary(file);
    ASSERT_TRUE(summary.valid);
    EXPECT_GE(summary.totalFrames, 5u);
    EXPECT_LE(summary.totalFrames, 7u);
    EXPECT_EQ(summary.totalFrames, app.framesDelivered.load());
    EXPECT_EQ(summary.rate, 15u * summary.scale);
    EXPECT_EQ(summary.handler, "XVID");
    const zvp::recording::testing::AviCheck check = zvp::recording::testing::CheckAviFile(file);
    EXPECT_TRUE(check.Whole()) << check.fault;
    EXPECT_EQ(zvp::recording::testing::ReadWithAviFile(file).frames, long(summary.totalFrames));

    // Kept with the frames its index lists and its rate, for FFmpeg's tools.
    const fs::path kept = BuildFolder(ZVP_KEPT_RECORDINGS_DIR);
    fs::create_directories(kept, ignored);
    fs::copy_file(file, kept / file.filename(), fs::copy_options::overwrite_existing);
    std::ofstream(kept / "one-a-second.frames") << check.indexedFrames << '\n';
    std::ofstream(kept / "one-a-second.rate") << "15/1\n";
    fs::remove_all(folder, ignored);
}

}  // namespace
