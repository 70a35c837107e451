// The bitmap Copy puts on the clipboard, byte by byte.
#include "app/picture_clipboard_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "imaging/picture_header.h"

namespace zvp {
namespace {

PictureHeader HeaderOf(const std::vector<uint8_t>& dib) {
    PictureHeader header{};
    std::memcpy(&header, dib.data(), sizeof(header));
    return header;
}

TEST(ClipboardDib, IsAHeaderFollowedByThePaddedBottomUpRows) {
    // 3 × 2 pixels: rows of 9 bytes padded to 12, the bottom row first.
    const std::vector<uint8_t> rows = {
        1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,  // bottom row
        10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,  // top row
    };
    const SeenPicture picture = CopyOfPicture(rows.data(), 3, 2);
    ASSERT_EQ(picture.bits, rows);
    const std::vector<uint8_t> dib = ClipboardDibOf(picture);
    ASSERT_EQ(dib.size(), 40u + rows.size());
    const PictureHeader header = HeaderOf(dib);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);  // positive: bottom-up
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, 0u);
    EXPECT_EQ(header.biSizeImage, rows.size());
    EXPECT_EQ(header.biClrUsed, 0u);  // no colour table before the rows
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.end()), rows);
}

TEST(ClipboardDib, TakesTheWholePictureOfEachViewAndNoByteMore) {
    for (const uint32_t width : {320u, 640u, 1280u}) {
        const uint32_t height = width * 4 / 5;
        const size_t bytes = static_cast<size_t>(width) * 3 * height;
        // Exactly as long as the picture: a read past it is caught.
        const auto bits = std::make_unique<uint8_t[]>(bytes);
        bits[0] = 0x11;
        bits[bytes - 1] = 0x22;
        const std::vector<uint8_t> dib = ClipboardDibOf(CopyOfPicture(bits.get(), width, height));
        ASSERT_EQ(dib.size(), 40 + bytes) << width;
        EXPECT_EQ(dib[40], 0x11);
        EXPECT_EQ(dib.back(), 0x22);
    }
}

TEST(ClipboardDib, NothingToCopyGivesNoBitmap) {
    const std::vector<uint8_t> pixel = {1, 2, 3, 0};
    EXPECT_TRUE(CopyOfPicture(nullptr, 1, 1).bits.empty());
    EXPECT_TRUE(CopyOfPicture(pixel.data(), 0, 1).bits.empty());
    EXPECT_TRUE(CopyOfPicture(pixel.data(), 1, 0).bits.empty());
    EXPECT_TRUE(ClipboardDibOf(SeenPicture{}).empty());
    // Fewer bytes than the rows need: a bitmap made of them would be read past its end.
    EXPECT_TRUE(ClipboardDibOf(SeenPicture{2, 1, {1, 2, 3, 4, 5, 6}}).empty());
    // A size no picture has, whose row arithmetic would overflow.
    EXPECT_TRUE(ClipboardDibOf(SeenPicture{0x60000000u, 1, {}}).empty());
}

}  // namespace
}  // namespace zvp
