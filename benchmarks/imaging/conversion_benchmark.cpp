// Speed of the frame conversion and of every image-processing mode, with
// libswscale's packed 4:2:2 to BGR24 conversion of the same size as the
// reference. A full-resolution frame arrives at most every 66 ms at USB 2.0.
#include <benchmark/benchmark.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <vector>

#include "imaging/dip_convert.h"
#include "imaging/frame_convert.h"
#include "tests/imaging/synthetic_document.h"

namespace {

void SetPixelCounters(benchmark::State& state, int width, int height) {
    state.SetItemsProcessed(state.iterations() * int64_t{width} * height);
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 2);
}

void BM_YuvToBgr(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 4 / 5;
    const std::vector<uint8_t> frame = zvp::testing::SyntheticDocumentFrame(width, height);
    std::vector<uint8_t> picture(frame.size() / 2 * 3);
    for (auto _ : state) {
        zvp::YuvToBgr(picture.data(), frame.data(), frame.size(), zvp::RowOrder::kBottomUp);
        benchmark::DoNotOptimize(picture.data());
    }
    SetPixelCounters(state, width, height);
}
BENCHMARK(BM_YuvToBgr)->Arg(1280)->Arg(640)->Arg(320)->Unit(benchmark::kMicrosecond);

void BM_SwscaleUyvyToBgr24(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 4 / 5;
    const std::vector<uint8_t> frame = zvp::testing::SyntheticDocumentFrame(width, height);
    std::vector<uint8_t> picture(frame.size() / 2 * 3);
    SwsContext* context = sws_getContext(width, height, AV_PIX_FMT_UYVY422, width, height,
                                         AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
    const uint8_t* source[1] = {frame.data()};
    const int sourceStride[1] = {width * 2};
    uint8_t* destination[1] = {picture.data()};
    const int destinationStride[1] = {width * 3};
    for (auto _ : state) {
        sws_scale(context, source, sourceStride, 0, height, destination, destinationStride);
        benchmark::DoNotOptimize(picture.data());
    }
    sws_freeContext(context);
    SetPixelCounters(state, width, height);
}
BENCHMARK(BM_SwscaleUyvyToBgr24)->Arg(1280)->Arg(640)->Unit(benchmark::kMicrosecond);

void BM_ConvertFrameMode(benchmark::State& state) {
    const auto mode = static_cast<uint8_t>(state.range(0));
    const std::vector<uint8_t> frame = zvp::testing::SyntheticDocumentFrame(1280, 1024);
    std::vector<uint8_t> picture(frame.size() / 2 * 3);
    std::vector<uint32_t> histogram(256);
    for (auto _ : state) {
        zvp::ConvertFrame(picture.data(), frame.data(), frame.size(), histogram.data(), 128, mode,
                          zvp::RowOrder::kBottomUp);
        benchmark::DoNotOptimize(picture.data());
    }
    SetPixelCounters(state, 1280, 1024);
}
BENCHMARK(BM_ConvertFrameMode)
    ->ArgName("mode")
    ->Arg(128)
    ->Arg(144)
    ->Arg(64)
    ->Arg(80)
    ->Arg(32)
    ->Arg(96)
    ->Arg(1)
    ->Arg(3)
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
