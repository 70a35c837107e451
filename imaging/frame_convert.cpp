#include "imaging/frame_convert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zvp {
namespace {

constexpr size_t kFullRowBytes = kFullWidth * 2;

// Factor 2: from each eight-byte group (four pixels) keep Cr, Y of the first
// pixel, Cb and Y of the third pixel; chroma and luminance are sampled.
void ReduceRowByTwo(uint8_t* __restrict out, const uint8_t* __restrict in) {
    for (size_t k = 0; k < kFullRowBytes / 8; ++k) {
        const uint8_t* group = in + 8 * k;
        out[4 * k + 0] = group[0];
        out[4 * k + 1] = group[1];
        out[4 * k + 2] = group[2];
        out[4 * k + 3] = group[5];
    }
}

inline unsigned LumaOf(const uint8_t* row, int pixel) {
    return row[2 * pixel + 1];
}

// Factor 4: output pixel j averages source pixels 4j - 3 to 4j (pixel 0 alone
// for j = 0), so the first output pixel of a row keeps pixel 0 unaveraged.
void ReduceRowByFour(uint8_t* __restrict out, const uint8_t* __restrict in) {
    for (int k = 0; k < static_cast<int>(kFullRowBytes / 16); ++k) {
        const uint8_t* group = in + 16 * k;
        const int p = 8 * k;
        const unsigned lumaA =
            k == 0
                ? LumaOf(in, 0)
                : (LumaOf(in, p - 3) + LumaOf(in, p - 2) + LumaOf(in, p - 1) + LumaOf(in, p)) / 4;
        const unsigned lumaB =
            (LumaOf(in, p + 1) + LumaOf(in, p + 2) + LumaOf(in, p + 3) + LumaOf(in, p + 4)) / 4;
        out[4 * k + 0] = group[0];
        out[4 * k + 1] = static_cast<uint8_t>(lumaA);
        out[4 * k + 2] = group[2];
        out[4 * k + 3] = static_cast<uint8_t>(lumaB);
    }
}

}  // namespace

bool YuvToBgr(uint8_t* dst, const uint8_t* src, size_t length, RowOrder order) {
    return ConvertInOrder(dst, src, length, order, 0, FastestYuvKernels().colour);
}

bool ReduceFrame(const uint8_t* src, size_t length, uint8_t* dst, int factor) {
    if (factor != 2 && factor != 4) {
        return false;
    }
    // A longer source than one full frame would run past the destination.
    const size_t usable = std::min(length, kFullRowBytes * kFullHeight);
    const size_t outRowBytes = kFullRowBytes / static_cast<size_t>(factor);
    size_t outOffset = 0;
    for (size_t offset = 0; offset + kFullRowBytes <= usable;
         offset += kFullRowBytes * static_cast<size_t>(factor)) {
        if (factor == 2) {
            ReduceRowByTwo(dst + outOffset, src + offset);
        } else {
            ReduceRowByFour(dst + outOffset, src + offset);
        }
        outOffset += outRowBytes;
    }
    return true;
}

bool PlaceStrip(uint8_t* dib, int width, int height, const uint8_t* strip, int stripIndex,
                size_t stripLength, bool flipped) {
    if (width <= 0 || height <= 0 || stripIndex < 0) {
        return false;
    }
    if (stripLength != 0 && static_cast<size_t>(stripIndex) > SIZE_MAX / stripLength) {
        return false;
    }
    // Stream byte s belongs at DIB offset (height - 1 - s / rb) * rb + s % rb,
    // flipped at (s / rb) * rb + s % rb.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t rows = static_cast<size_t>(height);
    size_t stream = static_cast<size_t>(stripIndex) * stripLength;
    size_t copied = 0;
    while (copied < stripLength) {
        const size_t row = stream / rowBytes;
        if (row >= rows) {
            return false;
        }
        const size_t column = stream % rowBytes;
        const size_t count = std::min(rowBytes - column, stripLength - copied);
        const size_t dibRow = flipped ? row : rows - 1 - row;
        std::memcpy(dib + dibRow * rowBytes + column, strip + copied, count);
        copied += count;
        stream += count;
    }
    return true;
}

}  // namespace zvp
