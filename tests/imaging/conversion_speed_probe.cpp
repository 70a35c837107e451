// Measures the frame conversion and every image-processing mode's pixel pass
// as the build it is compiled in runs them, so the 32-bit Windows build (under
// Wine) and the native build can be read side by side: the benchmarks time
// only the native one. Prints the best of several timed rounds per frame, in
// microseconds, at full resolution (1280 x 1024) and at the live size
// (640 x 512), and the conversion turned (mirror, flip, both) at the three
// views' sizes beside the plain one. Not a test: speed is reported, never asserted.
// Usage: conversion_speed_probe [rounds, default 7]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "imaging/dip_convert.h"
#include "imaging/frame_convert.h"
#include "tests/imaging/synthetic_document.h"

namespace {

using Clock = std::chrono::steady_clock;

// Enough frames per round that one round takes tens of milliseconds.
constexpr int kFramesPerRound = 20;

using zvp::testing::DocumentFrame;
using zvp::testing::MakeDocumentFrame;

// Best microseconds per frame of `rounds` rounds of `convert`.
template <typename Convert>
double BestMicroseconds(int rounds, Convert convert) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        for (int n = 0; n < kFramesPerRound; ++n) {
            convert();
        }
        const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
        best = std::min(best, spent.count() / kFramesPerRound);
    }
    return best;
}

struct Mode {
    const char* label;
    uint8_t value;
};

struct Turn {
    const char* label;
    zvp::Orientation orientation;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // The filter modes' toolkit pass is not included: only the conversion
    // that feeds it, as for every other mode.
    const Mode modes[] = {{"colour", zvp::kDipColour},
                          {"colour + histogram", zvp::kDipColourHistogram},
                          {"grey", zvp::kDipGrey},
                          {"grey + histogram", zvp::kDipGreyHistogram},
                          {"negative", zvp::kDipNegative},
                          {"binarize", zvp::kDipBinarize},
                          {"edge (conversion)", zvp::kDipEdge}};
    std::printf("%-22s %10s %10s\n", "conversion", "1280 us", "640 us");
    std::vector<uint32_t> histogram(zvp::kHistogramBins);
    DocumentFrame full = MakeDocumentFrame(1280);
    DocumentFrame live = MakeDocumentFrame(640);
    auto yuvToBgr = [rounds](DocumentFrame& frame) {
        return BestMicroseconds(rounds, [&frame] {
            zvp::YuvToBgr(frame.picture.data(), frame.camera.data(), frame.camera.size(),
                          zvp::RowOrder::kBottomUp);
        });
    };
    std::printf("%-22s %10.0f %10.0f\n", "YuvToBgr", yuvToBgr(full), yuvToBgr(live));
    for (const Mode& mode : modes) {
        auto convert = [&](DocumentFrame& frame) {
            return BestMicroseconds(rounds, [&] {
                zvp::ConvertFrame(frame.picture.data(), frame.camera.data(), frame.camera.size(),
                                  histogram.data(), 128, mode.value, zvp::RowOrder::kBottomUp);
            });
        };
        std::printf("%-22s %10.0f %10.0f\n", mode.label, convert(full), convert(live));
    }
    // The views' pictures turned as the user can ask, beside the plain
    // conversion; the quarter view is the third column. The four turns take
    // their rounds in turn, so that a busy machine slows them alike.
    const Turn turns[] = {{"plain", {false, false}},
                          {"mirror", {true, false}},
                          {"flip", {false, true}},
                          {"mirror + flip", {true, true}}};
    constexpr size_t kTurns = std::size(turns);
    DocumentFrame quarter = MakeDocumentFrame(320);
    std::printf("\n%-22s %10s %10s %10s\n", "turned conversion", "1280 us", "640 us", "320 us");
    for (const Mode& mode : {modes[0], modes[2]}) {
        double best[kTurns][3];
        std::fill(&best[0][0], &best[0][0] + kTurns * 3, 1e300);
        DocumentFrame* frames[3] = {&full, &live, &quarter};
        for (int round = 0; round < rounds; ++round) {
            for (size_t t = 0; t < kTurns; ++t) {
                for (size_t f = 0; f < 3; ++f) {
                    DocumentFrame& frame = *frames[f];
                    best[t][f] = std::min(best[t][f], BestMicroseconds(1, [&] {
                                              zvp::ConvertWholeFrame(
                                                  frame.picture.data(), frame.camera.data(),
                                                  frame.camera.size(), histogram.data(), 128,
                                                  mode.value, turns[t].orientation);
                                          }));
                }
            }
        }
        for (size_t t = 0; t < kTurns; ++t) {
            char label[64];
            std::snprintf(label, sizeof label, "%s, %s", mode.label, turns[t].label);
            std::printf("%-22s %10.0f %10.0f %10.0f\n", label, best[t][0], best[t][1], best[t][2]);
        }
    }
    return 0;
}
