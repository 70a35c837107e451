// ImageProcessor: the viewer's picture service. It converts camera frames
// into 24-bit bottom-up pictures through the image-processing modes, runs
// the toolkit filter pass, and writes still files. It keeps no state of its
// own (the filter pass and the still writer keep working buffers per
// thread); the mode byte, parameters and histogram table come from the
// caller, so it does not depend on the application object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "imaging/atomic_file.h"
#include "imaging/dip_convert.h"
#include "imaging/frame_convert.h"
#include "imaging/picture_header.h"
#include "imaging/still_file.h"
#include "imaging/toolkit_filters.h"

namespace zvp {

// The fixed arguments of the filter pass, given their meaning by our toolkit.
inline constexpr int kEdgeGainPercent = 70;
inline constexpr int kEdgeThreshold = 25;
inline constexpr EmbossLight kEmbossLight = EmbossLight::kTopLeft;  // argument 1
inline constexpr int kEmbossDepth = 500;
// The rotation slider's middle position means no rotation.
inline constexpr uint32_t kRotationSliderCentre = 180;

// Angle in hundredths of a degree for a rotation slider position 0 to 360.
inline int RotationHundredths(uint32_t param1) {
    return (static_cast<int>(param1) - static_cast<int>(kRotationSliderCentre)) * 100;
}

class ImageProcessor {
public:
    bool YuvToBgr(uint8_t* dst, const uint8_t* src, size_t length, RowOrder order) const {
        return zvp::YuvToBgr(dst, src, length, order);
    }
    bool ReduceFrame(const uint8_t* src, size_t length, uint8_t* dst, int factor) const {
        return zvp::ReduceFrame(src, length, dst, factor);
    }
    bool PlaceStrip(uint8_t* dib, int width, int height, const uint8_t* strip, int stripIndex,
                    size_t stripLength) const {
        return zvp::PlaceStrip(dib, width, height, strip, stripIndex, stripLength);
    }

    // `bottomUp` 1: a whole frame into a bottom-up picture; 0: a strip in
    // stream order. Returns 1 when the filter pass must follow.
    int ConvertFrame(uint8_t* dst, const uint8_t* frame, size_t length, uint32_t* histogram,
                     uint8_t threshold, uint8_t mode, int bottomUp) const;

    // Runs the toolkit filter of mode 1 to 4 over the picture in place,
    // safe to call from several threads at once. Returns 0 when the toolkit cannot take the picture
    // (or the mode has no filter), 1 otherwise.
    int ApplyToolkitFilter(uint8_t* bits, const PictureHeader& header, uint32_t param1,
                           uint32_t param2, uint8_t mode) const;

    // Writes the picture as a still file: format 6 (BMP) or 23 (JPEG) with
    // the quality factor that goes with it. Returns 1 when the whole file was
    // written, 0 otherwise. The save dialog and its messages are the caller's.
    int WriteStillFile(const std::filesystem::path& path, const PictureHeader& header,
                       const uint8_t* bits, int formatCode, FileOps& ops = SystemFileOps()) const;
};

}  // namespace zvp
