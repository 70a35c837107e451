#include "imaging/toolkit_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "imaging/yuv_rows.h"

namespace zvp {
namespace {

// Luminance weights of blue, green and red scaled by 256 (BT.601); they add
// up to 256, so a grey pixel keeps its value exactly.
constexpr int kLumaBlue = 29;
constexpr int kLumaGreen = 150;
constexpr int kLumaRed = 77;

// Writes the luminance of every pixel into rows of width + 2 bytes whose
// first and last bytes repeat the border pixels, so the 3 x 3 kernels below
// need no border cases. The scratch buffer holds it: (width + 2) * height
// never exceeds the picture's 3 * width * height bytes.
uint8_t* PaddedLumaPlane(ToolkitBitmap& bitmap) {
    const int width = bitmap.Width();
    const size_t paddedWidth = static_cast<size_t>(width) + 2;
    uint8_t* plane = bitmap.Scratch();
    for (int row = 0; row < bitmap.Height(); ++row) {
        const uint8_t* __restrict in = bitmap.Row(row);
        uint8_t* __restrict out = plane + paddedWidth * static_cast<size_t>(row) + 1;
        for (int x = 0; x < width; ++x) {
            out[x] = static_cast<uint8_t>((kLumaBlue * in[3 * x] + kLumaGreen * in[3 * x + 1] +
                                           kLumaRed * in[3 * x + 2] + 128) >>
                                          8);
        }
        out[-1] = out[0];
        out[width] = out[width - 1];
    }
    return plane;
}

// The three padded luminance rows around `row`, the picture's border rows
// standing in for the missing ones. `above` is the row higher on screen,
// which in a bottom-up picture is the next one in memory.
struct Neighbourhood {
    const uint8_t* above;
    const uint8_t* middle;
    const uint8_t* below;
};

Neighbourhood RowsAround(const uint8_t* plane, int row, int height, size_t paddedWidth) {
    const auto at = [&](int r) { return plane + paddedWidth * static_cast<size_t>(r); };
    return {at(std::min(row + 1, height - 1)), at(row), at(std::max(row - 1, 0))};
}

void EdgeRow(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict m,
             const uint8_t* __restrict b, int width, int gainQ8, int threshold) {
    for (int x = 0; x < width; ++x) {
        const int gx = (a[x + 2] + 2 * m[x + 2] + b[x + 2]) - (a[x] + 2 * m[x] + b[x]);
        const int gy = (a[x] + 2 * a[x + 1] + a[x + 2]) - (b[x] + 2 * b[x + 1] + b[x + 2]);
        const int magnitude = ((std::abs(gx) + std::abs(gy)) * gainQ8) >> 8;
        const int value = magnitude < threshold ? 0 : std::min(magnitude, 255);
        out[3 * x] = static_cast<uint8_t>(value);
        out[3 * x + 1] = static_cast<uint8_t>(value);
        out[3 * x + 2] = static_cast<uint8_t>(value);
    }
}

// Neighbour positions (row offset on screen: +1 above; column offset) in
// counter-clockwise order from the top, the order of EmbossLight.
struct Offset {
    int up;
    int right;
};
constexpr Offset kCompass[8] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};

struct EmbossTaps {
    const uint8_t* toward[3];  // neighbours on the side of the light
    const uint8_t* away[3];    // and on the opposite side
};

// For output column x the taps read tap[x]: the pointers already hold the
// row and the padded column of each neighbour.
EmbossTaps TapsFor(const Neighbourhood& rows, int light) {
    const auto tap = [&](Offset o) {
        const uint8_t* row = o.up > 0 ? rows.above : (o.up < 0 ? rows.below : rows.middle);
        return row + 1 + o.right;
    };
    EmbossTaps taps{};
    for (int i = 0; i < 3; ++i) {
        const Offset toward = kCompass[(light + 7 + i) % 8];
        taps.toward[i] = tap(toward);
        taps.away[i] = tap({-toward.up, -toward.right});
    }
    return taps;
}

void EmbossRow(uint8_t* __restrict out, const EmbossTaps& t, int width, int depthQ8) {
    const uint8_t* __restrict t0 = t.toward[0];
    const uint8_t* __restrict t1 = t.toward[1];
    const uint8_t* __restrict t2 = t.toward[2];
    const uint8_t* __restrict a0 = t.away[0];
    const uint8_t* __restrict a1 = t.away[1];
    const uint8_t* __restrict a2 = t.away[2];
    for (int x = 0; x < width; ++x) {
        // Brightness is height: a surface rising away from the light faces it.
        const int slope = (a0[x] + a1[x] + a2[x]) - (t0[x] + t1[x] + t2[x]);
        const uint8_t value = ClampToByte(128 + ((slope * depthQ8) >> 8));
        out[3 * x] = value;
        out[3 * x + 1] = value;
        out[3 * x + 2] = value;
    }
}

inline uint8_t SharpenValue(int centre, int neighbourSum, int amount) {
    return ClampToByte(centre + ((amount * (8 * centre - neighbourSum)) >> 6));
}

// One row of sharpening over its bytes; the neighbours of a channel byte are
// three bytes apart. The first and last pixel repeat themselves outside.
void SharpenRow(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict m,
                const uint8_t* __restrict b, int width, int amount) {
    const int bytes = 3 * width;
    const auto edgeByte = [&](int i) {
        const int left = i - 3 < 0 ? i : i - 3;
        const int right = i + 3 >= bytes ? i : i + 3;
        const int sum = a[left] + a[i] + a[right] + m[left] + m[right] + b[left] + b[i] + b[right];
        out[i] = SharpenValue(m[i], sum, amount);
    };
    for (int i = 0; i < std::min(3, bytes); ++i) {
        edgeByte(i);
    }
    for (int i = 3; i < bytes - 3; ++i) {
        const int sum =
            a[i - 3] + a[i] + a[i + 3] + m[i - 3] + m[i + 3] + b[i - 3] + b[i] + b[i + 3];
        out[i] = SharpenValue(m[i], sum, amount);
    }
    for (int i = std::max(3, bytes - 3); i < bytes; ++i) {
        edgeByte(i);
    }
}

// Rotation in 16.16 fixed point. Coordinates are on screen (y grows down);
// the source point of destination (x, y) is the destination turned back by
// the angle about the centre ((w - 1) / 2, (h - 1) / 2), so that 0 degrees
// is exactly the identity and 180 degrees exactly flips both ways.
struct RotationStep {
    int32_t startX, startY;  // source point of the row's first pixel
    int32_t stepX, stepY;    // change per destination pixel
};

RotationStep RowStart(int screenRow, int32_t cosQ, int32_t sinQ, int64_t centreX, int64_t centreY) {
    const int64_t dy = (int64_t{screenRow} << 16) - centreY;
    const int64_t dx = -centreX;
    return {static_cast<int32_t>(centreX + ((dx * cosQ + dy * sinQ) >> 16)),
            static_cast<int32_t>(centreY + ((-dx * sinQ + dy * cosQ) >> 16)), cosQ, -sinQ};
}

void RotateRow(uint8_t* __restrict out, const ToolkitBitmap& source, const RotationStep& step) {
    const int width = source.Width();
    const int height = source.Height();
    const int32_t maxX = (width - 1) << 16;
    const int32_t maxY = (height - 1) << 16;
    const auto inside = [&](int x) {
        const int32_t sx = step.startX + x * step.stepX;
        const int32_t sy = step.startY + x * step.stepY;
        return sx >= 0 && sx <= maxX && sy >= 0 && sy <= maxY;
    };
    // The source points of a row lie on a line, so those inside the picture
    // form one run; everything around it is black.
    int first = 0;
    while (first < width && !inside(first)) {
        ++first;
    }
    int last = width - 1;
    while (last >= first && !inside(last)) {
        --last;
    }
    std::memset(out, 0, 3 * static_cast<size_t>(first));
    for (int x = first; x <= last; ++x) {
        const int32_t sx = step.startX + x * step.stepX;
        const int32_t sy = step.startY + x * step.stepY;
        const int x0 = sx >> 16;
        const int y0 = sy >> 16;
        const int fx = (sx >> 8) & 0xFF;
        const int fy = (sy >> 8) & 0xFF;
        const int x1 = x0 + (x0 < width - 1 ? 1 : 0);
        const int y1 = y0 + (y0 < height - 1 ? 1 : 0);
        // Screen row y is memory row height - 1 - y in a bottom-up picture.
        const uint8_t* top = source.Row(height - 1 - y0);
        const uint8_t* bottom = source.Row(height - 1 - y1);
        for (int c = 0; c < 3; ++c) {
            const int p00 = top[3 * x0 + c];
            const int p01 = top[3 * x1 + c];
            const int p10 = bottom[3 * x0 + c];
            const int p11 = bottom[3 * x1 + c];
            const int upper = (p00 << 8) + (p01 - p00) * fx;
            const int lower = (p10 << 8) + (p11 - p10) * fx;
            out[3 * x + c] =
                static_cast<uint8_t>(((upper << 8) + (lower - upper) * fy + 32768) >> 16);
        }
    }
    const int after = std::max(last + 1, first);
    std::memset(out + 3 * static_cast<size_t>(after), 0, 3 * static_cast<size_t>(width - after));
}

// Filters that write into the scratch buffer leave the DIB row padding zero.
void ClearRowPadding(uint8_t* row, int width, size_t stride) {
    const size_t used = 3 * static_cast<size_t>(width);
    std::memset(row + used, 0, stride - used);
}

}  // namespace

void EdgeDetect(ToolkitBitmap& bitmap, int gainPercent, int threshold) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    const size_t paddedWidth = static_cast<size_t>(width) + 2;
    const uint8_t* plane = PaddedLumaPlane(bitmap);
    const int gainQ8 = std::clamp(gainPercent, 0, 10000) * 256 / 100;
    for (int row = 0; row < height; ++row) {
        const Neighbourhood rows = RowsAround(plane, row, height, paddedWidth);
        EdgeRow(bitmap.Row(row), rows.above, rows.middle, rows.below, width, gainQ8, threshold);
    }
}

void Emboss(ToolkitBitmap& bitmap, EmbossLight light, int depth) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    const size_t paddedWidth = static_cast<size_t>(width) + 2;
    const uint8_t* plane = PaddedLumaPlane(bitmap);
    const int depthQ8 = std::clamp(depth, 0, 1000) * 256 / 1000;
    const int direction = static_cast<int>(light) & 7;
    for (int row = 0; row < height; ++row) {
        const Neighbourhood rows = RowsAround(plane, row, height, paddedWidth);
        EmbossRow(bitmap.Row(row), TapsFor(rows, direction), width, depthQ8);
    }
}

void Rotate(ToolkitBitmap& bitmap, int hundredthsOfDegree) {
    const double radians = hundredthsOfDegree / 100.0 * (3.14159265358979323846 / 180.0);
    const auto cosQ = static_cast<int32_t>(std::lround(std::cos(radians) * 65536.0));
    const auto sinQ = static_cast<int32_t>(std::lround(std::sin(radians) * 65536.0));
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    // Doubled halves: the centre may lie between two pixels.
    const int64_t centreX = int64_t{width - 1} << 15;
    const int64_t centreY = int64_t{height - 1} << 15;
    uint8_t* output = bitmap.Scratch();
    for (int row = 0; row < height; ++row) {
        const RotationStep step = RowStart(height - 1 - row, cosQ, sinQ, centreX, centreY);
        uint8_t* out = output + bitmap.Stride() * static_cast<size_t>(row);
        RotateRow(out, bitmap, step);
        ClearRowPadding(out, width, bitmap.Stride());
    }
    bitmap.SwapWithScratch();
}

void Sharpen(ToolkitBitmap& bitmap, int amount) {
    const int height = bitmap.Height();
    const int clamped = std::clamp(amount, 0, 16);
    uint8_t* output = bitmap.Scratch();
    for (int row = 0; row < height; ++row) {
        const uint8_t* above = bitmap.Row(std::min(row + 1, height - 1));
        const uint8_t* below = bitmap.Row(std::max(row - 1, 0));
        uint8_t* out = output + bitmap.Stride() * static_cast<size_t>(row);
        SharpenRow(out, above, bitmap.Row(row), below, bitmap.Width(), clamped);
        ClearRowPadding(out, bitmap.Width(), bitmap.Stride());
    }
    bitmap.SwapWithScratch();
}

}  // namespace zvp
