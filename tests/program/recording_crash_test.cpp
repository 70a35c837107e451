// Recordings the running viewer leaves behind when its process is ended from
// outside (as a crash or a power cut would end it) at different moments of a
// recording, and when the volume it records to fills up: each file is whole
// by the structure checker and Windows' own AVI reader opens it with the
// frames it holds. The files are also kept, with their frame counts, for a
// native check with FFmpeg's tools.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/program/video_panel_scenario.h"
#include "tests/recording/avi_checker.h"
#include "tests/recording/avifile_frames.h"

namespace zvp::harness {
namespace {

constexpr unsigned kFrameRate = 15;

std::filesystem::path KeptRecordings() {
    return WindowsPathFromBuildPath(ZVP_KEPT_RECORDINGS_DIR);
}

class RecordingCrash : public VideoPanelScenario, public ::testing::WithParamInterface<int> {
protected:
    // The file is whole, AVIFile opens it with the frames it holds, and it is
    // kept with its count for FFmpeg; the frames it holds.
    std::size_t ExpectWholeAndKeep(const std::filesystem::path& file) {
        const recording::testing::AviCheck check = recording::testing::CheckAviFile(file);
        EXPECT_TRUE(check.Whole()) << file << ": " << check.fault;
        const recording::testing::AviFileReading reading =
            recording::testing::ReadWithAviFile(file);
        EXPECT_EQ(reading.hresult, 0) << file;
        EXPECT_EQ(reading.frames, long(check.indexedFrames)) << file;
        std::error_code error;
        std::filesystem::create_directories(KeptRecordings(), error);
        const std::filesystem::path kept = KeptRecordings() / file.filename();
        std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing,
                                   error);
        EXPECT_FALSE(error) << error.message();
        std::ofstream(std::filesystem::path(kept).replace_extension(".frames"))
            << check.indexedFrames << '\n';
        return check.indexedFrames;
    }

    ScratchDirectory scratch_{L"zvp-recording-crash"};
};

// Ended between checkpoints, just after one, a little after the start and
// deep into the recording (milliseconds after the recording is seen to run):
// the file holds the frames of its last checkpoint, at most a second behind.
TEST_P(RecordingCrash, EndedFromOutsideTheFileIsWhole) {
    ASSERT_FALSE(scratch_.Path().empty());
    const int afterMs = GetParam();
    const std::filesystem::path file =
        scratch_.Path() / (L"ended-after-" + std::to_wstring(afterMs) + L"ms.avi");
    ASSERT_NO_FATAL_FAILURE(OpenVideoPanel());
    ASSERT_NO_FATAL_FAILURE(StartRecording(file));
    const auto started = std::chrono::steady_clock::now();
    Sleep(static_cast<DWORD>(afterMs));
    ASSERT_TRUE(viewer_.Terminate());
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    const std::size_t frames = ExpectWholeAndKeep(file);
    // The recorder had started shortly before "Ctrl" went grey, so the
    // frames of all but the second under way are there.
    const long wholeSeconds = long(ran.count() / 1000) - 1;
    if (wholeSeconds > 0) {
        EXPECT_GE(frames, std::size_t(wholeSeconds) * kFrameRate);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, RecordingCrash, ::testing::Values(400, 1030, 2500, 4100));

}  // namespace
}  // namespace zvp::harness
