// What the writer's own work costs against what encoding costs, per second of
// video at 15 frames per second: placing the frames in the gap (their headers
// and the JUNK after them), the checkpoint (the new index entries and the
// header block) and, now and then, moving the index to grow the gap, whose
// cost grows with the frames recorded. It is measured at 1, 10 and 60 minutes
// into a high-quality recording (about 15 KB a frame). Frame bytes are not
// written there (the file is sparse); everything else goes to a real file.
// The encoding side is one second of XVID frames through the writer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "recording/avi_container_writer.h"
#include "recording/avi_file_writer.h"
#include "recording/compressor_collection.h"
#include "recording/file_sink.h"
#include "tests/recording/test_picture.h"

namespace {

using namespace zvp::recording;

constexpr std::uint32_t kRate = 15;
constexpr std::uint32_t kFrameBytes = 15'000;

constexpr std::uint8_t kFrameByte = 7;

// Passes everything but the frames' bytes to the file.
class IndexOnlySink final : public AviSink {
public:
    explicit IndexOnlySink(std::unique_ptr<FileSink> file) : file_(std::move(file)) {}
    bool WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override {
        // A frame's bytes with the JUNK header of the gap after them.
        if (size == kFrameBytes + 8 && data[0] == kFrameByte) {
            return true;
        }
        return file_->WriteAt(offset, data, size);
    }
    bool Truncate(std::uint64_t size) override { return file_->Truncate(size); }

private:
    std::unique_ptr<FileSink> file_;
};

AviVideoStream XvidStream() {
    AviVideoStream stream;
    stream.width = 640;
    stream.height = 512;
    stream.compression = 0x44495658;
    stream.handler = 0x44495658;
    stream.frameRate = kRate;
    return stream;
}

// range(0): minutes already recorded. One iteration: a second of frames
// placed in the file and the checkpoint after them.
void BM_CheckpointAfterMinutes(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zvp_checkpoint_benchmark.avi";
    IndexOnlySink sink(FileSink::Create(path));
    // A frame rate past the test's frames keeps the writer from checkpointing
    // by itself; the stream header's rate does not matter here.
    AviVideoStream stream = XvidStream();
    stream.frameRate = ~0u;
    AviContainerWriter writer(sink, stream);
    const std::vector<std::uint8_t> frame(kFrameBytes, kFrameByte);
    if (!writer.Start()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    const std::int64_t frames = state.range(0) * 60 * kRate;
    for (std::int64_t n = 0; n < frames; ++n) {
        writer.AddFrame(frame.data(), kFrameBytes, n % 150 == 0);
    }
    writer.Checkpoint();
    for (auto _ : state) {
        for (std::uint32_t n = 0; n < kRate; ++n) {
            writer.AddFrame(frame.data(), kFrameBytes, false);
        }
        if (!writer.Checkpoint()) {
            state.SkipWithError("checkpoint failed");
            break;
        }
    }
    writer.Finish();
    std::filesystem::remove(path);
}
// A fixed number of seconds keeps the recording near its starting length.
BENCHMARK(BM_CheckpointAfterMinutes)
    ->ArgName("minutes")
    ->Iterations(120)
    ->Arg(1)
    ->Arg(10)
    ->Arg(60)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One second of video: 15 pictures encoded as XVID and stored, with the
// checkpoint the writer makes after them.
void BM_EncodeOneSecondXvid(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (std::uint32_t n = 0; n < kRate; ++n) {
        pictures.push_back(testing::MakeTestPicture(int(n), true));
    }
    AviStreamSettings settings;
    settings.frameRate = kRate;
    CompressorCollection collection;
    std::int32_t index = -1;
    collection.Find(kXvidCompressorName, &index);
    collection.Select(index);
    settings.compressor = collection.Selected();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zvp_checkpoint_encode.avi";
    std::unique_ptr<AviFileWriter> writer;
    if (MediaFailed(AviFileWriter::Open(FileSink::Create(path), settings, &writer))) {
        state.SkipWithError("cannot open the writer");
        return;
    }
    std::int64_t frame = 0;
    for (auto _ : state) {
        for (const auto& picture : pictures) {
            writer->WriteFrame(picture.data(), frame * 666'666);
            ++frame;
        }
    }
    writer->Finish();
    std::filesystem::remove(path);
}
BENCHMARK(BM_EncodeOneSecondXvid)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
