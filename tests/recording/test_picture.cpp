/*
 * Builds the synthetic bottom-up BGR test frame and reads its pixels back by top-down coordinates.
 * MakeTestPicture paints each pixel in layers, each overwriting the one before: shaded paper, text
 * strokes, colour chart, then the moving block, with optional grain added last. PixelAt undoes the
 * row flip.
 */
#include "tests/recording/test_picture.h"

#include <algorithm>

#include "recording/video_format.h"

namespace zvp::recording::testing {

std::vector<std::uint8_t> MakeTestPicture(int frameNumber, bool sensorNoise) {
    // The grain generator is seeded from the frame number, so a frame can be reproduced, yet its
    // grain differs from the next frame's.
    std::uint32_t grain = 0x9E3779B9u * static_cast<std::uint32_t>(frameNumber + 1);
    constexpr int kWidth = kRecordWidth;
    constexpr int kHeight = kRecordHeight;
    std::vector<std::uint8_t> bits(kRecordFrameBytes);
    // The block's left edge runs from 40 to 539, moving 7 pixels per frame and wrapping every 500
    // steps. At 539 the 60-pixel block still ends at 599, before 610.
    const int blockX = 40 + (frameNumber * 7) % 500;
    for (int y = 0; y < kHeight; ++y) {
        // The top row, y = 0, is stored last, as a bottom-up bitmap needs.
        std::uint8_t* row = bits.data() + std::size_t(kHeight - 1 - y) * kWidth * 3;
        for (int x = 0; x < kWidth; ++x) {
            // Paper with a soft shading.
            int b = 225 - y / 16, g = 230 - y / 20, r = 235 - x / 40;
            // Lines of text: short dark strokes in rows of 12 pixels.
            const bool textRow = y > 60 && y < 330 && (y % 24) < 12;
            const bool stroke = ((x * 7 + y * 3 + (x / 9) * 13) % 11) < 4;
            if (textRow && x > 30 && x < 610 && stroke) {
                b = g = r = 30;
            }
            // A colour chart along the bottom.
            if (y > 380 && y < 470 && x > 30 && x < 610) {
                // The patches are 58 pixels wide: x from 31 to 609 gives patches 0 to 9.
                const int patch = (x - 30) / 58;
                b = (patch * 83) % 256;
                g = (patch * 151) % 256;
                r = (patch * 47 + 60) % 256;
            }
            // Something that moves.
            if (y > 340 && y < 372 && x >= blockX && x < blockX + 60) {
                b = 20, g = 40, r = 200;
            }
            if (sensorNoise) {
                grain = grain * 1664525u + 1013904223u;
                // A linear congruential step advances the grain once per pixel. The same shift
                // goes to all three channels, so the grain changes brightness, not hue, and the
                // clamps keep each channel in 0..255.
                const int shift = static_cast<int>(grain >> 29) - 3;  // -3 .. 4
                b = std::clamp(b + shift, 0, 255);
                g = std::clamp(g + shift, 0, 255);
                r = std::clamp(r + shift, 0, 255);
            }
            row[x * 3 + 0] = static_cast<std::uint8_t>(b);
            row[x * 3 + 1] = static_cast<std::uint8_t>(g);
            row[x * 3 + 2] = static_cast<std::uint8_t>(r);
        }
    }
    return bits;
}

Bgr PixelAt(const std::vector<std::uint8_t>& bottomUp, int x, int y) {
    const std::uint8_t* p =
        bottomUp.data() + (std::size_t(kRecordHeight - 1 - y) * kRecordWidth + x) * 3;
    return Bgr{p[0], p[1], p[2]};
}

}  // namespace zvp::recording::testing
