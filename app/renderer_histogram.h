// The histogram graph painted over the picture in the histogram modes: one
// orange bar per luminance level from 16 to 252, two grey-frame verticals,
// white top and base lines and, in the binarization mode, a dashed red marker
// at the threshold. The geometry is computed here as a list of lines in
// picture pixels; the Win32 renderer draws them with the named pens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zvp {

enum class GraphPen : uint8_t {
    Current,     // whatever pen the context holds (the frame verticals)
    OrangeBar,   // solid RGB(255, 192, 0), 2 wide
    RedMarker,   // dashed RGB(255, 0, 0), 2 wide
    WhiteFrame,  // solid RGB(255, 255, 255), 1 wide
};

// A move-to / line-to pair: the end point is not painted, as with LineTo.
struct GraphLine {
    GraphPen pen;
    int32_t x0, y0, x1, y1;
};

struct HistogramGraph {
    static constexpr size_t kCapacity = 2 + 237 + 1 + 2;
    std::array<GraphLine, kCapacity> lines{};
    size_t count = 0;
};

inline constexpr int32_t kGraphTop = 32;
inline constexpr int32_t kGraphBase = 160;
inline constexpr int32_t kGraphHeight = 128;
inline constexpr int32_t kGraphFirstBar = 11;
inline constexpr int32_t kGraphLastBar = 247;
// Bar x shows the count of luminance x + 5.
inline constexpr int32_t kGraphBinShift = 5;

// `withMarker` is the binarization mode: the scale then counts every bin and
// the threshold marker is drawn; otherwise bin 0 does not count towards the
// scale and there is no marker.
HistogramGraph BuildHistogramGraph(const uint32_t histogram[256], bool withMarker,
                                   uint8_t threshold);

}  // namespace zvp
