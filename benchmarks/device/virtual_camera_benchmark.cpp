// The virtual camera must produce a frame in far less time than the bus it
// stands for needs to carry it: 2,621,440 bytes take about 65 ms at USB 2.0's
// 40 MB/s, so rendering is measured against that.
#include <benchmark/benchmark.h>

#include <vector>

#include "device/virtual_camera.h"
#include "device/virtual_picture.h"

namespace zvp {
namespace {

void RenderSingle(benchmark::State& state) {
    const PictureSize size = static_cast<PictureSize>(state.range(0));
    CameraView view;
    view.quarterTurns = static_cast<uint8_t>(state.range(1));
    view.zoom = static_cast<uint16_t>(state.range(2));
    FrameScene scene;
    std::vector<uint8_t> frame(GeometryOf(size).bytes());
    for (auto _ : state) {
        scene.views[0] = view;
        RenderFrame(scene, size, frame.data());
        benchmark::DoNotOptimize(frame.data());
        view.phaseMs += 40;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * frame.size());
}
BENCHMARK(RenderSingle)
    ->ArgNames({"size", "turns", "zoom"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 2000})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Unit(benchmark::kMillisecond);

void RenderGrid(benchmark::State& state) {
    FrameScene scene;
    scene.layout = FrameLayout::Grid9;
    std::vector<uint8_t> frame(GeometryOf(PictureSize::Full).bytes());
    for (auto _ : state) {
        RenderFrame(scene, PictureSize::Full, frame.data());
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(RenderGrid)->Unit(benchmark::kMillisecond);

// A whole 1280 x 1024 frame as the pipeline takes it: two transfers of
// 1,310,720 bytes, the first of which renders the frame.
void ReadFullFrame(benchmark::State& state) {
    uint64_t now = 0;
    VirtualCamera camera(0, [&] { return now; });
    camera.Execute(CommandWord(CameraFunction::PictureSize, 0));
    std::vector<uint8_t> buffer(GeometryOf(PictureSize::Full).bytes());
    for (auto _ : state) {
        camera.Read(buffer.data(), 1310720);
        camera.Read(buffer.data() + 1310720, 1310720);
        benchmark::DoNotOptimize(buffer.data());
        now += 66;
    }
}
BENCHMARK(ReadFullFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zvp
