// The filters of our imaging toolkit. Each works in place on a toolkit
// bitmap, keeps its width, height and row layout, treats the pixels beyond
// the border as copies of the border pixels, and cannot fail. The row
// kernels default to the fastest the processor has; tests pass the scalar
// set to hold both equal.
#pragma once

#include <cstdint>

#include "imaging/toolkit_bitmap.h"
#include "imaging/toolkit_rows.h"

namespace zvp {

// Sobel edge detection on the luminance: white edges on black. The gradient
// magnitude (|gx| + |gy|) is scaled by `gainPercent` / 100 (0 to 300);
// results below `threshold` become black, so camera noise on flat paper
// stays dark. The result is grey (three equal bytes).
void EdgeDetect(ToolkitBitmap& bitmap, int gainPercent, int threshold,
                const rows::RowKernels& kernels = rows::FastestKernels());

// Light directions of the emboss, counter-clockwise from the top.
enum class EmbossLight : int {
    kTop = 0,
    kTopLeft = 1,
    kLeft = 2,
    kBottomLeft = 3,
    kBottom = 4,
    kBottomRight = 5,
    kRight = 6,
    kTopRight = 7,
};

// Emboss on the luminance: mid-grey where the picture is flat, lighter on
// slopes that face the light and darker on those that turn away. The
// difference of the three neighbours towards the light and the three away
// from it is scaled by `depth` / 1000 (0 to 1000) around 128. Grey result.
void Emboss(ToolkitBitmap& bitmap, EmbossLight light, int depth,
            const rows::RowKernels& kernels = rows::FastestKernels());

// Rotates the picture about its centre by `hundredthsOfDegree` (positive:
// clockwise on screen) with bilinear sampling (1/128-pixel steps), keeping
// the frame; corners that come from outside the picture are black.
void Rotate(ToolkitBitmap& bitmap, int hundredthsOfDegree,
            const rows::RowKernels& kernels = rows::FastestKernels());

// Sharpens each colour channel: x + amount * (8x - sum of the 8 neighbours)
// / 64, amount 0 (unchanged) to 16 (values outside are clamped to that).
void Sharpen(ToolkitBitmap& bitmap, int amount);

}  // namespace zvp
