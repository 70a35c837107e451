// Recording in the running viewer: the Video Panel's Record and Stop writing
// an MPEG-4 AVI file, "Ctrl" locked while recording, and "Exit" during a
// recording closing the file properly.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

// The encoder, the file and Wine's start-up make a recording slower to get
// going than a button press.
constexpr Duration kRecordingTimeout{30000};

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
}

class Recording : public ViewerScenario {
protected:
    // Starts the viewer and brings up the Video Panel with "Avi".
    void OpenVideoPanel() {
        StartViewer({.virtualCamera = L"usb2"});
        WaitForMainWindow();
        ASSERT_TRUE(Click(MainControl(IDC_MAIN_AVI)));
        WaitFor(
            [&] {
                panel_ = FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_REC_ESTIMATE});
                return panel_ != nullptr && IsShown(panel_);
            },
            kStartTimeout);
        ASSERT_NE(panel_, nullptr) << DescribeWindows(viewer_.ProcessId());
        ASSERT_TRUE(IsShown(panel_));
        // "Ctrl" brings the control panel back while the Video Panel is up.
        ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_CTRL), true));
    }

    // Record with the default compression (MPEG-4, XVID) into `file`, until
    // the panel's clock shows `until`.
    void RecordUntil(const std::filesystem::path& file, const std::wstring& until) {
        ASSERT_TRUE(Click(Control(panel_, IDC_REC_RECORD)));
        HWND dialog = WaitForDialog(viewer_.ProcessId(), kSaveDialogTitle, kRecordingTimeout);
        ASSERT_NE(dialog, nullptr) << DescribeWindows(viewer_.ProcessId());
        ASSERT_TRUE(AnswerSaveDialog(dialog, file.wstring()));
        // The volume may not be NTFS; the program says so and records anyway.
        HWND ctrl = MainControl(IDC_MAIN_CTRL);
        EXPECT_TRUE(WaitFor(
            [&] {
                if (HWND box = FindAnyMessageBox(viewer_.ProcessId());
                    box != nullptr && WindowText(box) == L"Infomation") {
                    AnswerMessageBox(box);
                }
                return !IsEnabled(ctrl);
            },
            kRecordingTimeout))
            << "\"Ctrl\" stayed enabled after the recording started";
        ASSERT_TRUE(WaitForText(Control(panel_, IDC_REC_CLOCK), until, kRecordingTimeout))
            << "the clock shows " << WindowText(Control(panel_, IDC_REC_CLOCK));
        EXPECT_FALSE(IsEnabled(ctrl)) << "\"Ctrl\" came back during the recording";
    }

    ScratchDirectory scratch_{L"zvp-recording"};
    HWND panel_ = nullptr;
};

// Disabled until a hang after Stop under Wine is found: the recording runs
// and the clock reaches 00:00:03 with "Ctrl" locked, then the run never ends.
TEST_F(Recording, DISABLED_RecordThenStopWritesAnXvidAviAndUnlocksCtrl) {
    ASSERT_FALSE(scratch_.Path().empty());
    const std::filesystem::path file = scratch_.Path() / L"scenario.avi";
    OpenVideoPanel();
    RecordUntil(file, L"00:00:03");
    Screenshot(L"recording");
    ASSERT_TRUE(Click(Control(panel_, IDC_REC_RECORD)));  // Stop
    HWND saved = WaitForMessageBox(viewer_.ProcessId(), L"Capture Process", kRecordingTimeout);
    ASSERT_NE(saved, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_EQ(MessageBoxText(saved), L"저장이 완료되었습니다.  ");
    ASSERT_TRUE(AnswerMessageBox(saved));
    EXPECT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_CTRL), true));
    EXPECT_EQ(WindowText(Control(panel_, IDC_REC_CLOCK)), L"00:00:00");
    ASSERT_TRUE(WaitForFile(file, 4096));
    ExpectClosedXvidAvi(file);
    EndThroughExit();
}

TEST_F(Recording, DISABLED_ExitDuringARecordingStopsItAndKeepsTheFile) {
    ASSERT_FALSE(scratch_.Path().empty());
    const std::filesystem::path file = scratch_.Path() / L"cut-short.avi";
    OpenVideoPanel();
    RecordUntil(file, L"00:00:02");
    EndThroughExit(kRecordingTimeout);
    ASSERT_TRUE(WaitForFile(file, 4096));
    ExpectClosedXvidAvi(file);
}

}  // namespace
}  // namespace zvp::harness
