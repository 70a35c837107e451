/*
 * Turns a padded 24-bit picture in place by swapping pixels or rows from both ends toward the
 * middle, so no second buffer is needed.
 */
#include "imaging/picture_turn.h"

#include <algorithm>
#include <cstddef>

#include "imaging/toolkit_bitmap.h"

namespace zvp {

void MirrorPicture(uint8_t* bits, int width, int height) {
    if (bits == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const size_t stride = DibStride(width);
    for (int row = 0; row < height; ++row) {
        uint8_t* left = bits + stride * static_cast<size_t>(row);
        // For width 1 right equals left and the row is skipped; an odd width leaves its middle
        // pixel in place.
        uint8_t* right = left + 3 * static_cast<size_t>(width - 1);
        for (; left < right; left += 3, right -= 3) {
            std::swap_ranges(left, left + 3, right);
        }
    }
}

void FlipPicture(uint8_t* bits, int width, int height) {
    if (bits == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const size_t stride = DibStride(width);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = bits + stride * static_cast<size_t>(top);
        // Whole strides are swapped, padding included; an odd height leaves its middle row where
        // it is.
        std::swap_ranges(a, a + stride, bits + stride * static_cast<size_t>(bottom));
    }
}

}  // namespace zvp
