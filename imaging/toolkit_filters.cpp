#include "imaging/toolkit_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/toolkit_rows.h"
#include "imaging/yuv_rows.h"

namespace zvp {
namespace {

// The luminance of every pixel in rows of width + 2 bytes whose first and
// last bytes repeat the border pixels, so the 3 x 3 kernels need no border
// cases, followed by one row for a kernel's output. The scratch buffer holds
// them: (width + 2) * height + width fits its 3 * width * height bytes plus
// slack.
struct LumaPlane {
    uint8_t* rows;
    size_t paddedWidth;
    uint8_t* output;
};

LumaPlane MakeLumaPlane(ToolkitBitmap& bitmap, const rows::RowKernels& kernels) {
    const int width = bitmap.Width();
    const size_t paddedWidth = static_cast<size_t>(width) + 2;
    uint8_t* plane = bitmap.Scratch();
    for (int row = 0; row < bitmap.Height(); ++row) {
        uint8_t* out = plane + paddedWidth * static_cast<size_t>(row) + 1;
        kernels.bgrToLuma(out, bitmap.Row(row), width);
        out[-1] = out[0];
        out[width] = out[width - 1];
    }
    return {plane, paddedWidth, plane + paddedWidth * static_cast<size_t>(bitmap.Height())};
}

// The three padded luminance rows around `row`, the picture's border rows
// standing in for the missing ones. `above` is the row higher on screen,
// which in a bottom-up picture is the next one in memory.
struct Neighbourhood {
    const uint8_t* above;
    const uint8_t* middle;
    const uint8_t* below;
};

Neighbourhood RowsAround(const LumaPlane& plane, int row, int height) {
    const auto at = [&](int r) { return plane.rows + plane.paddedWidth * static_cast<size_t>(r); };
    return {at(std::min(row + 1, height - 1)), at(row), at(std::max(row - 1, 0))};
}

// Neighbour positions (row offset on screen: +1 above; column offset) in
// counter-clockwise order from the top, the order of EmbossLight.
struct Offset {
    int up;
    int right;
};
constexpr Offset kCompass[8] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};

// For output column x the taps read tap[x]: the pointers already hold the
// row and the padded column of each neighbour.
rows::EmbossTaps TapsFor(const Neighbourhood& around, int light) {
    const auto tap = [&](Offset o) {
        const uint8_t* row = o.up > 0 ? around.above : (o.up < 0 ? around.below : around.middle);
        return row + 1 + o.right;
    };
    rows::EmbossTaps taps{};
    for (int i = 0; i < 3; ++i) {
        const Offset toward = kCompass[(light + 7 + i) % 8];
        taps.toward[i] = tap(toward);
        taps.away[i] = tap({-toward.up, -toward.right});
    }
    return taps;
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
rows::RotationRow RowStart(int screenRow, int32_t cosQ, int32_t sinQ, int64_t centreX,
                           int64_t centreY) {
    const int64_t dy = (int64_t{screenRow} << 16) - centreY;
    const int64_t dx = -centreX;
    return {static_cast<int32_t>(centreX + ((dx * cosQ + dy * sinQ) >> 16)),
            static_cast<int32_t>(centreY + ((-dx * sinQ + dy * cosQ) >> 16)),
            cosQ,
            -sinQ,
            0,
            -1};
}

// The source points of a row lie on a line, so those inside the picture
// form one run, found from both ends; everything around it is black.
void FindInsideRun(rows::RotationRow& row, int width, int height) {
    const int32_t maxX = (width - 1) << 16;
    const int32_t maxY = (height - 1) << 16;
    const auto inside = [&](int x) {
        const int32_t sx = row.startX + x * row.stepX;
        const int32_t sy = row.startY + x * row.stepY;
        return sx >= 0 && sx <= maxX && sy >= 0 && sy <= maxY;
    };
    int first = 0;
    while (first < width && !inside(first)) {
        ++first;
    }
    int last = width - 1;
    while (last >= first && !inside(last)) {
        --last;
    }
    row.first = first;
    row.last = last;
}

// Filters that write into the scratch buffer leave the DIB row padding zero.
void ClearRowPadding(uint8_t* row, int width, size_t stride) {
    const size_t used = 3 * static_cast<size_t>(width);
    std::memset(row + used, 0, stride - used);
}

}  // namespace

void EdgeDetect(ToolkitBitmap& bitmap, int gainPercent, int threshold,
                const rows::RowKernels& kernels) {
    const int height = bitmap.Height();
    const LumaPlane plane = MakeLumaPlane(bitmap, kernels);
    const int gainQ8 = std::clamp(gainPercent, 0, 300) * 256 / 100;
    const int limit = std::clamp(threshold, 0, 32767);
    for (int row = 0; row < height; ++row) {
        const Neighbourhood around = RowsAround(plane, row, height);
        kernels.edgeRow(plane.output, around.above, around.middle, around.below, bitmap.Width(),
                        gainQ8, limit);
        kernels.greyToBgr(bitmap.Row(row), plane.output, bitmap.Width());
    }
}

void Emboss(ToolkitBitmap& bitmap, EmbossLight light, int depth, const rows::RowKernels& kernels) {
    const int height = bitmap.Height();
    const LumaPlane plane = MakeLumaPlane(bitmap, kernels);
    const int depthQ8 = std::clamp(depth, 0, 1000) * 256 / 1000;
    const int direction = static_cast<int>(light) & 7;
    for (int row = 0; row < height; ++row) {
        const rows::EmbossTaps taps = TapsFor(RowsAround(plane, row, height), direction);
        kernels.embossRow(plane.output, taps, bitmap.Width(), depthQ8);
        kernels.greyToBgr(bitmap.Row(row), plane.output, bitmap.Width());
    }
}

void Rotate(ToolkitBitmap& bitmap, int hundredthsOfDegree, const rows::RowKernels& kernels) {
    const double radians = hundredthsOfDegree / 100.0 * (3.14159265358979323846 / 180.0);
    const auto cosQ = static_cast<int32_t>(std::lround(std::cos(radians) * 65536.0));
    const auto sinQ = static_cast<int32_t>(std::lround(std::sin(radians) * 65536.0));
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    // The centre in 16.16 may lie between two pixels.
    const int64_t centreX = int64_t{width - 1} << 15;
    const int64_t centreY = int64_t{height - 1} << 15;
    const size_t stride = bitmap.Stride();
    uint8_t* output = bitmap.Scratch();
    const auto outputRow = [&](int row) { return output + stride * static_cast<size_t>(row); };
    // Tiles of a band of rows by a run of columns: at steep angles the
    // pixels of one output row come from many source rows, and a tile keeps
    // the source rows it reads in the cache.
    constexpr int kBandRows = 32;
    constexpr int kTileColumns = 64;
    rows::RotationRow band[kBandRows];
    for (int bandStart = 0; bandStart < height; bandStart += kBandRows) {
        const int bandRows = std::min(kBandRows, height - bandStart);
        for (int i = 0; i < bandRows; ++i) {
            const int row = bandStart + i;
            band[i] = RowStart(height - 1 - row, cosQ, sinQ, centreX, centreY);
            FindInsideRun(band[i], width, height);
            uint8_t* out = outputRow(row);
            const int after = std::max(band[i].last + 1, band[i].first);
            std::memset(out, 0, 3 * static_cast<size_t>(band[i].first));
            std::memset(out + 3 * static_cast<size_t>(after), 0,
                        3 * static_cast<size_t>(width - after));
            ClearRowPadding(out, width, stride);
        }
        for (int column = 0; column < width; column += kTileColumns) {
            for (int i = 0; i < bandRows; ++i) {
                rows::RotationRow tile = band[i];
                tile.first = std::max(tile.first, column);
                tile.last = std::min(tile.last, column + kTileColumns - 1);
                if (tile.first <= tile.last) {
                    kernels.rotateRow(outputRow(bandStart + i), bitmap.Pixels(), stride, width,
                                      height, tile);
                }
            }
        }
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
