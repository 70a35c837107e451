/*
 * Holds the plain C++ row kernels, the reference that the x86 twins must match byte for byte and
 * that those twins call for the pixels left over after their wide loops. ScalarKernels bundles
 * them into one RowKernels table, made on first use and shared after that.
 */
#include "imaging/toolkit_rows.h"

#include <algorithm>
#include <cstdlib>

#include "imaging/yuv_rows.h"

namespace zvp::rows {
namespace {

void BgrToLumaC(uint8_t* __restrict luma, const uint8_t* __restrict bgr, int width) {
    for (int x = 0; x < width; ++x) {
        // The weights add up to 256, so adding 128 before the shift rounds to nearest: grey 100
        // gives (256 · 100 + 128) >> 8 = 100.
        luma[x] = static_cast<uint8_t>((kLumaBlue * bgr[3 * x] + kLumaGreen * bgr[3 * x + 1] +
                                        kLumaRed * bgr[3 * x + 2] + 128) >>
                                       8);
    }
}

void GreyToBgrC(uint8_t* __restrict bgr, const uint8_t* __restrict luma, int width) {
    for (int x = 0; x < width; ++x) {
        bgr[3 * x] = luma[x];
        bgr[3 * x + 1] = luma[x];
        bgr[3 * x + 2] = luma[x];
    }
}

void EdgeRowC(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict m,
              const uint8_t* __restrict b, int width, int gainQ8, int threshold) {
    for (int x = 0; x < width; ++x) {
        // The rows are padded, so x, x + 1 and x + 2 are the left, centre and right neighbours of
        // output pixel x. A dark-to-white step with all left taps 0 and all right taps 255 gives
        // gx = 4 · 255 = 1020, which min() caps at 255.
        const int gx = (a[x + 2] + 2 * m[x + 2] + b[x + 2]) - (a[x] + 2 * m[x] + b[x]);
        const int gy = (a[x] + 2 * a[x + 1] + a[x + 2]) - (b[x] + 2 * b[x + 1] + b[x + 2]);
        const int magnitude = ((std::abs(gx) + std::abs(gy)) * gainQ8) >> 8;
        out[x] = static_cast<uint8_t>(magnitude < threshold ? 0 : std::min(magnitude, 255));
    }
}

void EmbossRowC(uint8_t* __restrict out, const EmbossTaps& t, int width, int depthQ8) {
    for (int x = 0; x < width; ++x) {
        // Brightness is height: a surface rising away from the light faces it.
        const int slope = (t.away[0][x] + t.away[1][x] + t.away[2][x]) -
                          (t.toward[0][x] + t.toward[1][x] + t.toward[2][x]);
        out[x] = ClampToByte(128 + ((slope * depthQ8) >> 8));
    }
}

void RotateRowC(uint8_t* __restrict out, const uint8_t* __restrict pixels, size_t stride, int width,
                int height, const RotationRow& r) {
    for (int x = r.first; x <= r.last; ++x) {
        const int32_t sx = r.startX + x * r.stepX;
        const int32_t sy = r.startY + x * r.stepY;
        const int x0 = sx >> 16;
        const int y0 = sy >> 16;
        // Takes the top 7 bits of the 16-bit fraction: sx = 1.5 (0x18000) gives x0 = 1 and fx =
        // 64.
        const int fx = (sx >> 9) & 0x7F;
        const int fy = (sy >> 9) & 0x7F;
        // At the last column or row the neighbour is the pixel itself, so no read crosses the
        // border.
        const int x1 = x0 + (x0 < width - 1 ? 1 : 0);
        const int y1 = y0 + (y0 < height - 1 ? 1 : 0);
        // Screen row y is memory row height - 1 - y in a bottom-up picture.
        const uint8_t* top = pixels + stride * static_cast<size_t>(height - 1 - y0);
        const uint8_t* bottom = pixels + stride * static_cast<size_t>(height - 1 - y1);
        for (int c = 0; c < 3; ++c) {
            const int upper = top[3 * x0 + c] * (128 - fx) + top[3 * x1 + c] * fx;
            const int lower = bottom[3 * x0 + c] * (128 - fx) + bottom[3 * x1 + c] * fx;
            // The four weights add up to 128 · 128 = 1 << 14, so adding 8192 rounds to nearest.
            out[3 * x + c] = static_cast<uint8_t>((upper * (128 - fy) + lower * fy + 8192) >> 14);
        }
    }
}

}  // namespace

const RowKernels& ScalarKernels() {
    static const RowKernels kernels = {BgrToLumaC, GreyToBgrC, EdgeRowC, EmbossRowC, RotateRowC};
    return kernels;
}

}  // namespace zvp::rows
