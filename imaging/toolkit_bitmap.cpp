#include "imaging/toolkit_bitmap.h"

#include "imaging/toolkit_rows.h"

#include <cstring>
#include <new>
#include <utility>

namespace zvp {

int ToolkitBitmap::CreateFromDib(const PictureHeader& header, const uint8_t* bits) {
    if (bits == nullptr || header.biSize < kPictureHeaderSize || header.biPlanes != 1 ||
        header.biBitCount != kPictureBitCount || header.biCompression != kPictureUncompressed) {
        Release();
        return 0;
    }
    if (header.biWidth <= 0 || header.biHeight <= 0 || header.biWidth > kMaxSide ||
        header.biHeight > kMaxSide) {
        Release();
        return 0;
    }
    const size_t stride = DibStride(header.biWidth);
    const size_t bytes = stride * static_cast<size_t>(header.biHeight);
    // A stated image size smaller than the geometry means the caller's buffer
    // is smaller than what we would read.
    if (header.biSizeImage != 0 && header.biSizeImage < bytes) {
        Release();
        return 0;
    }
    const size_t needed = bytes + rows::kRowSlackBytes;
    if (needed > capacity_) {
        // The old buffers go first, so growing never holds both sizes at once.
        Release();
        std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[needed]);
        std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[needed]);
        if (pixels == nullptr || scratch == nullptr) {
            return 0;
        }
        pixels_ = std::move(pixels);
        scratch_ = std::move(scratch);
        capacity_ = needed;
    }
    std::memcpy(pixels_.get(), bits, bytes);
    width_ = header.biWidth;
    height_ = header.biHeight;
    stride_ = stride;
    return 1;
}

void ToolkitBitmap::Release() {
    pixels_.reset();
    scratch_.reset();
    capacity_ = 0;
    width_ = 0;
    height_ = 0;
    stride_ = 0;
}

}  // namespace zvp
