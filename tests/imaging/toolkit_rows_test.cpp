// The x86 twins of the toolkit's row kernels give exactly the bytes of the
// scalar kernels: row by row over random rows of every width class, and
// filter by filter over random pictures of the three picture sizes.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/toolkit_bitmap.h"
#include "imaging/toolkit_filters.h"
#include "imaging/toolkit_rows.h"
#include "tests/imaging/synthetic_document.h"

namespace zvp {
namespace {

using rows::RowKernels;

// Picture widths in use and odd ones around the SIMD block sizes.
constexpr int kWidths[] = {1280, 640, 320, 1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 47, 639};
// The guard reaches 32 bytes past each output, so a kernel that stores whole blocks past the row
// end changes a guard byte and fails the check.
constexpr size_t kGuard = 32;
constexpr uint8_t kGuardByte = 0xA5;

// A buffer of `size` bytes followed by guard bytes that no kernel may touch.
struct Guarded {
    std::vector<uint8_t> bytes;
    size_t size;
    // All bytes start at kGuardByte, so the guard tail only keeps that value if nothing writes
    // past `size`.
    explicit Guarded(size_t n) : bytes(n + kGuard, kGuardByte), size(n) {}
    uint8_t* Data() { return bytes.data(); }
    // Only the first `size` bytes are compared between the two kernel sets; the guard tail is
    // checked on its own.
    std::vector<uint8_t> Used() const { return {bytes.begin(), bytes.begin() + size}; }
    bool GuardIntact() const {
        for (size_t i = size; i < bytes.size(); ++i) {
            if (bytes[i] != kGuardByte) {
                return false;
            }
        }
        return true;
    }
};

template <typename Run>
void ExpectTwinsEqual(size_t outputBytes, Run run, const char* what, int width) {
    Guarded scalar(outputBytes);
    Guarded fast(outputBytes);
    run(rows::ScalarKernels(), scalar.Data());
    run(rows::FastestKernels(), fast.Data());
    EXPECT_EQ(scalar.Used(), fast.Used()) << what << " width " << width;
    EXPECT_TRUE(fast.GuardIntact()) << what << " width " << width;
}

TEST(ToolkitRows, TwinsMatchTheScalarKernelsRowByRow) {
    // The seed is raised before every buffer, so all inputs differ. For example, the first width,
    // 1280, draws its four inputs from seeds 2 to 5.
    uint32_t seed = 1;
    for (int width : kWidths) {
        const auto w = static_cast<size_t>(width);
        // Three bytes per pixel, plus 64 bytes of slack so a wide load past the last pixel still
        // reads inside the vector.
        const std::vector<uint8_t> bgr = testing::RandomBytes(3 * w + 64, ++seed);
        // Padded luminance rows: width + 2 bytes each, plus slack for loads.
        const std::vector<uint8_t> a = testing::RandomBytes(w + 2 + 64, ++seed);
        const std::vector<uint8_t> m = testing::RandomBytes(w + 2 + 64, ++seed);
        const std::vector<uint8_t> b = testing::RandomBytes(w + 2 + 64, ++seed);

        ExpectTwinsEqual(
            w, [&](const RowKernels& k, uint8_t* out) { k.bgrToLuma(out, bgr.data(), width); },
            "bgrToLuma", width);
        // Output is three bytes per pixel, built from the single-byte row `a`.
        ExpectTwinsEqual(
            3 * w, [&](const RowKernels& k, uint8_t* out) { k.greyToBgr(out, a.data(), width); },
            "greyToBgr", width);
        // The pairs cover a zero gain, a zero threshold and a threshold of 300, which is above any
        // byte value.
        for (const auto& [gain, threshold] : {std::pair{179, 25}, {768, 0}, {0, 0}, {256, 300}}) {
            ExpectTwinsEqual(
                w,
                [&](const RowKernels& k, uint8_t* out) {
                    k.edgeRow(out, a.data(), m.data(), b.data(), width, gain, threshold);
                },
                "edgeRow", width);
        }
        // The taps point into `a`, `m` and `b` at offsets 0, 1 and 2. Each padded row is w + 2 +
        // 64 bytes, so every tap stays inside its row.
        const rows::EmbossTaps taps = {{a.data(), m.data() + 1, b.data() + 2},
                                       {b.data(), a.data() + 2, m.data() + 1}};
        for (int depth : {128, 256, 0, 77}) {
            ExpectTwinsEqual(
                w, [&](const RowKernels& k, uint8_t* out) { k.embossRow(out, taps, width, depth); },
                "embossRow", width);
        }
    }
}

struct Size {
    int width, height;
};
constexpr Size kPictureSizes[] = {{1280, 1024}, {640, 512}, {320, 256}, {33, 17}, {7, 3}};

ToolkitBitmap RandomBitmap(Size size, uint32_t seed) {
    const PictureHeader header = {40, size.width, size.height, 1, 24, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> bits =
        testing::RandomBytes(DibStride(size.width) * static_cast<size_t>(size.height), seed);
    ToolkitBitmap bitmap;
    // EXPECT rather than ASSERT, so a failed creation is reported and the bitmap is still
    // returned.
    EXPECT_EQ(1, bitmap.CreateFromDib(header, bits.data()));
    return bitmap;
}

std::vector<uint8_t> BitsOf(const ToolkitBitmap& bitmap) {
    // Copies ImageBytes bytes starting at Pixels, which includes any row padding in the
    // comparison.
    return {bitmap.Pixels(), bitmap.Pixels() + bitmap.ImageBytes()};
}

TEST(ToolkitRows, FiltersGiveTheSamePicturesWithEitherKernelSet) {
    uint32_t seed = 100;
    for (const Size size : kPictureSizes) {
        struct FilterCase {
            const char* name;
            void (*run)(ToolkitBitmap&, const RowKernels&);
        };
        const FilterCase cases[] = {
            {"edge", [](ToolkitBitmap& b, const RowKernels& k) { EdgeDetect(b, 70, 25, k); }},
            {"emboss", [](ToolkitBitmap& b,
                          const RowKernels& k) { Emboss(b, EmbossLight::kTopLeft, 500, k); }},
            {"rotate 30", [](ToolkitBitmap& b, const RowKernels& k) { Rotate(b, 3000, k); }},
            {"rotate -137.5", [](ToolkitBitmap& b, const RowKernels& k) { Rotate(b, -13750, k); }},
            {"rotate 90", [](ToolkitBitmap& b, const RowKernels& k) { Rotate(b, 9000, k); }},
            {"rotate 180", [](ToolkitBitmap& b, const RowKernels& k) { Rotate(b, 18000, k); }},
        };
        for (const FilterCase& c : cases) {
            ToolkitBitmap scalar = RandomBitmap(size, ++seed);
            // Uses the same seed as the line before, so both filters start from identical
            // pictures.
            ToolkitBitmap fast = RandomBitmap(size, seed);
            c.run(scalar, rows::ScalarKernels());
            c.run(fast, rows::FastestKernels());
            // The whole image must match byte for byte; the message names the filter and the
            // picture width.
            EXPECT_EQ(BitsOf(scalar), BitsOf(fast)) << c.name << " " << size.width;
        }
    }
}

}  // namespace
}  // namespace zvp
