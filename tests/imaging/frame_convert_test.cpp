// Colour conversion, frame reduction, strip placement and the picture header.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "imaging/frame_convert.h"
#include "imaging/picture_header.h"
#include "tests/imaging/synthetic_document.h"

namespace zvp {
namespace {

using Bgr = std::array<int, 3>;

// Reference arithmetic written as stated: (256·Y + k) >> 8, then clamp.
Bgr Reference(int cr, int y, int cb) {
    // Example (Cr 200, Y 100, Cb 60): u=-68 and v=72. Blue is (25600-30872)>>8, negative and
    // clamped to 0. Green is (25600-13176+5984)>>8 = 18408>>8 = 71. Red is (25600+25848)>>8 =
    // 51448>>8 = 200. That gives the second case below.
    const int u = cb - 128;
    const int v = cr - 128;
    const auto clamp = [](int x) { return x < 0 ? 0 : (x > 255 ? 255 : x); };
    return {clamp((256 * y + 454 * u) >> 8), clamp((256 * y - 183 * v - 88 * u) >> 8),
            clamp((256 * y + 359 * v) >> 8)};
}

// A Cr, Y, Cb, Y group yields two BGR pixels that share the chroma. With both Y equal they must
// come out identical.
Bgr ConvertOne(int cr, int y, int cb) {
    const uint8_t group[4] = {static_cast<uint8_t>(cr), static_cast<uint8_t>(y),
                              static_cast<uint8_t>(cb), static_cast<uint8_t>(y)};
    uint8_t out[6] = {};
    EXPECT_TRUE(YuvToBgr(out, group, 4, RowOrder::kStream));
    EXPECT_EQ(0, std::memcmp(out, out + 3, 3)) << "both pixels of the pair share the chroma";
    return {out[0], out[1], out[2]};
}

struct ColourCase {
    int cr, y, cb;
    Bgr expected;
};

// In the last case u=v=-128, so blue and red go negative and clamp to 0. Green is (23424+11264)>>8
// = 34688>>8 = 135.
TEST(YuvToBgr, ConvertsTheStatedExamplesAndSaturates) {
    const ColourCase cases[] = {
        {128, 100, 128, {100, 100, 100}},
        {200, 100, 60, {0, 71, 200}},
        {240, 81, 90, {13, 14, 238}},
        {255, 255, 255, {255, 120, 255}},  // strong chroma saturates
        {0, 0, 0, {0, 135, 0}},
    };
    for (const ColourCase& c : cases) {
        EXPECT_EQ(c.expected, ConvertOne(c.cr, c.y, c.cb)) << c.cr << "," << c.y << "," << c.cb;
    }
}

// With u=v=0 every term but 256·Y vanishes, so each channel is exactly Y.
TEST(YuvToBgr, GreyInputGivesEqualChannelsForEveryLuminance) {
    for (int y = 0; y < 256; ++y) {
        EXPECT_EQ((Bgr{y, y, y}), ConvertOne(128, y, 128)) << y;
    }
}

TEST(YuvToBgr, MatchesTheReferenceArithmeticOverAllChroma) {
    // Every Cr, Cb pair at a few luminances, both pixels with different Y.
    for (int y : {0, 1, 77, 128, 200, 255}) {
        for (int cr = 0; cr < 256; ++cr) {
            // Cb steps by 3 to keep the run short. The second pixel's Y of 255-y checks that each
            // pixel uses its own luminance.
            for (int cb = 0; cb < 256; cb += 3) {
                const uint8_t group[4] = {static_cast<uint8_t>(cr), static_cast<uint8_t>(y),
                                          static_cast<uint8_t>(cb), static_cast<uint8_t>(255 - y)};
                uint8_t out[6];
                YuvToBgr(out, group, 4, RowOrder::kStream);
                const Bgr left = Reference(cr, y, cb);
                const Bgr right = Reference(cr, 255 - y, cb);
                ASSERT_EQ(left, (Bgr{out[0], out[1], out[2]})) << cr << "," << y << "," << cb;
                ASSERT_EQ(right, (Bgr{out[3], out[4], out[5]})) << cr << "," << y << "," << cb;
            }
        }
    }
}

TEST(YuvToBgr, StreamOrderLeavesTrailingBytesAndShortSourcesAlone) {
    const std::vector<uint8_t> source = testing::RandomBytes(64, 1);
    struct LengthCase {
        size_t length;
        size_t written;
    };
    // Only whole 4-byte groups are converted, 6 output bytes each. For example, 63 bytes give 15
    // groups and 90 bytes, and anything under 4 gives none, yet the call still returns true.
    const LengthCase cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 6}, {5, 6}, {7, 6}, {8, 12}, {63, 90}};
    for (const LengthCase& c : cases) {
        std::vector<uint8_t> out(100, 0xAB);
        EXPECT_TRUE(YuvToBgr(out.data(), source.data(), c.length, RowOrder::kStream));
        for (size_t i = c.written; i < out.size(); ++i) {
            ASSERT_EQ(0xAB, out[i]) << "length " << c.length << " byte " << i;
        }
        for (size_t g = 0; g < c.written / 6; ++g) {
            const Bgr left = Reference(source[4 * g], source[4 * g + 1], source[4 * g + 2]);
            const Bgr right = Reference(source[4 * g], source[4 * g + 3], source[4 * g + 2]);
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(left[i], out[6 * g + i]);
                ASSERT_EQ(right[i], out[6 * g + 3 + i]);
            }
        }
    }
}

struct FrameSize {
    int width, height;
};
constexpr FrameSize kFrameSizes[] = {{1280, 1024}, {640, 512}, {320, 256}};

// Row r of the bottom-up output must equal row height-1-r of the stream output. The 16 extra 0xCD
// bytes catch any write past the picture.
TEST(YuvToBgr, BottomUpIsTheStreamConversionWithRowsReversed) {
    for (const FrameSize size : kFrameSizes) {
        const size_t length = static_cast<size_t>(size.width) * size.height * 2;
        const std::vector<uint8_t> frame = testing::RandomBytes(length, size.width);
        std::vector<uint8_t> stream(length / 2 * 3);
        std::vector<uint8_t> bottomUp(length / 2 * 3 + 16, 0xCD);
        ASSERT_TRUE(YuvToBgr(stream.data(), frame.data(), length, RowOrder::kStream));
        ASSERT_TRUE(YuvToBgr(bottomUp.data(), frame.data(), length, RowOrder::kBottomUp));
        const size_t rowBytes = static_cast<size_t>(size.width) * 3;
        for (int row = 0; row < size.height; ++row) {
            ASSERT_EQ(0, std::memcmp(&bottomUp[row * rowBytes],
                                     &stream[(size.height - 1 - row) * rowBytes], rowBytes))
                << size.width << " row " << row;
        }
        for (size_t i = stream.size(); i < bottomUp.size(); ++i) {
            ASSERT_EQ(0xCD, bottomUp[i]) << "wrote past the picture";
        }
    }
}

TEST(YuvToBgr, BottomUpHalfFrameStartsWithTheFirstPixelOfTheLastRow) {
    std::vector<uint8_t> frame(kHalfFrameBytes, 128);
    // The last source row of a 640-pixel-wide frame is 640×2 = 1280 bytes. Its first pair must
    // become the first output pixel, and 983040 = 640·512·3.
    uint8_t* lastRow = &frame[kHalfFrameBytes - 1280];
    lastRow[0] = 200, lastRow[1] = 100, lastRow[2] = 60;
    std::vector<uint8_t> out(983040);
    ASSERT_TRUE(YuvToBgr(out.data(), frame.data(), frame.size(), RowOrder::kBottomUp));
    EXPECT_EQ((Bgr{0, 71, 200}), (Bgr{out[0], out[1], out[2]}));
    // The last output pixel comes from the top source row, which is all 128 and so grey.
    EXPECT_EQ((Bgr{128, 128, 128}), (Bgr{out[983037], out[983038], out[983039]}));
}

// Bottom-up order needs a recognised frame length. Any other length, even one only 4 bytes off,
// returns false and leaves the output untouched.
TEST(YuvToBgr, BottomUpOfAnUnknownLengthConvertsNothing) {
    const std::vector<uint8_t> frame = testing::RandomBytes(kHalfFrameBytes + 4, 3);
    for (size_t length : {size_t{0}, size_t{4}, kHalfFrameBytes - 4, kHalfFrameBytes + 4}) {
        std::vector<uint8_t> out(983046, 0x5A);
        EXPECT_FALSE(YuvToBgr(out.data(), frame.data(), length, RowOrder::kBottomUp));
        EXPECT_EQ(std::vector<uint8_t>(983046, 0x5A), out) << length;
    }
}

// Source frame whose luminance encodes the pixel position and whose chroma
// encodes the row, so every sampled byte can be traced back.
std::vector<uint8_t> TracedFullFrame() {
    // The row stride is 2560 = 1280 pixels × 2 bytes. An even pixel's chroma byte holds the row
    // and an odd pixel's holds row+100, both taken mod 256.
    std::vector<uint8_t> frame(kFullFrameBytes);
    for (int row = 0; row < 1024; ++row) {
        for (int pixel = 0; pixel < 1280; ++pixel) {
            uint8_t* at = &frame[row * 2560 + pixel * 2];
            at[0] = static_cast<uint8_t>(pixel % 2 == 0 ? row : row + 100);  // Cr / Cb
            at[1] = static_cast<uint8_t>((pixel * 7 + row * 3) & 0xFF);
        }
    }
    return frame;
}

// Output row r comes from source row 2r and is 1280 bytes, or 640 pixels. Group k takes bytes 0,
// 1, 2 and 5 of the 8-byte span at 8k: the chroma and Y of pixel 4k, the chroma of pixel 4k+1, and
// the Y of pixel 4k+2.
TEST(ReduceFrame, HalvingSamplesEveryOtherRowAndPixel) {
    const std::vector<uint8_t> source = TracedFullFrame();
    std::vector<uint8_t> out(kReducedHalfBytes + 8, 0xEE);
    ASSERT_TRUE(ReduceFrame(source.data(), source.size(), out.data(), 2));
    for (int row = 0; row < 512; ++row) {
        const uint8_t* in = &source[(2 * row) * 2560];
        for (int k = 0; k < 320; ++k) {
            const uint8_t* o = &out[row * 1280 + 4 * k];
            ASSERT_EQ(in[8 * k], o[0]);
            ASSERT_EQ(in[8 * k + 1], o[1]);
            ASSERT_EQ(in[8 * k + 2], o[2]);
            ASSERT_EQ(in[8 * k + 5], o[3]);
        }
    }
    for (size_t i = kReducedHalfBytes; i < out.size(); ++i) {
        ASSERT_EQ(0xEE, out[i]);
    }
}

// Output row r comes from source row 4r and is 640 bytes, or 320 pixels. Luma j is the truncated
// mean of source pixels 4j-3 to 4j, so j=1 averages pixels 1 to 4, while j=0 takes pixel 0 alone.
// Chroma group k copies the chroma of pixels 8k and 8k+1.
TEST(ReduceFrame, QuarteringAveragesFourPixelsAndKeepsPixelZero) {
    const std::vector<uint8_t> source = TracedFullFrame();
    std::vector<uint8_t> out(kReducedQuarterBytes + 8, 0xEE);
    ASSERT_TRUE(ReduceFrame(source.data(), source.size(), out.data(), 4));
    for (int row = 0; row < 256; ++row) {
        const uint8_t* in = &source[(4 * row) * 2560];
        const auto luma = [&](int p) { return static_cast<int>(in[2 * p + 1]); };
        for (int j = 0; j < 320; ++j) {
            const int expected =
                j == 0 ? luma(0)
                       : (luma(4 * j - 3) + luma(4 * j - 2) + luma(4 * j - 1) + luma(4 * j)) / 4;
            ASSERT_EQ(expected, out[row * 640 + 2 * j + 1]) << row << "," << j;
        }
        for (int k = 0; k < 160; ++k) {
            ASSERT_EQ(in[16 * k], out[row * 640 + 4 * k]);
            ASSERT_EQ(in[16 * k + 2], out[row * 640 + 4 * k + 2]);
        }
    }
    // kReducedQuarterBytes is 256 rows × 640 bytes = 163840, the count in the message.
    for (size_t i = kReducedQuarterBytes; i < out.size(); ++i) {
        ASSERT_EQ(0xEE, out[i]) << "wrote past 163,840 bytes";
    }
}

// Only factors 2 and 4 are accepted; any other factor writes nothing. A source longer than a full
// frame must still produce exactly kReducedHalfBytes.
TEST(ReduceFrame, OtherFactorsAndOverlongSourcesStayInBounds) {
    const std::vector<uint8_t> source = testing::RandomBytes(kFullFrameBytes + 5120, 9);
    for (int factor : {0, 1, 3, 8, -2}) {
        std::vector<uint8_t> out(64, 0x11);
        EXPECT_FALSE(ReduceFrame(source.data(), source.size(), out.data(), factor));
        EXPECT_EQ(std::vector<uint8_t>(64, 0x11), out) << factor;
    }
    std::vector<uint8_t> out(kReducedHalfBytes + 8, 0x22);
    EXPECT_TRUE(ReduceFrame(source.data(), source.size(), out.data(), 2));
    EXPECT_EQ(0x22, out[kReducedHalfBytes]) << "an overlong source must not overrun";
}

TEST(PlaceStrip, FirstStripIsTheTopAndStripsFollowRowByRow) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 1024;
    constexpr size_t kRowBytes = kWidth * 3;
    // One strip is 32 rows of 3840 bytes. Strip k therefore fills rows k·32 to k·32+31 counted
    // from the top, which sit at the end of the bottom-up buffer.
    constexpr size_t kStrip = 122880;  // 32 rows
    std::vector<uint8_t> picture(kRowBytes * kHeight, 0);
    const std::vector<uint8_t> stream = testing::RandomBytes(picture.size(), 4);
    for (int k = 0; k < static_cast<int>(picture.size() / kStrip); ++k) {
        ASSERT_TRUE(PlaceStrip(picture.data(), kWidth, kHeight, &stream[k * kStrip], k, kStrip));
        if (k == 0) {
            EXPECT_EQ(0,
                      std::memcmp(&picture[(kHeight - 1) * kRowBytes], stream.data(), kRowBytes));
        }
        if (k == 1) {
            // Strip 1's first row lands one DIB row below strip 0's last row.
            EXPECT_EQ(
                0, std::memcmp(&picture[(kHeight - 33) * kRowBytes], &stream[kStrip], kRowBytes));
        }
    }
    // Taken together, stream row r lands at buffer row height-1-r.
    for (int row = 0; row < kHeight; ++row) {
        ASSERT_EQ(0, std::memcmp(&picture[row * kRowBytes],
                                 &stream[(kHeight - 1 - row) * kRowBytes], kRowBytes))
            << row;
    }
}

TEST(PlaceStrip, StripsThatSplitRowsFollowTheStreamMapping) {
    constexpr int kWidth = 8;
    constexpr int kHeight = 6;
    constexpr size_t kRowBytes = kWidth * 3;
    // With 24-byte rows, strip k covers stream bytes 36k to 36k+35. Four strips give 144 bytes,
    // the whole 8×6 picture. Byte s goes to flipped row s/24 at column s%24.
    constexpr size_t kStrip = 36;  // one and a half rows
    std::vector<uint8_t> picture(kRowBytes * kHeight, 0);
    std::vector<uint8_t> stream(picture.size());
    for (size_t i = 0; i < stream.size(); ++i) {
        stream[i] = static_cast<uint8_t>(i);
    }
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(PlaceStrip(picture.data(), kWidth, kHeight, &stream[k * kStrip], k, kStrip));
    }
    for (size_t s = 0; s < stream.size(); ++s) {
        ASSERT_EQ(stream[s], picture[(kHeight - 1 - s / kRowBytes) * kRowBytes + s % kRowBytes]);
    }
}

TEST(PlaceStrip, BytesBeyondThePictureAreDroppedNotWritten) {
    constexpr int kWidth = 4;
    constexpr int kHeight = 2;
    // The picture is 4×2×3 = 24 bytes, guarded by 64 bytes of 0x77 on each side.
    std::vector<uint8_t> guarded(64 + 24 + 64, 0x77);
    uint8_t* picture = &guarded[64];
    const std::vector<uint8_t> strip(36, 0x01);  // 3 rows into a 2-row picture
    // Each call is rejected. The first strip is 36 bytes for a 24-byte picture. Strip 5 of 12
    // bytes starts at byte 60. The index is negative. The width is zero.
    EXPECT_FALSE(PlaceStrip(picture, kWidth, kHeight, strip.data(), 0, strip.size()));
    EXPECT_FALSE(PlaceStrip(picture, kWidth, kHeight, strip.data(), 5, 12));
    EXPECT_FALSE(PlaceStrip(picture, kWidth, kHeight, strip.data(), -1, 12));
    EXPECT_FALSE(PlaceStrip(picture, 0, kHeight, strip.data(), 0, 12));
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(0x77, guarded[i]);
        ASSERT_EQ(0x77, guarded[64 + 24 + i]);
    }
}

// Flipped, stream byte s lands where the unflipped placement puts it with
// the rows counted from the other end: strip 0 at the bottom, running up;
// strips of whole rows (the pipeline's) and strips that split rows alike.
TEST(PlaceStrip, FlippedStripsFillThePictureFromTheBottomUp) {
    const struct {
        int width, height;
        size_t strip;
    } cases[] = {{1280, 1024, 122880}, {320, 256, 61440}, {8, 6, 36}, {8, 6, 24 * 6}};
    for (const auto& c : cases) {
        const size_t rowBytes = 3 * static_cast<size_t>(c.width);
        const std::vector<uint8_t> stream = testing::RandomBytes(rowBytes * c.height, 12);
        std::vector<uint8_t> picture(stream.size(), 0);
        const int strips = static_cast<int>(stream.size() / c.strip);
        for (int k = 0; k < strips; ++k) {
            ASSERT_TRUE(PlaceStrip(picture.data(), c.width, c.height, &stream[k * c.strip], k,
                                   c.strip, true));
        }
        // Flipped, stream byte s sits at row s/rowBytes with no reversal.
        for (size_t s = 0; s < stream.size(); ++s) {
            ASSERT_EQ(stream[s], picture[(s / rowBytes) * rowBytes + s % rowBytes])
                << c.width << " x " << c.height << " strip " << c.strip << " byte " << s;
        }
    }
    // A strip beyond the picture is dropped flipped too, not written.
    std::vector<uint8_t> guarded(64 + 24 + 64, 0x77);
    const std::vector<uint8_t> strip(36, 0x01);
    EXPECT_FALSE(PlaceStrip(&guarded[64], 4, 2, strip.data(), 0, strip.size(), true));
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(0x77, guarded[i]);
        ASSERT_EQ(0x77, guarded[64 + 24 + i]);
    }
}

TEST(PictureHeader, DescribesTheThreeResolutions) {
    struct HeaderCase {
        int code, width, height;
        uint32_t imageBytes;
    };
    const HeaderCase cases[] = {
        {1, 1280, 1024, 3932160}, {2, 640, 512, 983040}, {4, 320, 256, 245760}};
    for (const HeaderCase& c : cases) {
        PictureHeader header;
        // Filling with 0xFF first proves every field is written, including the zero ones.
        std::memset(&header, 0xFF, sizeof header);
        ASSERT_TRUE(BuildPictureHeader(header, c.code));
        EXPECT_EQ(40u, header.biSize);
        EXPECT_EQ(c.width, header.biWidth);
        EXPECT_EQ(c.height, header.biHeight);
        EXPECT_EQ(1, header.biPlanes);
        EXPECT_EQ(24, header.biBitCount);
        EXPECT_EQ(0u, header.biCompression);
        EXPECT_EQ(c.imageBytes, header.biSizeImage);
        EXPECT_EQ(0, header.biXPelsPerMeter);
        EXPECT_EQ(0, header.biYPelsPerMeter);
        EXPECT_EQ(0u, header.biClrUsed);
        EXPECT_EQ(0u, header.biClrImportant);
    }
    PictureHeader header;
    // Codes other than 1, 2 and 4 return false, and biSize reads 0 afterwards.
    for (int code : {0, 3, 5, 17}) {
        EXPECT_FALSE(BuildPictureHeader(header, code));
        EXPECT_EQ(0u, header.biSize);
    }
}

TEST(PictureHeader, KeepsTheBitmapInfoHeaderLayout) {
    // These are the bitmap info header offsets, and PictureInfo places its colour table right
    // after the 40-byte header.
    EXPECT_EQ(4u, offsetof(PictureHeader, biWidth));
    EXPECT_EQ(12u, offsetof(PictureHeader, biPlanes));
    EXPECT_EQ(14u, offsetof(PictureHeader, biBitCount));
    EXPECT_EQ(20u, offsetof(PictureHeader, biSizeImage));
    EXPECT_EQ(36u, offsetof(PictureHeader, biClrImportant));
    EXPECT_EQ(40u, offsetof(PictureInfo, colours));
}

}  // namespace
}  // namespace zvp
