/*
 * Checks BuildHistogramGraph, which turns 256 bin counts into a list of lines, each with a pen.
 * The list holds frame verticals at x 8 and 248, one orange bar per bin from 16 to 252 at x = bin
 * − 5, an optional red marker at threshold − 5, then a white top line and a white base line, all
 * between y 32 and 160. Bar heights are scaled so the largest count gets 128. BarAt and BarTop
 * find a bar by its x.
 */
#include "app/renderer_histogram.h"

#include <gtest/gtest.h>

#include <array>

namespace zvp {
namespace {

using Histogram = std::array<uint32_t, 256>;

// Returns the orange bar that starts at x, or null when no bar stands there.
const GraphLine* BarAt(const HistogramGraph& graph, int32_t x) {
    for (size_t i = 0; i < graph.count; ++i) {
        if (graph.lines[i].pen == GraphPen::OrangeBar && graph.lines[i].x0 == x) {
            return &graph.lines[i];
        }
    }
    return nullptr;
}

// The top y of that bar: 160 means zero height, and −1 means there is no bar.
int32_t BarTop(const HistogramGraph& graph, int32_t x) {
    const GraphLine* bar = BarAt(graph, x);
    return bar ? bar->y1 : -1;
}

TEST(HistogramGraph, DrawsFrameBarsMarkerAndLinesInOrder) {
    Histogram h{};
    const HistogramGraph graph = BuildHistogramGraph(h.data(), true, 128);
    // 2 frame lines, 237 bars for bins 16 to 252, 1 marker and 2 white lines.
    ASSERT_EQ(graph.count, 2u + 237u + 1u + 2u);
    const GraphLine& left = graph.lines[0];
    const GraphLine& right = graph.lines[1];
    EXPECT_EQ(left.pen, GraphPen::Current);
    EXPECT_EQ((std::array{left.x0, left.y0, left.x1, left.y1}), (std::array{8, 32, 8, 160}));
    EXPECT_EQ((std::array{right.x0, right.y0, right.x1, right.y1}),
              (std::array{248, 32, 248, 160}));
    EXPECT_EQ(graph.lines[2].x0, 11);
    EXPECT_EQ(graph.lines[238].x0, 247);
    const GraphLine& marker = graph.lines[239];
    EXPECT_EQ(marker.pen, GraphPen::RedMarker);
    EXPECT_EQ((std::array{marker.x0, marker.y0, marker.x1, marker.y1}),
              (std::array{123, 32, 123, 160}));
    const GraphLine& top = graph.lines[240];
    const GraphLine& base = graph.lines[241];
    EXPECT_EQ(top.pen, GraphPen::WhiteFrame);
    EXPECT_EQ((std::array{top.x0, top.y0, top.x1, top.y1}), (std::array{8, 32, 248, 32}));
    EXPECT_EQ((std::array{base.x0, base.y0, base.x1, base.y1}), (std::array{8, 160, 249, 160}));
}

TEST(HistogramGraph, EmptyHistogramIsFlat) {
    Histogram h{};
    for (bool marker : {true, false}) {
        const HistogramGraph graph = BuildHistogramGraph(h.data(), marker, 16);
        // With every count zero the largest count is zero, yet each bar still comes out with zero
        // height.
        for (int32_t x = 11; x <= 247; ++x) {
            EXPECT_EQ(BarTop(graph, x), 160) << x;
        }
    }
}

TEST(HistogramGraph, BarsShowBins16To252ScaledToTheLargest) {
    Histogram h{};
    h[16] = 1000;   // bar 11, the largest: full height
    h[100] = 500;   // bar 95: half
    h[252] = 1;     // bar 247: 128 / 1000 rounds down to 0
    h[253] = 5000;  // beyond the last bar, but counts for the scale
    const HistogramGraph graph = BuildHistogramGraph(h.data(), false, 0);
    // Bin 253 has no bar but sets the scale: 1000 × 128 / 5000 = 25, so the top is at 135.
    EXPECT_EQ(BarTop(graph, 11), 160 - 1000 * 128 / 5000);
    EXPECT_EQ(BarTop(graph, 95), 160 - 500 * 128 / 5000);
    EXPECT_EQ(BarTop(graph, 247), 160);
    EXPECT_EQ(BarAt(graph, 10), nullptr);
    EXPECT_EQ(BarAt(graph, 248), nullptr);
}

TEST(HistogramGraph, BinZeroCountsForTheScaleOnlyWithTheMarker) {
    Histogram h{};
    h[0] = 4000;  // dark pixels of a binarized picture
    h[50] = 1000;
    // With the marker, bin 0's 4000 is the largest count, so bin 50 gets 1000 × 128 / 4000 = 32.
    // Without the marker, bin 50's 1000 is the largest and gets the full 128.
    EXPECT_EQ(BarTop(BuildHistogramGraph(h.data(), true, 128), 45), 160 - 32);
    EXPECT_EQ(BarTop(BuildHistogramGraph(h.data(), false, 128), 45), 160 - 128);
}

TEST(HistogramGraph, NoMarkerWithoutTheBinarization) {
    Histogram h{};
    const HistogramGraph graph = BuildHistogramGraph(h.data(), false, 128);
    EXPECT_EQ(graph.count, 2u + 237u + 2u);
    for (size_t i = 0; i < graph.count; ++i) {
        EXPECT_NE(graph.lines[i].pen, GraphPen::RedMarker);
    }
}

TEST(HistogramGraph, MarkerFollowsTheThreshold) {
    Histogram h{};
    for (uint8_t threshold : {16, 128, 251}) {
        const HistogramGraph graph = BuildHistogramGraph(h.data(), true, threshold);
        EXPECT_EQ(graph.lines[239].x0, threshold - 5);
    }
}

TEST(HistogramGraph, HugeCountsDoNotOverflowTheScale) {
    Histogram h{};
    // 0x80000000 × 128 needs more than 32 bits. Computed wide, it gives 64 against 0xFFFFFFFF, and
    // the largest count gives 128.
    h[100] = 0xFFFFFFFFu;
    h[101] = 0x80000000u;
    const HistogramGraph graph = BuildHistogramGraph(h.data(), true, 128);
    EXPECT_EQ(BarTop(graph, 95), 160 - 128);
    EXPECT_EQ(BarTop(graph, 96), 160 - 64);
}

}  // namespace
}  // namespace zvp
