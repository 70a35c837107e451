/*
 * Paints a fixed test scene onto an in-memory RGB Canvas: a grey desk, a lighter page, rows of
 * glyph-like strokes, a 12-patch colour chart, grey and hue gradients, a red ring and then noise.
 * The scene is then converted either to 24-bit blue-green-red bytes or to the camera's packed Cr,
 * Y, Cb, Y pairs. Layout is proportional to width and height, and every random source uses a fixed
 * seed, so a given size always gives the same bytes. MakeDocumentFrame builds such a camera frame
 * together with an empty output buffer for conversion tests.
 */
#include "tests/imaging/synthetic_document.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace zvp::testing {
namespace {

// Channels are ints so that adding noise can go past 0..255 before it is clamped.
struct Rgb {
    int r, g, b;
};

// Row-major pixel store. Fill and Put clip to the canvas; At does not.
class Canvas {
public:
    // The pixels start value-initialised, that is all zero (black).
    Canvas(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

    // Fills the half-open rectangle [x0, x1) x [y0, y1), clipped to the canvas; if x1 <= x0 or y1
    // <= y0, nothing is filled.
    void Fill(int x0, int y0, int x1, int y1, Rgb colour) {
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
                pixels_[y * width_ + x] = colour;
            }
        }
    }
    // Points outside the canvas are dropped, which lets the ring stick out past the edges.
    void Put(int x, int y, Rgb colour) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            pixels_[y * width_ + x] = colour;
        }
    }
    // There is no bounds check here, so callers must pass coordinates inside the canvas.
    Rgb At(int x, int y) const { return pixels_[y * width_ + x]; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Lines of "words": each glyph a 5 x 7 cell pattern from a fixed generator,
// drawn in strokes of `scale` pixels, like print seen by the camera.
void DrawText(Canvas& canvas, int left, int top, int right, int bottom, int scale) {
    // A fixed seed makes the text identical on every call.
    std::mt19937 random(7);
    // A glyph is 5 cells plus 1 gap column wide, and a line is 7 cell rows plus 4 gap rows tall,
    // all in units of scale.
    const int glyphWidth = 6 * scale;
    const int lineHeight = 11 * scale;
    // A line is drawn only if a whole 7-row glyph fits above bottom.
    for (int y = top; y + 7 * scale < bottom; y += lineHeight) {
        int x = left;
        while (x + glyphWidth < right) {
            // Words have 2 to 8 glyphs.
            const int word = 2 + static_cast<int>(random() % 7);
            for (int g = 0; g < word && x + glyphWidth < right; ++g, x += glyphWidth) {
                // Each mt19937 draw is 32 bits, so two draws give 64 bits, of which only the low
                // 35 (one per cell) are used.
                const uint64_t bits = uint64_t{random()} << 32 | random();
                for (int cell = 0; cell < 35; ++cell) {
                    // Vertical strokes at the sides make it read as letters.
                    const int cx = cell % 5;
                    const int cy = cell / 5;
                    // When bit 0 is set, every cell of both side columns is inked.
                    const bool stroke = (bits >> cell) & 1 || ((cx == 0 || cx == 4) && (bits & 1));
                    // Only cells in the outer columns or in rows 0, 3 and 6 are ever inked; for
                    // example, cell cx = 2, cy = 1 never is, so glyphs are built from side strokes
                    // and three bars.
                    if (stroke && (cx == 0 || cx == 4 || cy == 0 || cy == 3 || cy == 6)) {
                        canvas.Fill(x + cx * scale, y + cy * scale, x + (cx + 1) * scale,
                                    y + (cy + 1) * scale, {30, 30, 40});
                    }
                }
            }
            // Leaves a gap of two glyph widths between words.
            x += glyphWidth * 2;
        }
    }
}

void DrawColourChart(Canvas& canvas, int left, int top, int cell) {
    // Twelve patches are laid out in two rows of six.
    const Rgb chart[12] = {{115, 82, 68},   {194, 150, 130}, {98, 122, 157}, {87, 108, 67},
                           {133, 128, 177}, {103, 189, 170}, {214, 126, 44}, {80, 91, 166},
                           {193, 90, 99},   {94, 60, 108},   {157, 188, 64}, {224, 163, 46}};
    for (int i = 0; i < 12; ++i) {
        const int x = left + (i % 6) * cell;
        const int y = top + (i / 6) * cell;
        // Each patch is inset by 2 pixels on every side, so neighbouring patches are separated by
        // 4 pixels of page.
        canvas.Fill(x + 2, y + 2, x + cell - 2, y + cell - 2, chart[i]);
    }
}

void DrawGradients(Canvas& canvas, int left, int top, int right, int band) {
    for (int x = left; x < right; ++x) {
        // t runs from 0 in the first column to 255 in the last; max(1, ...) avoids dividing by
        // zero when the band is one column wide. For example, with 256 columns the last column
        // gives 255 * 255 / 255 = 255.
        const int t = (x - left) * 255 / std::max(1, right - left - 1);
        canvas.Fill(x, top, x + 1, top + band, {t, t, t});
        // Red falls as t rises, blue rises, and green peaks in the middle: t = 0 gives (255, 0,
        // 0), t = 127 gives (128, 254, 127) and t = 255 gives (0, 0, 255).
        const Rgb hue = {255 - t, std::min(2 * t, 2 * (255 - t)), t};
        canvas.Fill(x, top + band, x + 1, top + 2 * band, hue);
    }
}

void DrawCircle(Canvas& canvas, int cx, int cy, int radius, int thickness) {
    // Scans the square around the ring, and each pixel whose distance from the centre lies within
    // thickness / 2 of the radius is painted.
    for (int y = cy - radius - thickness; y <= cy + radius + thickness; ++y) {
        for (int x = cx - radius - thickness; x <= cx + radius + thickness; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (std::abs(d - radius) < thickness / 2.0) {
                canvas.Put(x, y, {200, 40, 40});
            }
        }
    }
}

Canvas DrawDocument(int width, int height) {
    Canvas canvas(width, height);
    canvas.Fill(0, 0, width, height, {90, 90, 85});  // the desk around the page
    const int margin = width / 16;
    // The page is inset by one margin at the sides and half a margin at the top and bottom.
    canvas.Fill(margin, margin / 2, width - margin, height - margin / 2, {238, 236, 230});
    // Stroke size grows with width: 640 gives 2, and anything under 640 gives 1.
    const int scale = std::max(1, width / 320);
    // Text fills the page down to half its height, the chart starts at 55 %, the gradients at 80
    // %, and the ring sits at 65 % down and three quarters across.
    DrawText(canvas, margin * 2, margin, width - margin * 2, height * 5 / 10, scale);
    DrawColourChart(canvas, margin * 2, height * 11 / 20, width / 14);
    DrawGradients(canvas, margin * 2, height * 16 / 20, width - margin * 2, height / 20);
    DrawCircle(canvas, width * 3 / 4, height * 13 / 20, width / 12, std::max(2, scale * 2));
    // A little sensor noise so flat areas are not perfectly flat.
    std::mt19937 noise(11);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Adds the same offset in -2..2 to all three channels of each pixel, clamped to
            // 0..255.
            const int n = static_cast<int>(noise() % 5) - 2;
            Rgb p = canvas.At(x, y);
            canvas.Put(x, y,
                       {std::clamp(p.r + n, 0, 255), std::clamp(p.g + n, 0, 255),
                        std::clamp(p.b + n, 0, 255)});
        }
    }
    return canvas;
}

uint8_t Byte(double value) {
    // Rounds to the nearest integer and clamps to 0..255.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

std::vector<uint8_t> SyntheticDocumentBgr(int width, int height) {
    const Canvas canvas = DrawDocument(width, height);
    // Casting to size_t before multiplying keeps the product of large sizes from overflowing int.
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb p = canvas.At(x, y);
            uint8_t* out = &bgr[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = static_cast<uint8_t>(p.b);
            out[1] = static_cast<uint8_t>(p.g);
            out[2] = static_cast<uint8_t>(p.r);
        }
    }
    return bgr;
}

std::vector<uint8_t> SyntheticDocumentFrame(int width, int height) {
    const Canvas canvas = DrawDocument(width, height);
    // Two bytes per pixel, with no row padding.
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 2);
    for (int y = 0; y < height; ++y) {
        // Works on pixel pairs, so width must be even: At(x + 1, y) is read without a check.
        for (int x = 0; x < width; x += 2) {
            double luma[2];
            double cb = 0;
            double cr = 0;
            for (int i = 0; i < 2; ++i) {
                const Rgb p = canvas.At(x + i, y);
                // Full-range BT.601 weights. The 0.5 factors make cb and cr the average over the
                // pair; for example, a grey pair with r = g = b = 100 gives luma 100 and cb = cr =
                // 0, so the output is 128, 100, 128, 100.
                luma[i] = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
                cb += 0.5 * (0.564 * (p.b - luma[i]));
                cr += 0.5 * (0.713 * (p.r - luma[i]));
            }
            uint8_t* out = &frame[(static_cast<size_t>(y) * width + x) * 2];
            out[0] = Byte(128 + cr);
            out[1] = Byte(luma[0]);
            out[2] = Byte(128 + cb);
            out[3] = Byte(luma[1]);
        }
    }
    return frame;
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        // Each byte keeps only the low 8 bits of a 32-bit draw.
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

DocumentFrame MakeDocumentFrame(int width) {
    // For example, a width of 640 gives a height of 512.
    const int height = width * 4 / 5;
    DocumentFrame frame{width, height, SyntheticDocumentFrame(width, height), {}};
    // The picture buffer holds 3 bytes for each 2 camera bytes, that is 3 bytes per pixel with no
    // row padding: 655360 camera bytes at 640 x 512 give 983040.
    frame.picture.resize(frame.camera.size() / 2 * 3);
    return frame;
}

}  // namespace zvp::testing
