// The bytes Copy puts on the clipboard: a device-independent bitmap (a
// BITMAPINFOHEADER followed by 24-bit rows, bottom-up), built from the
// picture as the user sees it. Kept free of the window system so that the
// layout can be checked byte by byte.
#pragma once

#include <cstdint>
#include <vector>

namespace zvp {

// A picture as the program draws it: rows of blue, green, red bytes, the
// bottom row first, each row padded to a multiple of four bytes.
struct SeenPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bits;
};

// A copy of `height` padded rows at `bits`; an empty picture when there is
// nothing to copy (no bits or no pixels).
SeenPicture CopyOfPicture(const uint8_t* bits, uint32_t width, uint32_t height);

// The header and the rows; empty when the picture has no pixels or fewer
// bytes than its rows need.
std::vector<uint8_t> ClipboardDibOf(const SeenPicture& picture);

}  // namespace zvp
