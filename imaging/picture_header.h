// The picture header shared by every part of the viewer that handles a
// converted frame: the same layout as the platform's BITMAPINFOHEADER (and
// BITMAPINFO with its one colour entry), declared here so that portable code
// can fill and read it without the platform headers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zvp {

struct PictureHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // positive: rows stored bottom-up
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(PictureHeader) == 40, "must match BITMAPINFOHEADER");

struct PictureColourEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};

// Header plus the single (zero) colour entry, as a BITMAPINFO is stored.
struct PictureInfo {
    PictureHeader header;
    PictureColourEntry colours[1];
};
static_assert(sizeof(PictureInfo) == 44, "must match BITMAPINFO");

inline constexpr uint32_t kPictureHeaderSize = 40;
inline constexpr uint16_t kPictureBitCount = 24;
inline constexpr uint32_t kPictureUncompressed = 0;

// The low four bits of a view mode: 1 full, 2 half, 4 quarter resolution.
enum ResolutionCode : int { kResolutionFull = 1, kResolutionHalf = 2, kResolutionQuarter = 4 };

// Width and height of a camera frame or of the picture converted from it.
struct FrameGeometry {
    int width;
    int height;
};

// Camera frame lengths of the three resolutions (two bytes per pixel).
inline constexpr size_t kFullFrameBytes = 1280 * 1024 * 2;
inline constexpr size_t kHalfFrameBytes = 640 * 512 * 2;
inline constexpr size_t kQuarterFrameBytes = 320 * 256 * 2;

// The geometry of a resolution code; false for any other code.
bool GeometryFromResolution(int resolutionCode, FrameGeometry& geometry);

// The geometry of a whole camera frame told by its length; false for any
// length that is not one of the three frame lengths.
bool GeometryFromFrameLength(size_t frameBytes, FrameGeometry& geometry);

// Fills the header of a 24-bit bottom-up picture of the given resolution.
// An unknown code leaves the header zeroed and returns false.
bool BuildPictureHeader(PictureHeader& header, int resolutionCode);

}  // namespace zvp
