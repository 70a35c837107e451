// Recording in the running viewer: the Video Panel's Record and Stop writing
// an MPEG-4 AVI file, "Ctrl" locked while recording, "Exit" during a
// recording closing the file properly, and F2 leaving a recording alone.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "tests/program/video_panel_scenario.h"
#include "tests/recording/avi_summary.h"
#include "tests/support/clock_text.h"

namespace zvp::harness {
namespace {

using test_support::ClockSeconds;

std::vector<char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t LittleEndian32(const std::vector<char>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

size_t Find(const std::vector<char>& bytes, std::string_view what, size_t from = 0) {
    const auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                                what.begin(), what.end());
    return it == bytes.end() ? std::string_view::npos : static_cast<size_t>(it - bytes.begin());
}

// A finished AVI of MPEG-4 video: the RIFF header, a video stream header with
// the XVID handler, frames, and the index written when the file is closed
// (a recording cut off leaves no index and a RIFF size that does not match).
void ExpectClosedXvidAvi(const std::filesystem::path& path) {
    const std::vector<char> bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 16u * 1024) << "a few seconds of video are more than this";
    EXPECT_EQ(std::string_view(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string_view(bytes.data() + 8, 8), "AVI LIST");
    const size_t streamHeader = Find(bytes, "strh");
    ASSERT_NE(streamHeader, std::string_view::npos);
    ASSERT_LT(streamHeader + 16, bytes.size());
    EXPECT_EQ(std::string_view(bytes.data() + streamHeader + 8, 8), "vidsXVID");
    const size_t movie = Find(bytes, "movi");
    ASSERT_NE(movie, std::string_view::npos);
    EXPECT_NE(Find(bytes, "00dc", movie), std::string_view::npos) << "no video frame";
    EXPECT_NE(Find(bytes, "idx1", movie), std::string_view::npos) << "the file was not closed";
    EXPECT_EQ(LittleEndian32(bytes, 4) + 8u, bytes.size());
    // The headers were finished with the frames actually written: 640 x 512
    // at the default 15 frames per second, one chunk per counted frame.
    const recording::testing::AviSummary summary = recording::testing::ReadAviSummary(path);
    ASSERT_TRUE(summary.valid);
    EXPECT_EQ(summary.handler, "XVID");
    EXPECT_EQ(summary.width, 640u);
    EXPECT_EQ(summary.height, 512);
    EXPECT_EQ(summary.rate, 15u * summary.scale);
    EXPECT_GT(summary.totalFrames, 0u);
    EXPECT_EQ(summary.videoChunks, summary.totalFrames);
}

// The recording's frames keep step with the time it ran: the recorder
// repeats the newest picture when live video is slower than the frame rate,
// so a recording whose clock reached `seconds` holds at least that many
// seconds' worth of frames, less one second for the last tick before Stop.
void ExpectFramesFor(const std::filesystem::path& path, int seconds) {
    const recording::testing::AviSummary summary = recording::testing::ReadAviSummary(path);
    EXPECT_GE(summary.totalFrames, 15u * static_cast<unsigned>(seconds - 1));
}

class Recording : public VideoPanelScenario {
protected:
    // Starts the viewer and brings up the Video Panel with "Avi".
    void OpenVideoPanel() {
        ASSERT_NO_FATAL_FAILURE(VideoPanelScenario::OpenVideoPanel());
        // "Ctrl" brings the control panel back while the Video Panel is up.
        ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_CTRL), true));
    }

    // Waits until the panel's clock shows at least `seconds`. The clock is
    // read once a second by a window timer, so a busy moment can make it skip
    // a value: it is never waited for to show one exact time.
    bool WaitForClock(int seconds) {
        HWND clock = Control(panel_, IDC_REC_CLOCK);
        return WaitFor(
            [&] {
                const std::optional<int> shown = ClockSeconds(WindowText(clock));
                return shown && *shown >= seconds;
            },
            kRecordingTimeout);
    }

    // Record with the default compression (MPEG-4, XVID) into `file`, until
    // the panel's clock shows `seconds`.
    void RecordUntil(const std::filesystem::path& file, int seconds) {
        ASSERT_NO_FATAL_FAILURE(StartRecording(file));
        HWND ctrl = MainControl(IDC_MAIN_CTRL);
        ASSERT_TRUE(WaitForClock(seconds))
            << "the clock shows " << WindowText(Control(panel_, IDC_REC_CLOCK));
        EXPECT_FALSE(IsEnabled(ctrl)) << "\"Ctrl\" came back during the recording";
    }

    // Stop, and the program's word that the file is saved.
    void StopRecording() {
        ASSERT_TRUE(Click(Control(panel_, IDC_REC_RECORD)));
        HWND saved = WaitForMessageBox(viewer_.ProcessId(), L"Capture Process", kRecordingTimeout);
        ASSERT_NE(saved, nullptr) << DescribeWindows(viewer_.ProcessId());
        EXPECT_EQ(MessageBoxText(saved), L"저장이 완료되었습니다.  ");
        ASSERT_TRUE(AnswerMessageBox(saved));
        EXPECT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_CTRL), true));
        EXPECT_EQ(WindowText(Control(panel_, IDC_REC_CLOCK)), L"00:00:00");
    }

    ScratchDirectory scratch_{L"zvp-recording"};
};

TEST_F(Recording, RecordThenStopWritesAnXvidAviAndUnlocksCtrl) {
    ASSERT_FALSE(scratch_.Path().empty());
    const std::filesystem::path file = scratch_.Path() / L"scenario.avi";
    OpenVideoPanel();
    RecordUntil(file, 3);
    Screenshot(L"recording");
    StopRecording();
    ASSERT_TRUE(WaitForFile(file, 4096));
    ExpectClosedXvidAvi(file);
    ExpectFramesFor(file, 3);
    EndThroughExit();
}

TEST_F(Recording, ExitDuringARecordingStopsItAndKeepsTheFile) {
    ASSERT_FALSE(scratch_.Path().empty());
    const std::filesystem::path file = scratch_.Path() / L"cut-short.avi";
    OpenVideoPanel();
    RecordUntil(file, 2);
    EndThroughExit(kRecordingTimeout);
    ASSERT_TRUE(WaitForFile(file, 4096));
    ExpectClosedXvidAvi(file);
    ExpectFramesFor(file, 2);
}

// F2 is Quick Save, but not while recording: the key is swallowed, no picture
// is written and live video (and with it the recording) goes on. Once the
// recording has ended and the control panel is back, the same key saves, so
// the key did reach the program the first time.
TEST_F(Recording, F2WhileRecordingSavesNothingAndTheRecordingGoesOn) {
    ASSERT_FALSE(scratch_.Path().empty());
    ScratchDirectory quickFolder{L"zvp-recording-quick"};
    ASSERT_FALSE(quickFolder.Path().empty());
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", quickFolder.Path().wstring()));
    const std::filesystem::path file = scratch_.Path() / L"with-f2.avi";
    OpenVideoPanel();
    RecordUntil(file, 1);

    ASSERT_TRUE(PressKeys(main_, {VK_F2}));
    // A Quick Save would stop live video for the save; the recording runs on
    // through it and past it.
    const int pressedAt = ClockSeconds(WindowText(Control(panel_, IDC_REC_CLOCK))).value_or(1);
    ASSERT_TRUE(WaitForClock(pressedAt + 2))
        << "the clock shows " << WindowText(Control(panel_, IDC_REC_CLOCK));
    EXPECT_FALSE(IsEnabled(MainControl(IDC_MAIN_CTRL))) << "the recording ended after F2";
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr)
        << "F2 during the recording brought up \""
        << WindowText(FindAnyMessageBox(viewer_.ProcessId())) << "\"";
    StopRecording();
    EXPECT_TRUE(FilesIn(quickFolder.Path(), L".jpg").empty())
        << "F2 saved a picture while recording";
    ASSERT_TRUE(WaitForFile(file, 4096));
    ExpectClosedXvidAvi(file);
    ExpectFramesFor(file, pressedAt + 2);

    // The control panel back in place of the Video Panel: F2 saves again.
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_CTRL)));
    ASSERT_TRUE(WaitForShown(panel_, false));
    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true));
    ASSERT_TRUE(PressKeys(main_, {VK_F2}));
    EXPECT_TRUE(WaitFor([&] { return FilesIn(quickFolder.Path(), L".jpg").size() == 1; },
                        kRecordingTimeout))
        << "F2 did not save once the recording was over";
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
