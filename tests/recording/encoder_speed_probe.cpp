// Measures how fast the convert object writes 640 x 512 camera pictures (with
// sensor grain) for each compression, as the program ships it: the writer
// thread, the frame conversion and the encoder, fed from the sample source the
// way the recorder feeds it. Prints frames per second and the multiple of
// real time at 15 frames per second. Not a test: speed is reported, never
// asserted. Usage: encoder_speed_probe [frames per compression, default 300]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "recording/compressor_collection.h"
#include "recording/convert_object.h"
#include "recording/media_type.h"
#include "recording/sample_source.h"
#include "recording/video_format.h"
#include "tests/recording/test_picture.h"

namespace {

using namespace zvp::recording;
namespace fs = std::filesystem;

// Used both as the format's frame rate and as the divisor for the multiple of real time.
constexpr int kRealTimeRate = 15;
// The pictures are made before timing and cycled with n % 30, so making them is not counted in the
// speed.
constexpr int kDistinctPictures = 30;

struct Compression {
    const char* label;
    // A null name leaves the convert object without a selected compressor.
    const char* compressorName;  // none: uncompressed
};

// ok stays false if any step fails; the other fields are then zero.
struct Measurement {
    bool ok = false;
    double framesPerSecond = 0;
    double bytesPerFrame = 0;
};

// The same media type Record builds in the recording tests, fixed at 15 frames per second.
MediaType RecordingType() {
    MediaType type;
    const VideoInfoHeader format = MakeRecordingFormat(kRealTimeRate);
    type.SetMajorType(kMediaTypeVideo);
    type.SetSubtype(kMediaSubtypeRgb24);
    type.SetFormatType(kFormatTypeVideoInfo);
    type.SetFormatData(sizeof format, &format);
    type.SetFixedSizeSamples(true);
    type.SetSampleSize(kRecordFrameBytes);
    return type;
}

// Delivers frames pictures as fast as the writer takes them, timed from the
// first buffer to the closed file.
Measurement Measure(const Compression& compression, int frames, const fs::path& file,
                    const std::vector<std::vector<std::uint8_t>>& pictures) {
    Measurement measurement;
    ConvertObject convert;
    if (compression.compressorName) {
        CompressorCollection* collection = nullptr;
        std::int32_t index = -1;
        if (MediaFailed(convert.GetVideoCompressors(&collection)) ||
            MediaFailed(collection->Find(compression.compressorName, &index)) ||
            MediaFailed(collection->Select(index))) {
            return measurement;
        }
    }
    auto source = std::make_shared<SampleSource>();
    if (MediaFailed(source->SetMediaType(RecordingType())) ||
        MediaFailed(convert.SetSourceObject(source)) || MediaFailed(convert.SetTargetFile(file)) ||
        MediaFailed(convert.StartConvert())) {
        return measurement;
    }
    // Frame n spans [n * period, (n + 1) * period). n is widened to 64 bits by the multiplication
    // with period.
    const std::int64_t period = MakeRecordingFormat(kRealTimeRate).avgTimePerFrame;
    // The clock starts before the first buffer request and stops after StopConvert. Flushing the
    // encoder and closing the file are therefore timed too.
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < frames; ++n) {
        SampleLease sample;
        if (MediaFailed(source->GetSampleBuffer(10'000, &sample))) {
            return measurement;
        }
        const std::int64_t from = n * period;
        const std::int64_t to = from + period;
        // Return values of the sample setters are not checked here; only buffer, delivery and stop
        // failures end the measurement.
        sample->SetTime(static_cast<std::int32_t>(from >> 32), static_cast<std::int32_t>(from),
                        static_cast<std::int32_t>(to >> 32), static_cast<std::int32_t>(to));
        sample->SetMediaTime(0, n, 0, n + 1);
        sample->SetSyncPoint(true);
        sample->SetData(kRecordFrameBytes,
                        pictures[static_cast<std::size_t>(n % kDistinctPictures)].data());
        if (MediaFailed(source->DeliverSample(10'000, sample))) {
            return measurement;
        }
    }
    // End of stream gets a longer wait than single samples, since the writer may still be encoding
    // queued frames.
    if (MediaFailed(source->DeliverEndOfStream(60'000)) || MediaFailed(convert.StopConvert())) {
        return measurement;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    measurement.ok = true;
    measurement.framesPerSecond = frames / elapsed.count();
    // Whole file size over frames, so headers and index are included in the figure.
    measurement.bytesPerFrame = static_cast<double>(fs::file_size(file)) / frames;
    return measurement;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, which leads to the usage message and exit code
    // 2.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    if (frames <= 0) {
        std::fprintf(stderr, "usage: encoder_speed_probe [frames per compression]\n");
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int n = 0; n < kDistinctPictures; ++n) {
        pictures.push_back(testing::MakeTestPicture(n, true));
    }
    // One temporary file is reused by every compression and removed after each. A failed removal
    // is ignored.
    const fs::path file = fs::temp_directory_path() / "zvp_encoder_speed_probe.avi";
    const Compression compressions[] = {
        {"XVID", kXvidCompressorName}, {"DIV3", kDiv3CompressorName}, {"uncompressed", nullptr}};
    std::printf("%-13s %7s %9s %10s %12s\n", "compression", "frames", "per s", "real time",
                "bytes/frame");
    int failures = 0;
    for (const Compression& compression : compressions) {
        const Measurement measured = Measure(compression, frames, file, pictures);
        std::error_code ignored;
        // Removed before checking the result, so a failed recording leaves no file behind either.
        fs::remove(file, ignored);
        if (!measured.ok) {
            std::printf("%-13s failed to record\n", compression.label);
            ++failures;
            continue;
        }
        std::printf("%-13s %7d %9.1f %9.1fx %12.0f\n", compression.label, frames,
                    measured.framesPerSecond, measured.framesPerSecond / kRealTimeRate,
                    measured.bytesPerFrame);
        // Each line appears as soon as its compression is measured, not only at exit.
        std::fflush(stdout);
    }
    // Exit code 1 if any compression failed to record.
    return failures == 0 ? 0 : 1;
}
