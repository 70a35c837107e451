/*
 * Builds the pen's monochrome cursor from a text picture of a pencil and hands out the same handle
 * on every call. MakePenCursor turns each character into one bit in each of two 32-by-32 planes,
 * and PenCursor makes the cursor only on its first call, through a function-local static.
 */
#include "app/pen_cursor.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kCursorSize = 32;
// The tip, bottom left.
constexpr int kHotSpotX = 0;
// Row 31 is the last of the 32 rows, and its column 0 is an 'X': the pencil's point.
constexpr int kHotSpotY = 31;

// 'X' black, 'o' white, '.' the picture shows through.
constexpr const char* kPencil[kCursorSize] = {
    "................................", "................................",
    "................................", "................................",
    "......................XX........", ".....................XooX.......",
    "....................XooooX......", "...................XooooooX.....",
    "..................XooooooooX....", ".................XoooooooooX....",
    "................XoooooooooX.....", "...............XoooooooooX......",
    "..............XoooooooooX.......", ".............XoooooooooX........",
    "............XoooooooooX.........", "...........XoooooooooX..........",
    "..........XoooooooooX...........", ".........XoooooooooX............",
    "........XoooooooooX.............", ".......XoooooooooX..............",
    "......XoooooooooX...............", ".....XoooooooooX................",
    "....XXXoooooooX.................", "....XoXXoooooX..................",
    "...XoooXXoooX...................", "...XooooXXoX....................",
    "..XooooooXX.....................", "..XoooooXX......................",
    ".XXXooXX........................", ".XXXXX..........................",
    "XXXX............................", "XX..............................",
};

// Four bytes hold a row of 32 pixels at one bit each, so each plane is 32 * 4 = 128 bytes.
constexpr int kRowBytes = kCursorSize / 8;
using Plane = std::array<uint8_t, kCursorSize * kRowBytes>;

HCURSOR MakePenCursor() {
    // A monochrome cursor: where the AND plane is 1 the screen shows
    // through; elsewhere the XOR plane gives black (0) or white (1).
    Plane andPlane{};
    Plane xorPlane{};
    for (int y = 0; y < kCursorSize; ++y) {
        for (int x = 0; x < kCursorSize; ++x) {
            // The most significant bit comes first. For x = 10 the bit is 0x80 >> 2 = 0x20 in byte
            // 1 of the row, and at y = 5 that byte sits at index 5 * 4 + 1 = 21.
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            const size_t at = static_cast<size_t>(y * kRowBytes + x / 8);
            switch (kPencil[y][x]) {
                case '.':
                    andPlane[at] |= bit;
                    break;
                case 'o':
                    xorPlane[at] |= bit;
                    break;
                // An 'X' leaves both bits at 0, and AND 0 with XOR 0 shows black.
                default:
                    break;
            }
        }
    }
    return ::CreateCursor(::GetModuleHandleW(nullptr), kHotSpotX, kHotSpotY, kCursorSize,
                          kCursorSize, andPlane.data(), xorPlane.data());
}

}  // namespace

HCURSOR PenCursor() {
    // Initialised on the first call only; a null result is kept as well and never retried.
    static const HCURSOR cursor = MakePenCursor();
    return cursor;
}
