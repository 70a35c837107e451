/*
 * Saves a 24-bit toolkit bitmap as a BMP or a JPEG. SaveFile checks the depth and format and picks
 * a saver. The BMP saver writes hand-built little-endian headers followed by the bitmap's pixels,
 * while the JPEG saver first compresses through libjpeg-turbo into memory. Each saver hands its
 * pieces to a single WriteFileAtomically call.
 */
#include "imaging/still_file.h"

#include <turbojpeg.h>

#include <memory>
#include <span>

#include "ui/little_endian.h"

namespace zvp {
namespace {

// Lets unique_ptr release the compressor handle on every return of EncodeJpeg.
struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

bool SaveBmp(const std::filesystem::path& path, const ToolkitBitmap& bitmap, FileOps& ops) {
    const std::array<uint8_t, kBmpHeadersBytes> headers = BmpHeaders(bitmap);
    // Headers and pixels go as two pieces of the same write, so no joined buffer is built here.
    const std::span<const uint8_t> parts[] = {headers, {bitmap.Pixels(), bitmap.ImageBytes()}};
    return WriteFileAtomically(path, parts, ops);
}

bool SaveJpeg(const std::filesystem::path& path, const ToolkitBitmap& bitmap, int qualityFactor,
              FileOps& ops) {
    JpegBytes jpeg;
    if (!EncodeJpeg(bitmap, JpegQualityOf(qualityFactor), jpeg)) {
        return false;
    }
    const std::span<const uint8_t> parts[] = {{jpeg.Data(), jpeg.Size()}};
    return WriteFileAtomically(path, parts, ops);
}

}  // namespace

std::array<uint8_t, kBmpHeadersBytes> BmpHeaders(const ToolkitBitmap& bitmap) {
    std::array<uint8_t, kBmpHeadersBytes> bytes{};
    const auto imageBytes = static_cast<uint32_t>(bitmap.ImageBytes());
    uint8_t* file = bytes.data();
    file[0] = 'B';
    file[1] = 'M';
    // Bytes 2 to 5 hold the whole file's length, 54 plus the pixel bytes; bytes 6 to 9 stay zero,
    // and the information header starts at byte 14.
    WriteLittle32(file + 2, static_cast<uint32_t>(kBmpHeadersBytes) + imageBytes);
    WriteLittle32(file + 10, static_cast<uint32_t>(kBmpHeadersBytes));  // offset of the pixels
    uint8_t* info = file + 14;
    WriteLittle32(info, kPictureHeaderSize);
    WriteLittle32(info + 4, static_cast<uint32_t>(bitmap.Width()));
    WriteLittle32(info + 8, static_cast<uint32_t>(bitmap.Height()));  // positive: bottom-up
    WriteLittle16(info + 12, 1);
    WriteLittle16(info + 14, kPictureBitCount);
    WriteLittle32(info + 16, kPictureUncompressed);
    WriteLittle32(info + 20, imageBytes);
    return bytes;  // resolution and colour counts stay 0
}

JpegBytes::~JpegBytes() {
    tjFree(data_);
}

bool EncodeJpeg(const ToolkitBitmap& bitmap, int quality, JpegBytes& out) {
    if (bitmap.Empty()) {
        return false;
    }
    std::unique_ptr<void, TurboJpegCloser> compressor(tjInitCompress());
    if (compressor == nullptr) {
        return false;
    }
    // Releasing any earlier result and nulling the pointer lets tjCompress2 allocate a fresh
    // buffer of the size it needs.
    tjFree(out.data_);
    out.data_ = nullptr;
    out.size_ = 0;
    unsigned long size = 0;
    // The bitmap's stride is given as the row pitch, and TJFLAG_BOTTOMUP tells the encoder that
    // the first row in memory is the picture's last.
    const int result = tjCompress2(compressor.get(), bitmap.Pixels(), bitmap.Width(),
                                   static_cast<int>(bitmap.Stride()), bitmap.Height(), TJPF_BGR,
                                   &out.data_, &size, TJSAMP_422, quality, TJFLAG_BOTTOMUP);
    out.size_ = size;
    return result == 0 && out.data_ != nullptr;
}

int SaveFile(const std::filesystem::path& path, const ToolkitBitmap& bitmap, int formatCode,
             int bitsPerPixel, int qualityFactor, FileOps& ops) {
    if (bitmap.Empty() || bitsPerPixel != kPictureBitCount) {
        return 0;
    }
    switch (formatCode) {
        case kStillFormatBmp:
            return SaveBmp(path, bitmap, ops) ? 1 : 0;
        case kStillFormatJpeg:
            return SaveJpeg(path, bitmap, qualityFactor, ops) ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace zvp
