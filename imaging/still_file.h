// Still picture files written by our imaging toolkit: 24-bit BMP (our own
// writer) and JPEG (libjpeg-turbo), chosen by the toolkit's format codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "imaging/atomic_file.h"
#include "imaging/toolkit_bitmap.h"

namespace zvp {

enum StillFormat : int { kStillFormatBmp = 6, kStillFormatJpeg = 23 };

// Quality factors as the callers pass them: 0 for BMP, 2 for JPEG. Factor 2
// asks for a high-quality JPEG; lower factors mean better quality, each step
// costing 2.5 points of libjpeg quality, so factor 2 is quality 95.
inline constexpr int kBmpQualityFactor = 0;
inline constexpr int kJpegQualityFactor = 2;
inline constexpr int kJpegQualityOfFactor2 = 95;
constexpr int JpegQualityOf(int qualityFactor) {
    const int quality = 100 - qualityFactor * 5 / 2;
    return quality < 1 ? 1 : (quality > 100 ? 100 : quality);
}
static_assert(JpegQualityOf(kJpegQualityFactor) == kJpegQualityOfFactor2);

inline constexpr size_t kBmpHeadersBytes = 14 + 40;

// The BITMAPFILEHEADER and BITMAPINFOHEADER of a 24-bit BMP file of the
// bitmap, little-endian as the file stores them.
std::array<uint8_t, kBmpHeadersBytes> BmpHeaders(const ToolkitBitmap& bitmap);

// A JPEG file in memory, released with the object.
class JpegBytes {
public:
    JpegBytes() = default;
    JpegBytes(const JpegBytes&) = delete;
    JpegBytes& operator=(const JpegBytes&) = delete;
    ~JpegBytes();
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    friend bool EncodeJpeg(const ToolkitBitmap&, int, JpegBytes&);
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Compresses the bitmap (4:2:2 chroma: the camera's own chroma resolution,
// so nothing it delivered is thrown away) at the given libjpeg quality.
bool EncodeJpeg(const ToolkitBitmap& bitmap, int quality, JpegBytes& out);

// Writes the bitmap under `path`: format 6 BMP or 23 JPEG, 24 bits per
// pixel. Returns 1 when the whole file is in place, 0 for any other format
// or depth and for every write failure (nothing is left under the name).
int SaveFile(const std::filesystem::path& path, const ToolkitBitmap& bitmap, int formatCode,
             int bitsPerPixel, int qualityFactor, FileOps& ops = SystemFileOps());

}  // namespace zvp
