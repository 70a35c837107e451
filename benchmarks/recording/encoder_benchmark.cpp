// Frames per second the AVI writer sustains for each compression on 640 x 512
// document pictures, single-threaded and with two encoder threads. Real time
// is 15 frames per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "recording/avi_file_writer.h"
#include "recording/compressor_collection.h"
#include "recording/file_sink.h"
#include "recording/video_format.h"
#include "tests/recording/test_picture.h"

namespace {

using namespace zvp::recording;

// Built once on first call and kept for the whole run, so every BM_WriteFrames case draws from the
// same 30 pictures and none of the generating is timed.
const std::vector<std::vector<std::uint8_t>>& Pictures() {
    static const std::vector<std::vector<std::uint8_t>> pictures = [] {
        std::vector<std::vector<std::uint8_t>> made;
        for (int n = 0; n < 30; ++n) {
            made.push_back(testing::MakeTestPicture(n, true));
        }
        return made;
    }();
    return pictures;
}

// range(0): 0 uncompressed, 1 XVID, 2 DIV3; range(1): encoder threads.
void BM_WriteFrames(benchmark::State& state) {
    AviStreamSettings settings;
    settings.frameRate = 15;
    settings.encoderThreads = static_cast<int>(state.range(1));
    // Codec 0 leaves the settings' default compressor in place; 1 picks XVID and any other
    // positive code picks DIV3.
    if (state.range(0) > 0) {
        CompressorCollection collection;
        std::int32_t index = -1;
        collection.Find(state.range(0) == 1 ? kXvidCompressorName : kDiv3CompressorName, &index);
        collection.Select(index);
        settings.compressor = collection.Selected();
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "zvp_encoder_benchmark.avi";
    std::unique_ptr<AviFileWriter> writer;
    if (MediaFailed(AviFileWriter::Open(FileSink::Create(file), settings, &writer))) {
        state.SkipWithError("cannot open the writer");
        return;
    }
    const auto& pictures = Pictures();
    std::int64_t frame = 0;
    for (auto _ : state) {
        // Frames cycle through the 30 pictures, so frame 31 reuses picture 1.
        const auto& picture = pictures[static_cast<std::size_t>(frame % 30)];
        // Frame n is stamped n × 666,666, which is one fifteenth of 10,000,000 rounded down, so 15
        // frames span 9,999,990.
        if (MediaFailed(writer->WriteFrame(picture.data(), frame * 666'666))) {
            state.SkipWithError("write failed");
            break;
        }
        ++frame;
    }
    // Finish runs before the size is read so that the file holds everything the writer puts out;
    // bytes/frame therefore also includes the container's own overhead, spread over the frames.
    writer->Finish();
    state.counters["bytes/frame"] =
        static_cast<double>(std::filesystem::file_size(file)) / static_cast<double>(frame);
    // Items per second then reads directly as frames per second, to compare against the real-time
    // 15.
    state.SetItemsProcessed(frame);
    std::filesystem::remove(file);
}
// Real time is measured because encoder threads work off the benchmark's thread, and that thread's
// CPU time would not include their work.
BENCHMARK(BM_WriteFrames)
    ->ArgNames({"codec", "threads"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 1})
    ->Args({2, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
