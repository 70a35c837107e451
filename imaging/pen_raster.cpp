#include "imaging/pen_raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zvp {
namespace {

// A pixel is covered when its centre lies within 1.5 pixels of the stroke's
// centre line: 3 pixels across, the ends and joins round. The points are
// snapped to pixel centres first, so every distance is exact in integers and
// a stroke is equally wide wherever it lies: (2 * 1.5)^2 = 9.
constexpr int64_t kReachSquaredTimesFour = 9;
// Pixels further than this from the centre line (across the main direction)
// are never covered.
constexpr int32_t kReach = 3;

struct Pixel {
    int32_t x;
    int32_t y;
};

bool Covered(Pixel p, Pixel a, Pixel b) {
    const int64_t dx = b.x - a.x;
    const int64_t dy = b.y - a.y;
    const int64_t vx = p.x - a.x;
    const int64_t vy = p.y - a.y;
    const int64_t along = vx * dx + vy * dy;
    const int64_t length2 = dx * dx + dy * dy;
    if (length2 == 0 || along <= 0) {
        return 4 * (vx * vx + vy * vy) <= kReachSquaredTimesFour;
    }
    if (along >= length2) {
        const int64_t wx = p.x - b.x;
        const int64_t wy = p.y - b.y;
        return 4 * (wx * wx + wy * wy) <= kReachSquaredTimesFour;
    }
    const int64_t across = vx * dy - vy * dx;
    return 4 * across * across <= kReachSquaredTimesFour * length2;
}

class Burner {
public:
    Burner(const PenCanvas& canvas, PenRgb colour) : canvas_(canvas), colour_(colour) {}

    // Walks the segment along its longer axis and tests the few pixels
    // across it at each step, so a long diagonal costs its length, not the
    // area of its bounding box.
    void Segment(Pixel a, Pixel b) {
        const bool alongX = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
        const int32_t from = alongX ? std::min(a.x, b.x) : std::min(a.y, b.y);
        const int32_t to = alongX ? std::max(a.x, b.x) : std::max(a.y, b.y);
        for (int32_t major = from - 1; major <= to + 1; ++major) {
            const int32_t centre = CentreAcross(a, b, alongX, major);
            for (int32_t minor = centre - kReach; minor <= centre + kReach; ++minor) {
                const Pixel p = alongX ? Pixel{major, minor} : Pixel{minor, major};
                if (Covered(p, a, b)) {
                    Plot(p);
                }
            }
        }
    }

private:
    // Where the centre line crosses row (or column) `major`, clamped to the
    // segment so the round ends are reached too.
    static int32_t CentreAcross(Pixel a, Pixel b, bool alongX, int32_t major) {
        const int64_t a0 = alongX ? a.x : a.y;
        const int64_t a1 = alongX ? a.y : a.x;
        const int64_t b0 = alongX ? b.x : b.y;
        const int64_t b1 = alongX ? b.y : b.x;
        if (a0 == b0) {
            return static_cast<int32_t>(a1);
        }
        const int64_t m = std::clamp<int64_t>(major, std::min(a0, b0), std::max(a0, b0));
        // Rounded to the nearest pixel; the test around it decides exactly.
        const int64_t numerator = 2 * (m - a0) * (b1 - a1) + (b0 - a0);
        const int64_t denominator = 2 * (b0 - a0);
        int64_t quotient = numerator / denominator;
        if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) {
            --quotient;  // floor, not truncation
        }
        return static_cast<int32_t>(a1 + quotient);
    }

    void Plot(Pixel p) {
        if (p.x < 0 || p.y < 0 || static_cast<uint32_t>(p.x) >= canvas_.width ||
            static_cast<uint32_t>(p.y) >= canvas_.height) {
            return;
        }
        const uint32_t row =
            canvas_.bottomUp ? canvas_.height - 1 - static_cast<uint32_t>(p.y) : p.y;
        uint8_t* pixel =
            canvas_.bits + row * canvas_.stride + static_cast<size_t>(p.x) * canvas_.bytesPerPixel;
        pixel[0] = colour_.blue;
        pixel[1] = colour_.green;
        pixel[2] = colour_.red;
    }

    const PenCanvas& canvas_;
    const PenRgb colour_;
};

}  // namespace

PenCanvas PictureCanvas(uint8_t* bits, uint32_t width, uint32_t height) {
    return {bits, width, height, (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}, 3, true};
}

int32_t PixelOfPenUnits(uint16_t units, uint32_t extent) {
    if (extent == 0) {
        return 0;
    }
    const uint64_t pixel = (uint64_t{units} * extent) / kPenUnits;
    return static_cast<int32_t>(std::min<uint64_t>(pixel, extent - 1));
}

void BurnStrokes(const std::vector<PenStroke>& strokes, const PenCanvas& canvas) {
    if (canvas.bits == nullptr || canvas.width == 0 || canvas.height == 0) {
        return;
    }
    for (const PenStroke& stroke : strokes) {
        if (stroke.points.empty()) {
            continue;
        }
        Burner burner(canvas, RgbOf(stroke.colour));
        const auto pixelOf = [&canvas](PenPoint point) {
            return Pixel{PixelOfPenUnits(point.x, canvas.width),
                         PixelOfPenUnits(point.y, canvas.height)};
        };
        Pixel previous = pixelOf(stroke.points.front());
        if (stroke.points.size() == 1) {
            burner.Segment(previous, previous);
        }
        for (size_t i = 1; i < stroke.points.size(); ++i) {
            const Pixel next = pixelOf(stroke.points[i]);
            burner.Segment(previous, next);
            previous = next;
        }
    }
}

DrawnPicture::DrawnPicture(int32_t width, int32_t height, const uint8_t* bits,
                           const std::vector<PenStroke>& strokes) {
    const uint32_t columns = width > 0 ? static_cast<uint32_t>(width) : 0;
    const uint32_t rows = static_cast<uint32_t>(std::abs(height));
    if (strokes.empty() || bits == nullptr || columns == 0 || rows == 0) {
        original_ = bits;
        return;
    }
    PenCanvas canvas = PictureCanvas(nullptr, columns, rows);
    canvas.bottomUp = height > 0;
    const size_t bytes = canvas.stride * rows;
    copy_.reset(new (std::nothrow) uint8_t[bytes]);
    if (!copy_) {
        return;
    }
    std::memcpy(copy_.get(), bits, bytes);
    canvas.bits = copy_.get();
    BurnStrokes(strokes, canvas);
}

}  // namespace zvp
