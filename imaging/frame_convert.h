// Conversion of camera frames into 24-bit pictures: the standard colour
// conversion, the reduction of a full-resolution frame to half or quarter
// resolution in the camera's own format, and the placement of converted
// strips into a bottom-up picture. Stateless; every buffer is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/yuv_rows.h"

namespace zvp {

// Writes six bytes (B, G, R of both pixels) for each four-byte camera group.
// Stream order converts floor(length / 4) groups, so 1 to 3 trailing bytes are
// left alone. Bottom-up needs one of the three whole-frame lengths and
// converts nothing otherwise (returns false).
bool YuvToBgr(uint8_t* dst, const uint8_t* src, size_t length, RowOrder order);

// Reduces a 1280 x 1024 camera frame to 640 x 512 (factor 2) or 320 x 256
// (factor 4) in the camera's format, by sampling (factor 2) or by averaging
// luminance across four pixels (factor 4). Only whole source rows inside
// `length` (and inside one full frame) are read. Any other factor writes
// nothing and returns false.
bool ReduceFrame(const uint8_t* src, size_t length, uint8_t* dst, int factor);

inline constexpr int kFullWidth = 1280;
inline constexpr int kFullHeight = 1024;
inline constexpr size_t kReducedHalfBytes = 655360;
inline constexpr size_t kReducedQuarterBytes = 163840;

// Copies strip `stripIndex` (converted rows in stream order, all strips of a
// frame `stripLength` bytes long) into its place in a bottom-up picture of
// width x height pixels. Flipped (top and bottom swapped), stream row r is
// picture row r counted from the bottom, so strip 0 goes to the bottom and
// its rows run upwards. Bytes that would fall outside the picture are not
// written; returns false when some were dropped or the arguments are invalid.
bool PlaceStrip(uint8_t* dib, int width, int height, const uint8_t* strip, int stripIndex,
                size_t stripLength, bool flipped = false);

}  // namespace zvp
