// Turning a finished picture in place (the still, when the user mirrors or
// flips it), and how the toolkit's filters, which run after the conversion,
// behave on a turned picture.
#include "imaging/picture_turn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/toolkit_bitmap.h"
#include "imaging/toolkit_filters.h"
#include "tests/imaging/synthetic_document.h"

namespace zvp {
namespace {

struct Picture {
    int width;
    int height;
    std::vector<uint8_t> bits;

    // Random pixels; the row padding is zero, as in every DIB.
    Picture(int w, int h, uint32_t seed)
        : width(w), height(h), bits(testing::RandomBytes(DibStride(w) * h, seed)) {
        for (int row = 0; row < h; ++row) {
            std::memset(Pixel(w, row), 0, DibStride(w) - 3 * static_cast<size_t>(w));
        }
    }
    uint8_t* Pixel(int x, int row) { return &bits[DibStride(width) * row + 3 * x]; }
    const uint8_t* Pixel(int x, int row) const { return &bits[DibStride(width) * row + 3 * x]; }

    PictureHeader Header() const {
        PictureHeader header{};
        header.biSize = 40;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biSizeImage = static_cast<uint32_t>(bits.size());
        return header;
    }
};

// Pixel (x, row) of `turned` is pixel (x', row') of `original` as the turn
// says; the padding stays zero.
void ExpectTurned(const Picture& original, const Picture& turned, bool mirror, bool flip) {
    for (int row = 0; row < original.height; ++row) {
        for (int x = 0; x < original.width; ++x) {
            const int fromX = mirror ? original.width - 1 - x : x;
            const int fromRow = flip ? original.height - 1 - row : row;
            ASSERT_EQ(0, std::memcmp(turned.Pixel(x, row), original.Pixel(fromX, fromRow), 3))
                << original.width << " x " << original.height << " at " << x << "," << row;
        }
        const uint8_t* padding = turned.Pixel(original.width, row);
        for (size_t i = 0; i < DibStride(original.width) - 3 * size_t(original.width); ++i) {
            ASSERT_EQ(0, padding[i]) << "padding of row " << row;
        }
    }
}

TEST(PictureTurn, MirrorAndFlipMovePixelsAndLeaveThePadding) {
    // Odd and even sizes, rows with and without padding, single rows and columns.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {1, 5}, {5, 1}, {5, 3}, {6, 4}, {7, 7}, {320, 256}};
    for (const auto& size : sizes) {
        const Picture original(size.width, size.height, 70);
        Picture mirrored = original;
        MirrorPicture(mirrored.bits.data(), size.width, size.height);
        ExpectTurned(original, mirrored, true, false);
        Picture flipped = original;
        FlipPicture(flipped.bits.data(), size.width, size.height);
        ExpectTurned(original, flipped, false, true);
        // Each is its own inverse: the still toggles back to what it was.
        MirrorPicture(mirrored.bits.data(), size.width, size.height);
        FlipPicture(flipped.bits.data(), size.width, size.height);
        EXPECT_EQ(original.bits, mirrored.bits);
        EXPECT_EQ(original.bits, flipped.bits);
    }
}

TEST(PictureTurn, NothingHappensWithoutAPicture) {
    Picture picture(4, 4, 71);
    const std::vector<uint8_t> before = picture.bits;
    MirrorPicture(nullptr, 4, 4);
    FlipPicture(nullptr, 4, 4);
    for (const auto& [w, h] : {std::pair{0, 4}, {4, 0}, {-4, 4}, {4, -4}}) {
        MirrorPicture(picture.bits.data(), w, h);
        FlipPicture(picture.bits.data(), w, h);
    }
    EXPECT_EQ(before, picture.bits);
}

// Edge detection and sharpening have symmetric kernels, so on a turned
// picture they give exactly the turned result of the plain picture. Emboss
// keeps its light where it is on screen, so it gives the turned result of
// the plain picture lit from the mirrored side: the relief of the document
// as now shown, not a mirror image of the former relief.
TEST(PictureTurn, FiltersOnATurnedPictureGiveTheTurnedResult) {
    for (const bool mirror : {true, false}) {
        const bool flip = !mirror;
        const auto turn = [&](Picture& p) {
            if (mirror) {
                MirrorPicture(p.bits.data(), p.width, p.height);
            } else {
                FlipPicture(p.bits.data(), p.width, p.height);
            }
        };
        const auto filtered = [](const Picture& p, auto filter) {
            ToolkitBitmap bitmap;
            EXPECT_EQ(1, bitmap.CreateFromDib(p.Header(), p.bits.data()));
            filter(bitmap);
            Picture out = p;
            std::memcpy(out.bits.data(), bitmap.Pixels(), out.bits.size());
            return out;
        };
        const Picture plain(37, 23, 72);
        Picture turned = plain;
        turn(turned);

        const auto edge = [](ToolkitBitmap& b) { EdgeDetect(b, 70, 25); };
        const auto sharpen = [](ToolkitBitmap& b) { Sharpen(b, 8); };
        for (const auto& [name, filter] :
             {std::pair<const char*, void (*)(ToolkitBitmap&)>{"edge", edge},
              {"sharpen", sharpen}}) {
            Picture expected = filtered(plain, filter);
            turn(expected);
            EXPECT_EQ(expected.bits, filtered(turned, filter).bits)
                << name << " mirror " << mirror << " flip " << flip;
        }

        const EmbossLight mirroredLight =
            mirror ? EmbossLight::kTopRight : EmbossLight::kBottomLeft;
        Picture expected =
            filtered(plain, [&](ToolkitBitmap& b) { Emboss(b, mirroredLight, 500); });
        turn(expected);
        EXPECT_EQ(
            expected.bits,
            filtered(turned, [](ToolkitBitmap& b) { Emboss(b, EmbossLight::kTopLeft, 500); }).bits)
            << "emboss mirror " << mirror << " flip " << flip;
    }
}

}  // namespace
}  // namespace zvp
