// Our imaging toolkit: creating bitmaps from pictures, the geometry and
// look of the filters, and the filter pass of ImageProcessor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "imaging/image_processor.h"
#include "imaging/toolkit_bitmap.h"
#include "imaging/toolkit_filters.h"
#include "tests/imaging/synthetic_document.h"

namespace zvp {
namespace {

// A positive height makes the picture bottom-up; the fields left out stay zero, which makes
// compression 0, and biSizeImage counts the padded rows.
PictureHeader HeaderFor(int width, int height) {
    PictureHeader header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<uint32_t>(DibStride(width) * height);
    return header;
}

// A bottom-up picture as the painters hand it over.
struct Picture {
    PictureHeader header;
    std::vector<uint8_t> bits;

    // Every pixel byte set to `fill`; the row padding stays zero as in a DIB.
    Picture(int width, int height, uint8_t fill = 0)
        : header(HeaderFor(width, height)), bits(header.biSizeImage, 0) {
        // Each row is filled only up to 3 * width bytes, so the row padding keeps its zeros.
        for (int y = 0; y < height; ++y) {
            std::memset(At(0, y), fill, 3 * static_cast<size_t>(width));
        }
    }

    // screenY 0 is the top row, which a bottom-up picture stores last: with height 5, screenY 0 is
    // row 4 of the buffer.
    uint8_t* At(int x, int screenY) {
        return &bits[DibStride(header.biWidth) * (header.biHeight - 1 - screenY) + 3 * x];
    }
    // An EXPECT_EQ inside a helper records the failure but still returns the bitmap, which may
    // then be empty.
    ToolkitBitmap Bitmap() const {
        ToolkitBitmap bitmap;
        EXPECT_EQ(1, bitmap.CreateFromDib(header, bits.data()));
        return bitmap;
    }
};

Picture RandomPicture(int width, int height, uint32_t seed) {
    Picture picture(width, height);
    // The random bytes overwrite the padding too, so the loop below sets it back to zero.
    picture.bits = testing::RandomBytes(picture.bits.size(), seed);
    // Row padding of a DIB is zero, and the filters keep it so.
    const size_t stride = DibStride(width);
    for (int row = 0; row < height; ++row) {
        // For width 5 the stride is 16, so only byte 15 of each row is cleared.
        std::fill(&picture.bits[row * stride + 3 * width], &picture.bits[(row + 1) * stride], 0);
    }
    return picture;
}

std::vector<uint8_t> BitsOf(const ToolkitBitmap& bitmap) {
    // Copies ImageBytes bytes starting at Pixels, padding included, so comparisons also cover the
    // padding bytes.
    return {bitmap.Pixels(), bitmap.Pixels() + bitmap.ImageBytes()};
}

TEST(ToolkitBitmap, CreateFromDibRefusesWhatItCannotTake) {
    // At width 640 a row is 1920 bytes, already a multiple of 4, so this buffer is exactly the
    // size of the valid header's picture.
    const std::vector<uint8_t> bits(640 * 512 * 3);
    struct RefusedCase {
        const char* what;
        void (*spoil)(PictureHeader&);
    };
    const RefusedCase cases[] = {
        {"short header", [](PictureHeader& h) { h.biSize = 12; }},
        {"two planes", [](PictureHeader& h) { h.biPlanes = 2; }},
        {"32 bits", [](PictureHeader& h) { h.biBitCount = 32; }},
        {"8 bits", [](PictureHeader& h) { h.biBitCount = 8; }},
        {"compressed", [](PictureHeader& h) { h.biCompression = 1; }},
        {"zero width", [](PictureHeader& h) { h.biWidth = 0; }},
        {"negative width", [](PictureHeader& h) { h.biWidth = -640; }},
        {"top-down", [](PictureHeader& h) { h.biHeight = -512; }},
        {"too wide", [](PictureHeader& h) { h.biWidth = 100000; }},
        {"too tall", [](PictureHeader& h) { h.biHeight = 1 << 20; }},
        {"image size short", [](PictureHeader& h) { h.biSizeImage = 640 * 512 * 3 - 1; }},
    };
    for (const RefusedCase& c : cases) {
        PictureHeader header = HeaderFor(640, 512);
        // Each case spoils one field of an otherwise valid 640 x 512 header, and the refusal must
        // leave the bitmap empty as well as return 0.
        c.spoil(header);
        ToolkitBitmap bitmap;
        EXPECT_EQ(0, bitmap.CreateFromDib(header, bits.data())) << c.what;
        EXPECT_TRUE(bitmap.Empty()) << c.what;
    }
    ToolkitBitmap bitmap;
    EXPECT_EQ(0, bitmap.CreateFromDib(HeaderFor(640, 512), nullptr));
    PictureHeader noSize = HeaderFor(640, 512);
    noSize.biSizeImage = 0;  // allowed for uncompressed pictures
    // The same record accepts a picture after refusing one, so a refusal does not leave it
    // unusable.
    EXPECT_EQ(1, bitmap.CreateFromDib(noSize, bits.data()));
}

TEST(ToolkitBitmap, RefilledRecordHoldsExactlyTheNewPicture) {
    // Larger, smaller (kept buffers, another stride), odd width, larger again.
    const Picture pictures[] = {RandomPicture(64, 48, 2), RandomPicture(17, 9, 3),
                                RandomPicture(5, 3, 4), RandomPicture(80, 60, 5)};
    ToolkitBitmap bitmap;
    // One record is filled again and again, so a leftover size, stride or pixel from the previous
    // picture would show up in the comparison.
    for (const Picture& picture : pictures) {
        ASSERT_EQ(1, bitmap.CreateFromDib(picture.header, picture.bits.data()));
        EXPECT_EQ(picture.header.biWidth, bitmap.Width());
        EXPECT_EQ(picture.header.biHeight, bitmap.Height());
        EXPECT_EQ(picture.bits, BitsOf(bitmap)) << picture.header.biWidth;
    }
    PictureHeader refused = pictures[0].header;
    refused.biBitCount = 32;
    // A refusal after a successful fill must empty the record, not keep the old picture.
    EXPECT_EQ(0, bitmap.CreateFromDib(refused, pictures[0].bits.data()));
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(0, bitmap.Width());
}

TEST(ToolkitBitmap, PadsRowsOfOddWidthsLikeADib) {
    Picture picture = RandomPicture(5, 3, 1);
    const ToolkitBitmap bitmap = picture.Bitmap();
    // 5 pixels take 15 bytes, which is rounded up to 16.
    EXPECT_EQ(16u, bitmap.Stride());
    EXPECT_EQ(picture.bits, BitsOf(bitmap));
}

TEST(Rotate, ZeroDegreesIsTheIdentity) {
    // Covers a large frame, odd sizes and a single pixel.
    for (const auto& [width, height] : {std::pair{640, 512}, std::pair{7, 5}, std::pair{1, 1}}) {
        const Picture picture = RandomPicture(width, height, 2);
        ToolkitBitmap bitmap = picture.Bitmap();
        Rotate(bitmap, 0);
        EXPECT_EQ(picture.bits, BitsOf(bitmap)) << width;
    }
}

TEST(Rotate, HalfATurnFlipsBothWaysAndIsItsOwnInverse) {
    for (const auto& [width, height] : {std::pair{640, 512}, std::pair{7, 5}}) {
        Picture picture = RandomPicture(width, height, 3);
        // Angles are in hundredths of a degree, and a half turn either way must give the same
        // result.
        for (int angle : {18000, -18000}) {
            ToolkitBitmap bitmap = picture.Bitmap();
            Rotate(bitmap, angle);
            Picture turned(width, height);
            // The result is copied into a Picture of the same size so that At can read it in
            // screen coordinates.
            std::memcpy(turned.bits.data(), bitmap.Pixels(), bitmap.ImageBytes());
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(0, std::memcmp(turned.At(x, y),
                                             picture.At(width - 1 - x, height - 1 - y), 3))
                        << angle << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Rotate, QuarterTurnIsClockwiseAndCornersTurnBlack) {
    // A 5 x 5 picture with one marked pixel at the top middle: turning it
    // clockwise by 90 degrees moves the mark to the right middle.
    Picture picture(5, 5, 200);
    // The mark's three bytes differ from the fill of 200, so any moved or mixed copy of it would
    // show.
    std::memcpy(picture.At(2, 0), "\x10\x20\x30", 3);
    ToolkitBitmap bitmap = picture.Bitmap();
    Rotate(bitmap, 9000);
    Picture turned(5, 5);
    std::memcpy(turned.bits.data(), bitmap.Pixels(), bitmap.ImageBytes());
    EXPECT_EQ(0, std::memcmp(turned.At(4, 2), "\x10\x20\x30", 3));
    // The centre of an odd-sized square stays where it is under a quarter turn.
    EXPECT_EQ(200, turned.At(2, 2)[0]);

    // At 45 degrees the corners of a wide frame come from outside: black.
    Picture wide(64, 32, 180);
    ToolkitBitmap tilted = wide.Bitmap();
    Rotate(tilted, 4500);
    EXPECT_EQ(0, tilted.Row(0)[0]);
    // Row 16, column 32 is the centre of the 64 x 32 frame, which keeps the fill of 180.
    EXPECT_EQ(180, tilted.Row(16)[3 * 32]);
}

TEST(EdgeAndEmboss, FlatPicturesStayFlat) {
    // A width of 64 gives rows of 192 bytes with no padding, so the whole buffer can be compared
    // with a single constant.
    for (uint8_t level : {0, 16, 128, 255}) {
        Picture flat(64, 48, level);
        ToolkitBitmap edges = flat.Bitmap();
        EdgeDetect(edges, kEdgeGainPercent, kEdgeThreshold);
        EXPECT_EQ(std::vector<uint8_t>(flat.bits.size(), 0), BitsOf(edges)) << int{level};
        for (int light = 0; light < 8; ++light) {
            ToolkitBitmap embossed = flat.Bitmap();
            // Casting 0..7 covers eight light directions.
            Emboss(embossed, static_cast<EmbossLight>(light), kEmbossDepth);
            EXPECT_EQ(std::vector<uint8_t>(flat.bits.size(), 128), BitsOf(embossed))
                << int{level} << " light " << light;
        }
    }
}

// Dark left half, light right half (a vertical edge at x = 32).
Picture VerticalEdge(uint8_t dark = 30, uint8_t light = 230) {
    // A 64 x 16 picture, with rows 192 bytes wide and no padding.
    Picture picture(64, 16, dark);
    for (int y = 0; y < 16; ++y) {
        for (int x = 32; x < 64; ++x) {
            std::memset(picture.At(x, y), light, 3);
        }
    }
    return picture;
}

TEST(EdgeDetect, MarksTheEdgeWhiteAndTheRestBlack) {
    ToolkitBitmap bitmap = VerticalEdge().Bitmap();
    EdgeDetect(bitmap, kEdgeGainPercent, kEdgeThreshold);
    for (int row = 0; row < 16; ++row) {
        const uint8_t* r = bitmap.Row(row);
        // The two columns on each side of the edge turn white, and columns two away, 29 and 34,
        // stay black.
        EXPECT_EQ(255, r[3 * 31]);
        EXPECT_EQ(255, r[3 * 32]);
        EXPECT_EQ(0, r[3 * 29]);
        EXPECT_EQ(0, r[3 * 34]);
        // The output is grey: all three channels are equal.
        EXPECT_TRUE(r[3 * 32] == r[3 * 32 + 1] && r[3 * 32] == r[3 * 32 + 2]);
    }
}

TEST(EdgeDetect, WeakGradientsBelowTheThresholdStayBlack) {
    Picture ramp(64, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::memset(ramp.At(x, y), 100 + x / 8, 3);  // steps of 1: gradient 4
        }
    }
    ToolkitBitmap bitmap = ramp.Bitmap();
    EdgeDetect(bitmap, kEdgeGainPercent, kEdgeThreshold);
    EXPECT_EQ(std::vector<uint8_t>(ramp.bits.size(), 0), BitsOf(bitmap));
}

TEST(Emboss, SlopesFacingTheLightAreLighter) {
    // Brightness as height: the step at x = 32 rises to the right, so it faces
    // a light from the left and turns away from a light from the right.
    ToolkitBitmap fromLeft = VerticalEdge().Bitmap();
    Emboss(fromLeft, EmbossLight::kLeft, kEmbossDepth);
    ToolkitBitmap fromRight = VerticalEdge().Bitmap();
    Emboss(fromRight, EmbossLight::kRight, kEmbossDepth);
    // Row 8 is a middle row, away from the top and bottom borders.
    EXPECT_GT(fromLeft.Row(8)[3 * 32], 128);
    EXPECT_LT(fromRight.Row(8)[3 * 32], 128);
    // Columns far from the step are flat, so they come out at the neutral 128.
    EXPECT_EQ(128, fromLeft.Row(8)[3 * 10]);
    EXPECT_EQ(128, fromLeft.Row(8)[3 * 50]);
}

TEST(Sharpen, AmountZeroAndFlatAreasChangeNothing) {
    const Picture picture = RandomPicture(33, 17, 4);
    ToolkitBitmap bitmap = picture.Bitmap();
    Sharpen(bitmap, 0);
    // Amount 0 must leave even random pixels unchanged.
    EXPECT_EQ(picture.bits, BitsOf(bitmap));
    Picture flat(33, 17, 77);
    ToolkitBitmap flatBitmap = flat.Bitmap();
    Sharpen(flatBitmap, 16);
    EXPECT_EQ(flat.bits, BitsOf(flatBitmap));
}

TEST(Sharpen, RaisesContrastAcrossAnEdgeMoreWithMoreAmount) {
    // 40 is the unsharpened spread, 140 - 100, so the first amount must already beat it.
    int previousSpread = 40;
    for (int amount : {4, 8, 16, 40}) {
        ToolkitBitmap bitmap = VerticalEdge(100, 140).Bitmap();
        Sharpen(bitmap, amount);
        const uint8_t* row = bitmap.Row(8);
        const int spread = row[3 * 32] - row[3 * 31];
        if (amount <= 16) {
            EXPECT_GT(spread, previousSpread) << amount;
        } else {
            // At 40 the spread must equal the one at 16.
            EXPECT_EQ(previousSpread, spread) << "amounts above 16 act as 16";
        }
        previousSpread = spread;
        // Flat areas away from the edge keep their values at every amount.
        EXPECT_EQ(100, row[3 * 10]);
        EXPECT_EQ(140, row[3 * 50]);
    }
}

TEST(ApplyToolkitFilter, RunsTheFilterOfTheModeInPlace) {
    const ImageProcessor processor;
    const Picture source = VerticalEdge();
    struct FilterCase {
        uint8_t mode;
        uint32_t param1, param2;
        void (*filter)(ToolkitBitmap&);
    };
    // In these cases mode 3 turns by (param1 - 180) * 100 hundredths, for example 270 to 9000 and
    // 0 to -18000. Mode 4 passes param2 to Sharpen, and modes 1 and 2 use fixed settings whatever
    // the params are.
    const FilterCase cases[] = {
        {1, 180, 8, [](ToolkitBitmap& b) { EdgeDetect(b, 70, 25); }},
        {2, 180, 8, [](ToolkitBitmap& b) { Emboss(b, EmbossLight::kTopLeft, 500); }},
        {3, 180, 8, [](ToolkitBitmap&) {}},  // slider in the middle: no turn
        {3, 0, 8, [](ToolkitBitmap& b) { Rotate(b, -18000); }},
        {3, 270, 8, [](ToolkitBitmap& b) { Rotate(b, 9000); }},
        {4, 180, 11, [](ToolkitBitmap& b) { Sharpen(b, 11); }},
    };
    for (const FilterCase& c : cases) {
        // Each case filters a fresh copy in place and compares it with the same filter run on a
        // bitmap built from the source.
        Picture picture = source;
        ASSERT_EQ(1, processor.ApplyToolkitFilter(picture.bits.data(), picture.header, c.param1,
                                                  c.param2, c.mode));
        ToolkitBitmap expected = source.Bitmap();
        c.filter(expected);
        EXPECT_EQ(BitsOf(expected), picture.bits) << int{c.mode} << " " << c.param1;
    }
}

// What a fresh record gives for one filter mode, the painters' reference.
std::vector<uint8_t> FilteredOnAFreshRecord(const Picture& source, uint8_t mode) {
    // Mode 3 uses RotationHundredths(210) and the default branch uses Sharpen(8), matching the
    // param1 of 210 and param2 of 8 the test passes.
    ToolkitBitmap bitmap = source.Bitmap();
    switch (mode) {
        case 1:
            EdgeDetect(bitmap, kEdgeGainPercent, kEdgeThreshold);
            break;
        case 2:
            Emboss(bitmap, kEmbossLight, kEmbossDepth);
            break;
        case 3:
            Rotate(bitmap, RotationHundredths(210));
            break;
        default:
            Sharpen(bitmap, 8);
            break;
    }
    return BitsOf(bitmap);
}

// The pass keeps its working buffers between frames: pictures of changing
// sizes, a refused picture in between, and two painters at once must each
// still get exactly what a fresh record gives.
TEST(ApplyToolkitFilter, FramesOfChangingSizesOnTwoPaintersMatchFreshRecords) {
    const Picture sources[] = {RandomPicture(96, 64, 11), RandomPicture(33, 21, 12),
                               RandomPicture(7, 5, 13), RandomPicture(128, 80, 14)};
    // Each call makes its own processor and runs three rounds over sizes that grow and shrink, so
    // buffers kept from an earlier frame are reused at other sizes.
    const auto paint = [&](uint8_t mode, int* mismatches) {
        const ImageProcessor processor;
        for (int round = 0; round < 3; ++round) {
            for (const Picture& source : sources) {
                Picture picture = source;
                PictureHeader refused = picture.header;
                refused.biPlanes = 2;
                // The refused header must return 0 before the good header returns 1. Because of
                // short-circuiting, a wrong result is counted once and the remaining checks for
                // that frame are skipped.
                if (processor.ApplyToolkitFilter(picture.bits.data(), refused, 210, 8, mode) != 0 ||
                    processor.ApplyToolkitFilter(picture.bits.data(), picture.header, 210, 8,
                                                 mode) != 1 ||
                    picture.bits != FilteredOnAFreshRecord(source, mode)) {
                    ++*mismatches;
                }
            }
        }
    };
    for (uint8_t first = 1; first <= 4; ++first) {
        // This pairs modes 1-2, 2-3, 3-4 and 4-1, so each mode runs alongside a different one.
        const uint8_t second = static_cast<uint8_t>(first % 4 + 1);
        int firstMismatches = 0;
        int secondMismatches = 0;
        // Each thread counts into its own variable, so the two painters share no counter.
        std::thread painter(paint, first, &firstMismatches);
        paint(second, &secondMismatches);
        // Joining before the checks makes firstMismatches final when it is read.
        painter.join();
        EXPECT_EQ(0, firstMismatches) << "mode " << int{first};
        EXPECT_EQ(0, secondMismatches) << "mode " << int{second};
    }
}

TEST(ApplyToolkitFilter, ReturnsZeroWhenTheToolkitCannotTakeThePicture) {
    const ImageProcessor processor;
    Picture picture = VerticalEdge();
    const std::vector<uint8_t> before = picture.bits;
    PictureHeader bad = picture.header;
    bad.biBitCount = 16;
    // A bad bit count, null bits and an unknown mode (128) must each return 0 and leave the
    // picture as it was.
    EXPECT_EQ(0, processor.ApplyToolkitFilter(picture.bits.data(), bad, 180, 8, 1));
    EXPECT_EQ(0, processor.ApplyToolkitFilter(nullptr, picture.header, 180, 8, 1));
    EXPECT_EQ(0, processor.ApplyToolkitFilter(picture.bits.data(), picture.header, 180, 8, 128));
    EXPECT_EQ(before, picture.bits);
}

}  // namespace
}  // namespace zvp
