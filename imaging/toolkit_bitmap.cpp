#include "imaging/toolkit_bitmap.h"

#include "imaging/toolkit_rows.h"

#include <cstring>
#include <new>
#include <utility>

namespace zvp {

int ToolkitBitmap::CreateFromDib(const PictureHeader& header, const uint8_t* bits) {
    Release();
    if (bits == nullptr || header.biSize < kPictureHeaderSize || header.biPlanes != 1 ||
        header.biBitCount != kPictureBitCount || header.biCompression != kPictureUncompressed) {
        return 0;
    }
    if (header.biWidth <= 0 || header.biHeight <= 0 || header.biWidth > kMaxSide ||
        header.biHeight > kMaxSide) {
        return 0;
    }
    const size_t stride = DibStride(header.biWidth);
    const size_t bytes = stride * static_cast<size_t>(header.biHeight);
    // A stated image size smaller than the geometry means the caller's buffer
    // is smaller than what we would read.
    if (header.biSizeImage != 0 && header.biSizeImage < bytes) {
        return 0;
    }
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[bytes + rows::kRowSlackBytes]);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[bytes + rows::kRowSlackBytes]);
    if (pixels == nullptr || scratch == nullptr) {
        return 0;
    }
    std::memcpy(pixels.get(), bits, bytes);
    pixels_ = std::move(pixels);
    scratch_ = std::move(scratch);
    width_ = header.biWidth;
    height_ = header.biHeight;
    stride_ = stride;
    return 1;
}

void ToolkitBitmap::Release() {
    pixels_.reset();
    scratch_.reset();
    width_ = 0;
    height_ = 0;
    stride_ = 0;
}

}  // namespace zvp
