// Turning a finished 24-bit bottom-up picture in place: mirrored (left and
// right swapped) or flipped (top and bottom swapped). Each is its own
// inverse, so a picture shown one way is brought to the other by the same
// call; live pictures are turned while they are converted instead.
#pragma once

#include <cstdint>

namespace zvp {

// Both take the picture's width and height in pixels; rows are padded to a
// multiple of four bytes as in every DIB. Nothing happens for a null picture
// or a size that is not positive.
void MirrorPicture(uint8_t* bits, int width, int height);
void FlipPicture(uint8_t* bits, int width, int height);

}  // namespace zvp
