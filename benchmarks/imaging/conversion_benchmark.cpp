// Speed of the frame conversion and of every image-processing mode, side by
// side with the yardsticks they are judged against: the plain scalar row
// kernels, libyuv's fastest route to 24-bit pixels, libswscale, and a memory
// floor that only moves the bytes a conversion must read and write. A
// full-resolution frame arrives at most every 66 ms at USB 2.0.
#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstring>
#include <vector>

#include "imaging/dip_convert.h"
#include "imaging/frame_convert.h"
#include "imaging/yuv_rows.h"
#include "tests/imaging/synthetic_document.h"

namespace {

void SetPixelCounters(benchmark::State& state, int width, int height) {
    state.SetItemsProcessed(state.iterations() * int64_t{width} * height);
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 2);
}

using zvp::testing::DocumentFrame;
using zvp::testing::MakeDocumentFrame;

void BM_YuvToBgr(benchmark::State& state) {
    DocumentFrame frame = MakeDocumentFrame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zvp::YuvToBgr(frame.picture.data(), frame.camera.data(), frame.camera.size(),
                      zvp::RowOrder::kBottomUp);
        benchmark::DoNotOptimize(frame.picture.data());
    }
    SetPixelCounters(state, frame.width, frame.height);
}
BENCHMARK(BM_YuvToBgr)->Arg(1280)->Arg(640)->Arg(320)->Unit(benchmark::kMicrosecond);

// The same conversion through the plain C++ row kernels: the scalar
// reference that the SIMD twins are measured against.
void BM_YuvToBgrScalarReference(benchmark::State& state) {
    DocumentFrame frame = MakeDocumentFrame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zvp::ConvertInOrder(frame.picture.data(), frame.camera.data(), frame.camera.size(),
                            zvp::RowOrder::kBottomUp, 0, zvp::ScalarYuvKernels().colour);
        benchmark::DoNotOptimize(frame.picture.data());
    }
    SetPixelCounters(state, frame.width, frame.height);
}
BENCHMARK(BM_YuvToBgrScalarReference)->Arg(1280)->Unit(benchmark::kMicrosecond);

// libyuv's fastest way to 24-bit B, G, R bytes from packed 4:2:2. Its UYVY
// has the camera's layout (chroma, luminance, chroma, luminance; only which
// chroma comes first differs, which costs nothing), so the work is the same.
// Row by row into a one-row ARGB buffer that stays in the cache, bottom-up.
void BM_LibyuvUyvyToRgb24(benchmark::State& state) {
    DocumentFrame frame = MakeDocumentFrame(static_cast<int>(state.range(0)));
    const int width = frame.width;
    std::vector<uint8_t> argbRow(static_cast<size_t>(width) * 4);
    for (auto _ : state) {
        for (int row = 0; row < frame.height; ++row) {
            const uint8_t* in =
                frame.camera.data() + static_cast<size_t>(frame.height - 1 - row) * width * 2;
            uint8_t* out = frame.picture.data() + static_cast<size_t>(row) * width * 3;
            libyuv::UYVYToARGB(in, width * 2, argbRow.data(), width * 4, width, 1);
            libyuv::ARGBToRGB24(argbRow.data(), width * 4, out, width * 3, width, 1);
        }
        benchmark::DoNotOptimize(frame.picture.data());
    }
    SetPixelCounters(state, frame.width, frame.height);
}
BENCHMARK(BM_LibyuvUyvyToRgb24)->Arg(1280)->Unit(benchmark::kMicrosecond);

// The floor no conversion can beat: one pass that reads the frame's bytes
// (2,621,440 at full resolution) and writes the picture's (3,932,160), each
// row copied whole and then its first half again, bottom-up like the rest.
void BM_MemoryFloorExpandingCopy(benchmark::State& state) {
    DocumentFrame frame = MakeDocumentFrame(static_cast<int>(state.range(0)));
    const size_t inRow = static_cast<size_t>(frame.width) * 2;
    const size_t outRow = static_cast<size_t>(frame.width) * 3;
    for (auto _ : state) {
        for (int row = 0; row < frame.height; ++row) {
            const uint8_t* in =
                frame.camera.data() + inRow * static_cast<size_t>(frame.height - 1 - row);
            uint8_t* out = frame.picture.data() + outRow * static_cast<size_t>(row);
            std::memcpy(out, in, inRow);
            std::memcpy(out + inRow, in, outRow - inRow);
        }
        benchmark::DoNotOptimize(frame.picture.data());
    }
    SetPixelCounters(state, frame.width, frame.height);
}
BENCHMARK(BM_MemoryFloorExpandingCopy)->Arg(1280)->Unit(benchmark::kMicrosecond);

void BM_SwscaleUyvyToBgr24(benchmark::State& state) {
    DocumentFrame frame = MakeDocumentFrame(static_cast<int>(state.range(0)));
    SwsContext* context =
        sws_getContext(frame.width, frame.height, AV_PIX_FMT_UYVY422, frame.width, frame.height,
                       AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
    const uint8_t* source[1] = {frame.camera.data()};
    const int sourceStride[1] = {frame.width * 2};
    uint8_t* destination[1] = {frame.picture.data()};
    const int destinationStride[1] = {frame.width * 3};
    for (auto _ : state) {
        sws_scale(context, source, sourceStride, 0, frame.height, destination, destinationStride);
        benchmark::DoNotOptimize(frame.picture.data());
    }
    sws_freeContext(context);
    SetPixelCounters(state, frame.width, frame.height);
}
BENCHMARK(BM_SwscaleUyvyToBgr24)->Arg(1280)->Arg(640)->Unit(benchmark::kMicrosecond);

// Every mode at full resolution, bottom-up, against BM_YuvToBgr/1280; for the
// filter modes 1 to 4 this is only their conversion, the filter pass is in
// toolkit_benchmark.
void BM_ConvertFrameMode(benchmark::State& state) {
    const auto mode = static_cast<uint8_t>(state.range(0));
    DocumentFrame frame = MakeDocumentFrame(1280);
    std::vector<uint32_t> histogram(zvp::kHistogramBins);
    for (auto _ : state) {
        zvp::ConvertFrame(frame.picture.data(), frame.camera.data(), frame.camera.size(),
                          histogram.data(), 128, mode, zvp::RowOrder::kBottomUp);
        benchmark::DoNotOptimize(frame.picture.data());
    }
    SetPixelCounters(state, frame.width, frame.height);
}
BENCHMARK(BM_ConvertFrameMode)
    ->ArgName("mode")
    ->Arg(128)
    ->Arg(144)
    ->Arg(64)
    ->Arg(80)
    ->Arg(32)
    ->Arg(96)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMicrosecond);

// The conversion of every view's size turned each way (0 plain, 1 mirror,
// 2 flip, 3 both), in the default colour mode and in grey, against its own
// plain row: turning is meant to cost next to nothing.
void BM_ConvertWholeFrameTurned(benchmark::State& state) {
    DocumentFrame frame = MakeDocumentFrame(static_cast<int>(state.range(0)));
    const auto turn = static_cast<int>(state.range(1));
    const auto mode = static_cast<uint8_t>(state.range(2));
    const zvp::Orientation orientation{(turn & 1) != 0, (turn & 2) != 0};
    for (auto _ : state) {
        zvp::ConvertWholeFrame(frame.picture.data(), frame.camera.data(), frame.camera.size(),
                               nullptr, 128, mode, orientation);
        benchmark::DoNotOptimize(frame.picture.data());
    }
    SetPixelCounters(state, frame.width, frame.height);
}
BENCHMARK(BM_ConvertWholeFrameTurned)
    ->ArgNames({"width", "turn", "mode"})
    ->ArgsProduct({{1280, 640, 320}, {0, 1, 2, 3}, {128, 64}})
    ->Unit(benchmark::kMicrosecond);

void BM_ReduceFrame(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    const std::vector<uint8_t> frame = zvp::testing::SyntheticDocumentFrame(1280, 1024);
    std::vector<uint8_t> reduced(frame.size() / 4);
    for (auto _ : state) {
        zvp::ReduceFrame(frame.data(), frame.size(), reduced.data(), factor);
        benchmark::DoNotOptimize(reduced.data());
    }
}
BENCHMARK(BM_ReduceFrame)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
