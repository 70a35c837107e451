// The running viewer recording onto a volume that fills up (a 120 KB tmpfs
// mounted for the test): the recording ends with "Error (AVI00024)", a Stop
// pressed while that message is up says nothing of a saved file, and the file
// is whole with every frame that fitted, by the structure checker and by
// Windows' own AVI reader. The file is kept for a native check with FFmpeg.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/program/video_panel_scenario.h"
#include "tests/recording/avi_checker.h"
#include "tests/recording/avifile_frames.h"

namespace zvp::harness {
namespace {

class FullVolume : public VideoPanelScenario {
protected:
    std::filesystem::path volume_ = WindowsPathFromBuildPath(ZVP_SMALL_VOLUME_DIR);
};

TEST_F(FullVolume, TheRecordingEndsWithItsMessageAndAWholeFile) {
    std::ifstream statusFile(std::filesystem::path(volume_).concat(L".status"));
    const std::string status((std::istreambuf_iterator<char>(statusFile)),
                             std::istreambuf_iterator<char>());
    if (status.rfind("mounted", 0) != 0) {
        GTEST_SKIP() << (status.empty() ? "the small volume was not prepared" : status);
    }
    const std::filesystem::path file = volume_ / L"full.avi";
    ASSERT_NO_FATAL_FAILURE(OpenVideoPanel());
    ASSERT_NO_FATAL_FAILURE(ChooseRecordingFile(file));

    HWND full = nullptr;
    WaitAnsweringVolumeNote([&] {
        full = FindWindowOf(viewer_.ProcessId(), {.title = L"Error (AVI00024)"});
        return full != nullptr;
    });
    ASSERT_NE(full, nullptr) << DescribeWindows(viewer_.ProcessId());
    Screenshot(L"volume-full");
    // Stop while the message is up: the stop waits for it to be read.
    ASSERT_TRUE(PostCommand(panel_, IDC_REC_RECORD));
    Sleep(500);
    ASSERT_TRUE(AnswerMessageBox(full));
    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_CTRL), true, kRecordingTimeout));
    Sleep(1000);
    HWND saved = FindAnyMessageBox(viewer_.ProcessId());
    EXPECT_EQ(saved, nullptr) << "\"" << WindowText(saved) << "\": " << MessageBoxText(saved);
    if (saved != nullptr) {
        AnswerMessageBox(saved);
    }

    const recording::testing::AviCheck check = recording::testing::CheckAviFile(file);
    EXPECT_TRUE(check.Whole()) << check.fault;
    EXPECT_GE(check.indexedFrames, 1u);
    EXPECT_EQ(check.trailingBytes, 0u);
    const recording::testing::AviFileReading reading = recording::testing::ReadWithAviFile(file);
    EXPECT_EQ(reading.hresult, 0);
    EXPECT_EQ(reading.frames, long(check.indexedFrames));
    const std::filesystem::path kept = WindowsPathFromBuildPath(ZVP_KEPT_RECORDINGS_DIR);
    std::error_code error;
    std::filesystem::create_directories(kept, error);
    std::filesystem::copy_file(file, kept / L"full-volume.avi",
                               std::filesystem::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
    std::ofstream(kept / L"full-volume.frames") << check.indexedFrames << '\n';
    std::filesystem::remove(file, error);
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
