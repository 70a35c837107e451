// The BMP files of screenshots: headers, row order and padding, and refusal
// of files that are not what the reader handles.
#include <gtest/gtest.h>

#include "tools/harness/bitmap_file.h"

namespace zvp::harness {
namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void Write32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Three by two: top row red, green, blue; bottom row white, black, grey.
Picture SmallPicture() {
    return {3, 2, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 128, 128, 128}};
}

TEST(EncodeBmp, WritesHeadersAndPaddedRowsBottomUp) {
    const std::vector<uint8_t> bytes = EncodeBmp(SmallPicture());
    const size_t stride = 12;  // 9 bytes of pixels padded to 4
    ASSERT_EQ(bytes.size(), 54 + 2 * stride);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Read32(bytes, 2), bytes.size());
    EXPECT_EQ(Read32(bytes, 10), 54u);  // pixels start after both headers
    EXPECT_EQ(Read32(bytes, 14), 40u);
    EXPECT_EQ(Read32(bytes, 18), 3u);
    EXPECT_EQ(Read32(bytes, 22), 2u);
    EXPECT_EQ(bytes[26] | bytes[27] << 8, 1);   // planes
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);  // bits per pixel
    EXPECT_EQ(Read32(bytes, 30), 0u);           // uncompressed
    EXPECT_EQ(Read32(bytes, 34), 2 * stride);
    const std::vector<uint8_t> firstRow(bytes.begin() + 54, bytes.begin() + 54 + stride);
    EXPECT_EQ(firstRow, (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}));
    EXPECT_EQ(bytes[54 + stride + 2], 255);  // the top row's red pixel comes second
}

TEST(EncodeBmp, RefusesInconsistentPictures) {
    EXPECT_TRUE(EncodeBmp({}).empty());
    EXPECT_TRUE(EncodeBmp({2, 2, std::vector<uint8_t>(11)}).empty());
    EXPECT_TRUE(EncodeBmp({-1, 2, {}}).empty());
}

TEST(DecodeBmp, ReadsBackWhatWasWrittenInBothRowOrders) {
    const Picture original = SmallPicture();
    std::vector<uint8_t> bytes = EncodeBmp(original);
    std::optional<Picture> read = DecodeBmp(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);
    EXPECT_EQ(read->bgr, original.bgr);
    EXPECT_EQ(read->At(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(read->At(2, 1), (Rgb{128, 128, 128}));
    EXPECT_EQ(read->DistinctColours(), 6u);
    EXPECT_EQ(read->At(3, 0), std::nullopt);
    EXPECT_EQ(read->At(0, -1), std::nullopt);

    // The same file stored top row first: negative height, rows swapped.
    Write32(bytes, 22, static_cast<uint32_t>(-2));
    std::swap_ranges(bytes.begin() + 54, bytes.begin() + 66, bytes.begin() + 66);
    read = DecodeBmp(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bgr, original.bgr);
}

TEST(DecodeBmp, RefusesWhatItCannotRead) {
    const std::vector<uint8_t> good = EncodeBmp(SmallPicture());
    struct Case {
        const char* what;
        size_t at;  // where a 32-bit field is changed; 0 cuts the file instead
        uint32_t value;
    };
    const Case cases[] = {
        {"cut short", 0, 60},
        {"no room for the headers", 0, 50},
        {"8 bits per pixel", 28, 8},
        {"compressed", 30, 1},
        {"zero width", 18, 0},
        {"huge width", 18, 100000},
        {"pixels past the end", 10, 1000},
        {"short header", 14, 12},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.at == 0) {
            bytes.resize(c.value);
        } else {
            Write32(bytes, c.at, c.value);
        }
        EXPECT_FALSE(DecodeBmp(bytes)) << c.what;
    }
    std::vector<uint8_t> notBm = good;
    notBm[0] = 'P';
    EXPECT_FALSE(DecodeBmp(notBm));
}

}  // namespace
}  // namespace zvp::harness
