#include "imaging/image_processor.h"

#include <cstring>

#include "imaging/toolkit_bitmap.h"

namespace zvp {

int ImageProcessor::ConvertFrame(uint8_t* dst, const uint8_t* frame, size_t length,
                                 uint32_t* histogram, uint8_t threshold, uint8_t mode,
                                 int bottomUp) const {
    return zvp::ConvertFrame(dst, frame, length, histogram, threshold, mode,
                             bottomUp != 0 ? RowOrder::kBottomUp : RowOrder::kStream);
}

int ImageProcessor::ApplyToolkitFilter(uint8_t* bits, const PictureHeader& header, uint32_t param1,
                                       uint32_t param2, uint8_t mode) const {
    if (mode < kDipEdge || mode > kDipSharpen) {
        return 0;
    }
    // Each painter thread keeps its own working record from frame to frame,
    // so the pass allocates only when the picture grows and the two painters
    // never share one.
    thread_local ToolkitBitmap bitmap;
    if (bitmap.CreateFromDib(header, bits) != 1) {
        return 0;
    }
    switch (mode) {
        case kDipEdge:
            EdgeDetect(bitmap, kEdgeGainPercent, kEdgeThreshold);
            break;
        case kDipEmboss:
            Emboss(bitmap, kEmbossLight, kEmbossDepth);
            break;
        case kDipRotate:
            Rotate(bitmap, RotationHundredths(param1));
            break;
        default:
            Sharpen(bitmap, static_cast<int>(param2));
            break;
    }
    // The filters keep the frame, so the copy is exactly the picture's bytes.
    std::memcpy(bits, bitmap.Pixels(), bitmap.ImageBytes());
    return 1;
}

int ImageProcessor::WriteStillFile(const std::filesystem::path& path, const PictureHeader& header,
                                   const uint8_t* bits, int formatCode, FileOps& ops) const {
    // Kept per thread like the filter pass's record: a still then costs a
    // copy into pages already there rather than a fresh picture-sized buffer.
    thread_local ToolkitBitmap bitmap;
    if (bitmap.CreateFromDib(header, bits) != 1) {
        return 0;
    }
    const int qualityFactor =
        formatCode == kStillFormatJpeg ? kJpegQualityFactor : kBmpQualityFactor;
    return SaveFile(path, bitmap, formatCode, kPictureBitCount, qualityFactor, ops);
}

}  // namespace zvp
