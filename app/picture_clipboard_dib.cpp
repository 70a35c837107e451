#include "app/picture_clipboard_dib.h"

#include <cstring>

#include "imaging/picture_header.h"
#include "imaging/toolkit_bitmap.h"

namespace zvp {

namespace {

// Large enough for any picture of the program, small enough that no size
// computed from it overflows.
constexpr uint32_t kMaxExtent = 16384;

bool Drawable(uint32_t width, uint32_t height) {
    return width != 0 && height != 0 && width <= kMaxExtent && height <= kMaxExtent;
}

}  // namespace

SeenPicture CopyOfPicture(const uint8_t* bits, uint32_t width, uint32_t height) {
    if (bits == nullptr || !Drawable(width, height)) {
        return {};
    }
    const size_t bytes = DibStride(static_cast<int>(width)) * height;
    return {width, height, std::vector<uint8_t>(bits, bits + bytes)};
}

std::vector<uint8_t> ClipboardDibOf(const SeenPicture& picture) {
    if (!Drawable(picture.width, picture.height)) {
        return {};
    }
    const size_t imageBytes = DibStride(static_cast<int>(picture.width)) * picture.height;
    if (picture.bits.size() < imageBytes) {
        return {};
    }
    PictureHeader header{};
    header.biSize = kPictureHeaderSize;
    header.biWidth = static_cast<int32_t>(picture.width);
    header.biHeight = static_cast<int32_t>(picture.height);  // bottom-up
    header.biPlanes = 1;
    header.biBitCount = kPictureBitCount;
    header.biCompression = kPictureUncompressed;
    header.biSizeImage = static_cast<uint32_t>(imageBytes);
    // A 24-bit bitmap has no colour table: the rows follow the header.
    std::vector<uint8_t> dib(sizeof(header) + imageBytes);
    std::memcpy(dib.data(), &header, sizeof(header));
    std::memcpy(dib.data() + sizeof(header), picture.bits.data(), imageBytes);
    return dib;
}

}  // namespace zvp
