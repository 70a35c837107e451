// The image-processing mode dispatcher: converts a camera frame through the
// pixel operation of the current mode byte, counts the luminance histogram
// where the mode asks for one, and tells the caller whether the toolkit
// filter pass must follow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/yuv_rows.h"

namespace zvp {

// Mode byte values of the filter dialog. Bit value 16 (kDipHistogramBit)
// added to colour or grey asks for the histogram of raised luminance.
enum DipMode : uint8_t {
    kDipStretching = 0,  // never offered; converts nothing
    kDipEdge = 1,
    kDipEmboss = 2,
    kDipRotate = 3,
    kDipSharpen = 4,
    kDipHistogramBit = 16,
    kDipNegative = 32,
    kDipGrey = 64,
    kDipGreyHistogram = 80,
    kDipBinarize = 96,
    kDipColour = 128,
    kDipColourHistogram = 144,
};

inline constexpr size_t kHistogramBins = 256;

// Converts `length` bytes of camera frame into `dst` through the pixel
// operation of `mode` in the given row order (see YuvToBgr). `histogram`
// (256 counters) is cleared and filled for modes 80, 144 (raised luminance)
// and 96 (raw luminance); it may be null, and then those modes convert
// exactly as with a table and only skip the counting, so a strip shows what
// a whole frame of the same mode shows. Returns 1 for modes 1 to 4, which
// need the toolkit filter pass next, and 0 otherwise; mode 0 and unknown
// values leave `dst` untouched.
//
// `mirror` stores every row right to left (see RowMirror: a strip in stream
// order must say how wide its rows are). The histogram counts the same
// pixels whichever way they are stored.
int ConvertFrame(uint8_t* dst, const uint8_t* frame, size_t length, uint32_t* histogram,
                 uint8_t threshold, uint8_t mode, RowOrder order, RowMirror mirror = {});

// Which way round the picture is shown: mirror swaps left and right, flip
// top and bottom.
struct Orientation {
    bool mirror = false;
    bool flip = false;
};

// ConvertFrame of a whole frame (one of the three frame lengths) into a
// bottom-up picture turned as `orientation` says. A flipped picture is the
// frame's rows in stream order: the top row lands at the bottom of the
// bottom-up picture. A length that is not a whole frame converts nothing.
int ConvertWholeFrame(uint8_t* dst, const uint8_t* frame, size_t length, uint32_t* histogram,
                      uint8_t threshold, uint8_t mode, Orientation orientation);

}  // namespace zvp
