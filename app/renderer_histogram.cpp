/*
 * Builds the histogram graph as a list of lines in picture pixels, in painting order: two frame
 * verticals at x 8 and 248, one bar per x from 11 to 247, the optional threshold marker, then the
 * white top and base lines. Bars are scaled so the largest counted bin reaches the full 128-pixel
 * height.
 */
#include "app/renderer_histogram.h"

#include <algorithm>

namespace zvp {
namespace {

void Add(HistogramGraph& graph, GraphPen pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    graph.lines[graph.count++] = GraphLine{pen, x0, y0, x1, y1};
}

}  // namespace

HistogramGraph BuildHistogramGraph(const uint32_t histogram[256], bool withMarker,
                                   uint8_t threshold) {
    // An empty histogram still gives a (flat) graph: the scale is at least 1.
    const uint32_t* first = withMarker ? histogram : histogram + 1;
    // The floor of 1 keeps the division below from dividing by zero when every counted bin is
    // empty.
    const uint64_t largest = std::max<uint32_t>(*std::max_element(first, histogram + 256), 1);

    HistogramGraph graph;
    Add(graph, GraphPen::Current, 8, kGraphTop, 8, kGraphBase);
    Add(graph, GraphPen::Current, 248, kGraphTop, 248, kGraphBase);
    for (int32_t x = kGraphFirstBar; x <= kGraphLastBar; ++x) {
        // Worked example: largest 1000 and a count of 500 give 500 * 128 / 1000 = 64, so the bar
        // runs from y 160 up to 96. The 64-bit product keeps count * 128 from overflowing.
        const uint64_t height = histogram[x + kGraphBinShift] * uint64_t{kGraphHeight} / largest;
        Add(graph, GraphPen::OrangeBar, x, kGraphBase, x,
            kGraphBase - static_cast<int32_t>(height));
    }
    if (withMarker) {
        // A threshold of 100 puts the marker at x 95, the bar of that luminance.
        const int32_t x = static_cast<int32_t>(threshold) - kGraphBinShift;
        Add(graph, GraphPen::RedMarker, x, kGraphTop, x, kGraphBase);
    }
    Add(graph, GraphPen::WhiteFrame, 8, kGraphTop, 248, kGraphTop);
    Add(graph, GraphPen::WhiteFrame, 8, kGraphBase, 249, kGraphBase);
    return graph;
}

}  // namespace zvp
