/*
 * Maps the three resolution codes and the three camera frame lengths to picture sizes, and fills
 * the header of a 24-bit bottom-up picture at one of those sizes. A frame length is resolved
 * through its resolution code, so both lookups share the one table of sizes.
 */
#include "imaging/picture_header.h"

#include <cstring>

namespace zvp {

bool GeometryFromResolution(int resolutionCode, FrameGeometry& geometry) {
    switch (resolutionCode) {
        case kResolutionFull:
            geometry = {1280, 1024};
            return true;
        case kResolutionHalf:
            geometry = {640, 512};
            return true;
        case kResolutionQuarter:
            geometry = {320, 256};
            return true;
        default:
            return false;
    }
}

// Only exact lengths match: a Full frame is 1280 × 1024 × 2 = 2,621,440 bytes, and a length off by
// even one byte is refused.
bool GeometryFromFrameLength(size_t frameBytes, FrameGeometry& geometry) {
    switch (frameBytes) {
        case kFullFrameBytes:
            return GeometryFromResolution(kResolutionFull, geometry);
        case kHalfFrameBytes:
            return GeometryFromResolution(kResolutionHalf, geometry);
        case kQuarterFrameBytes:
            return GeometryFromResolution(kResolutionQuarter, geometry);
        default:
            return false;
    }
}

bool BuildPictureHeader(PictureHeader& header, int resolutionCode) {
    std::memset(&header, 0, sizeof header);
    FrameGeometry geometry{};
    if (!GeometryFromResolution(resolutionCode, geometry)) {
        return false;
    }
    header.biSize = kPictureHeaderSize;
    header.biWidth = geometry.width;
    header.biHeight = geometry.height;
    header.biPlanes = 1;
    header.biBitCount = kPictureBitCount;
    header.biCompression = kPictureUncompressed;
    // No row padding is added here, since 320, 640 and 1280 pixels of 3 bytes (960, 1920 and 3840)
    // are already multiples of four.
    header.biSizeImage = static_cast<uint32_t>(geometry.width * geometry.height * 3);
    return true;
}

}  // namespace zvp
