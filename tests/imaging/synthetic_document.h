// A synthetic document as the camera would film it, for tests, benchmarks
// and for looking at the filters: white paper with lines of text-like
// strokes, a colour chart, grey and colour gradients, a framed circle and a
// little camera noise, delivered in the camera's byte order (Cr, Y, Cb, Y).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zvp::testing {

// 24-bit pixels in blue, green, red order, rows top first.
std::vector<uint8_t> SyntheticDocumentBgr(int width, int height);

// The same picture as a camera frame: full-range BT.601 luminance per pixel,
// chroma averaged over each pixel pair.
std::vector<uint8_t> SyntheticDocumentFrame(int width, int height);

// A document frame of the camera at `width` (height 4/5 of it) and room for
// the 24-bit picture converted from it, for timing the conversion.
struct DocumentFrame {
    int width;
    int height;
    std::vector<uint8_t> camera;
    std::vector<uint8_t> picture;
};
DocumentFrame MakeDocumentFrame(int width);

// Random bytes from a fixed seed, for comparing two paths over whole frames.
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed);

}  // namespace zvp::testing
