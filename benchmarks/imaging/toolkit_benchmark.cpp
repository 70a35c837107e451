// Speed of our toolkit's filters on a 640 x 512 picture (the size the
// filter modes run at) and of JPEG stills against libjpeg-turbo called
// directly with the same settings.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "imaging/image_processor.h"
#include "imaging/still_file.h"
#include "imaging/toolkit_bitmap.h"
#include "imaging/toolkit_filters.h"
#include "tests/imaging/synthetic_document.h"

namespace {

struct Still {
    zvp::PictureHeader header{};
    std::vector<uint8_t> bits;
};

Still DocumentStill(int width, int height) {
    Still still;
    still.header = {40, width, height, 1, 24, 0, static_cast<uint32_t>(width * height * 3),
                    0,  0,     0,      0};
    still.bits = zvp::testing::SyntheticDocumentBgr(width, height);
    return still;
}

template <typename Filter>
void RunFilter(benchmark::State& state, Filter filter) {
    const Still still = DocumentStill(640, 512);
    zvp::ToolkitBitmap bitmap;
    bitmap.CreateFromDib(still.header, still.bits.data());
    for (auto _ : state) {
        filter(bitmap);
        benchmark::DoNotOptimize(bitmap.Pixels());
    }
    state.SetItemsProcessed(state.iterations() * 640 * 512);
}

void BM_EdgeDetect(benchmark::State& state) {
    RunFilter(state, [](zvp::ToolkitBitmap& b) {
        zvp::EdgeDetect(b, zvp::kEdgeGainPercent, zvp::kEdgeThreshold);
    });
}
BENCHMARK(BM_EdgeDetect)->Unit(benchmark::kMicrosecond);

void BM_Emboss(benchmark::State& state) {
    RunFilter(state,
              [](zvp::ToolkitBitmap& b) { zvp::Emboss(b, zvp::kEmbossLight, zvp::kEmbossDepth); });
}
BENCHMARK(BM_Emboss)->Unit(benchmark::kMicrosecond);

void BM_Rotate(benchmark::State& state) {
    const int angle = static_cast<int>(state.range(0));
    RunFilter(state, [angle](zvp::ToolkitBitmap& b) { zvp::Rotate(b, angle); });
}
BENCHMARK(BM_Rotate)->Arg(3000)->Arg(-9000)->Unit(benchmark::kMicrosecond);

void BM_Sharpen(benchmark::State& state) {
    RunFilter(state, [](zvp::ToolkitBitmap& b) { zvp::Sharpen(b, 8); });
}
BENCHMARK(BM_Sharpen)->Unit(benchmark::kMicrosecond);

// The whole filter pass as the painters run it: copy in, filter, copy back.
void BM_ApplyToolkitFilter(benchmark::State& state) {
    const auto mode = static_cast<uint8_t>(state.range(0));
    Still still = DocumentStill(640, 512);
    const zvp::ImageProcessor processor;
    for (auto _ : state) {
        processor.ApplyToolkitFilter(still.bits.data(), still.header, 210, 8, mode);
        benchmark::DoNotOptimize(still.bits.data());
    }
}
BENCHMARK(BM_ApplyToolkitFilter)->ArgName("mode")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// Takes the file's bytes and keeps none, so the still's whole path is
// timed short of the disk.
class DiscardingFileOps : public zvp::FileOps {
public:
    class Sink : public Output {
    public:
        bool Write(const uint8_t* data, size_t size) override {
            benchmark::DoNotOptimize(data);
            return size > 0;
        }
        bool Close() override { return true; }
    };
    std::unique_ptr<Output> Create(const std::filesystem::path&) override {
        return std::make_unique<Sink>();
    }
    bool Replace(const std::filesystem::path&, const std::filesystem::path&) override {
        return true;
    }
    void Remove(const std::filesystem::path&) override {}
};

// The whole path of a JPEG still as the viewer saves it: the picture copied
// into the toolkit's record, compressed, and handed to the file writer.
void BM_JpegStillThroughProcessor(benchmark::State& state) {
    const Still still = DocumentStill(1280, 1024);
    const zvp::ImageProcessor processor;
    DiscardingFileOps discard;
    for (auto _ : state) {
        const int written = processor.WriteStillFile("still.jpg", still.header, still.bits.data(),
                                                     zvp::kStillFormatJpeg, discard);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_JpegStillThroughProcessor)->Unit(benchmark::kMillisecond);

void BM_JpegLibjpegTurboDirect(benchmark::State& state) {
    const Still still = DocumentStill(1280, 1024);
    tjhandle compressor = tjInitCompress();
    for (auto _ : state) {
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        tjCompress2(compressor, still.bits.data(), 1280, 1280 * 3, 1024, TJPF_BGR, &jpeg, &size,
                    TJSAMP_422, zvp::kJpegQualityOfFactor2, TJFLAG_BOTTOMUP);
        benchmark::DoNotOptimize(jpeg);
        tjFree(jpeg);
    }
    tjDestroy(compressor);
}
BENCHMARK(BM_JpegLibjpegTurboDirect)->Unit(benchmark::kMillisecond);

}  // namespace
