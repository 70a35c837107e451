// Burns the pen's strokes into the pixels of a picture. The strokes are kept
// in document coordinates, so the same drawing lands on the same place of a
// Quarter, Half or Full picture; it is 3 pixels wide at whatever resolution it
// is burned into, with round ends and joins, and cut off at the picture's
// edges. One portable path serves the screen, the saved and printed stills
// and the recorded frames, so they all show the same drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/pen_drawing.h"

namespace zvp {

// The pixels strokes are burned into: 3 bytes (blue, green, red) or 4 bytes
// (blue, green, red, unused) per pixel, rows `stride` bytes apart.
struct PenCanvas {
    uint8_t* bits = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    size_t stride = 0;
    uint8_t bytesPerPixel = 3;
    bool bottomUp = true;  // the first row in memory is the picture's last
};

// A 24-bit bottom-up picture with rows padded to four bytes, as pictures are
// stored here.
PenCanvas PictureCanvas(uint8_t* bits, uint32_t width, uint32_t height);

// The pixel of a picture `extent` pixels wide (or high) that holds document
// coordinate `units`.
int32_t PixelOfPenUnits(uint16_t units, uint32_t extent);

void BurnStrokes(const std::vector<PenStroke>& strokes, const PenCanvas& canvas);

// A 24-bit picture (`height` negative when it is stored top row first, as
// in its header) with the drawing burned into a copy of its pixels; the
// picture itself is never changed. Without strokes there is no copy and
// bits() is the picture's own. bits() is null when the copy could not be
// made, which the savers and the printer report as their failure.
class DrawnPicture {
public:
    DrawnPicture(int32_t width, int32_t height, const uint8_t* bits,
                 const std::vector<PenStroke>& strokes);
    const uint8_t* bits() const { return copy_ ? copy_.get() : original_; }

private:
    const uint8_t* original_ = nullptr;
    std::unique_ptr<uint8_t[]> copy_;
};

}  // namespace zvp
