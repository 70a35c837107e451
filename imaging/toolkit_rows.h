// Row kernels of our toolkit's filters. Each has a plain C++ version, the
// reference, and where a benchmark showed the need an x86 twin (SSE2, or
// SSSE3 where byte shuffles are needed) that gives the same bytes; the
// filters call whichever set the processor supports, chosen once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zvp::rows {

// Luminance weights of blue, green and red scaled by 256 (BT.601); they add
// up to 256, so a grey pixel keeps its value exactly.
inline constexpr int kLumaBlue = 29;
inline constexpr int kLumaGreen = 150;
inline constexpr int kLumaRed = 77;

// Limits that keep the x86 twins' 16-bit arithmetic exact.
inline constexpr int kMaxEdgeGainQ8 = 768;  // 300 %
inline constexpr int kMaxEmbossDepthQ8 = 256;

// The six luminance rows (padded: index 0 is the pixel left of the row) that
// the emboss reads for output column x at [x], three towards the light and
// three on the opposite side.
struct EmbossTaps {
    const uint8_t* toward[3];
    const uint8_t* away[3];
};

// One destination row of a rotation: the source point of pixel x is
// (startX + x * stepX, startY + x * stepY) in 16.16 screen coordinates, and
// pixels first to last (inclusive) are known to sample inside the picture.
struct RotationRow {
    int32_t startX, startY, stepX, stepY;
    int first, last;
};

struct RowKernels {
    // (kLumaBlue·B + kLumaGreen·G + kLumaRed·R + 128) >> 8 per pixel.
    void (*bgrToLuma)(uint8_t* luma, const uint8_t* bgr, int width);
    // Each luminance byte written as three equal bytes.
    void (*greyToBgr)(uint8_t* bgr, const uint8_t* luma, int width);
    // Sobel magnitude of padded rows above, middle, below (screen order):
    // m = ((|gx| + |gy|) · gainQ8) >> 8; 0 below the threshold, else min(m, 255).
    void (*edgeRow)(uint8_t* out, const uint8_t* above, const uint8_t* middle, const uint8_t* below,
                    int width, int gainQ8, int threshold);
    // clamp(128 + ((Σaway − Σtoward) · depthQ8) >> 8).
    void (*embossRow)(uint8_t* out, const EmbossTaps& taps, int width, int depthQ8);
    // Bilinear samples with 7-bit fractions of a bottom-up 24-bit picture;
    // writes pixels first to last only.
    void (*rotateRow)(uint8_t* out, const uint8_t* pixels, size_t stride, int width, int height,
                      const RotationRow& row);
};

const RowKernels& ScalarKernels();
// The x86 twins where the processor has them; the scalar set otherwise.
const RowKernels& FastestKernels();

// The rotation twin may read one byte past the last pixel of a picture, and
// the other twins a few bytes past their rows; the toolkit's buffers carry
// this much slack behind the picture for them.
inline constexpr size_t kRowSlackBytes = 64;

}  // namespace zvp::rows
