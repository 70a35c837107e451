// The image-processing mode dispatcher: pixel operations, histograms and the
// request for the filter pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "imaging/dip_convert.h"
#include "imaging/frame_convert.h"
#include "tests/imaging/synthetic_document.h"

namespace zvp {
namespace {

using Histogram = std::array<uint32_t, 256>;

// The three bytes of one output pixel, in the order ConvertPair reads them from the output.
struct Pixel {
    uint8_t b, g, r;
    bool operator==(const Pixel&) const = default;
};

// Converts one pair of pixels (Cr, y0, Cb, y1) in a mode.
std::array<Pixel, 2> ConvertPair(uint8_t mode, uint8_t cr, uint8_t y0, uint8_t cb, uint8_t y1,
                                 uint8_t threshold = 128) {
    // One four-byte group yields two pixels, six output bytes. kStream writes them in order, so
    // out[0..2] is the first pixel.
    const uint8_t group[4] = {cr, y0, cb, y1};
    uint8_t out[6] = {};
    Histogram histogram{};
    ConvertFrame(out, group, 4, histogram.data(), threshold, mode, RowOrder::kStream);
    return {Pixel{out[0], out[1], out[2]}, Pixel{out[3], out[4], out[5]}};
}

Pixel Grey(uint8_t value) {
    return {value, value, value};
}

TEST(ConvertFrame, ReturnsOneExactlyForTheFilterModes) {
    const std::vector<uint8_t> frame = testing::RandomBytes(kQuarterFrameBytes, 5);
    std::vector<uint8_t> out(kQuarterFrameBytes / 2 * 3);
    Histogram histogram{};
    for (int mode = 0; mode < 256; ++mode) {
        // Only modes 1 to 4 return 1, asking for the filter pass, in both row orders; every other
        // mode returns 0.
        const int expected = mode >= 1 && mode <= 4 ? 1 : 0;
        for (RowOrder order : {RowOrder::kBottomUp, RowOrder::kStream}) {
            EXPECT_EQ(expected,
                      ConvertFrame(out.data(), frame.data(), frame.size(), histogram.data(), 128,
                                   static_cast<uint8_t>(mode), order))
                << mode;
        }
    }
}

TEST(ConvertFrame, UnknownModesLeaveTheDestinationUntouched) {
    const std::vector<uint8_t> frame = testing::RandomBytes(kQuarterFrameBytes, 6);
    // The modes that convert; any other mode must write neither the output nor the histogram.
    const std::vector<int> converting = {1, 2, 3, 4, 32, 64, 80, 96, 128, 144};
    for (int mode = 0; mode < 256; ++mode) {
        if (std::find(converting.begin(), converting.end(), mode) != converting.end()) {
            continue;
        }
        std::vector<uint8_t> out(kQuarterFrameBytes / 2 * 3, 0x3C);
        Histogram histogram;
        histogram.fill(7);
        EXPECT_EQ(0, ConvertFrame(out.data(), frame.data(), frame.size(), histogram.data(), 128,
                                  static_cast<uint8_t>(mode), RowOrder::kBottomUp));
        ASSERT_EQ(std::vector<uint8_t>(out.size(), 0x3C), out) << "mode " << mode;
        Histogram untouched;
        untouched.fill(7);
        ASSERT_EQ(untouched, histogram) << "mode " << mode;
    }
}

TEST(ConvertFrame, ColourModesMatchTheStandardConversion) {
    // Modes 128, 3 and 4 are the standard conversion; the filter pass follows
    // only for 3 and 4.
    for (const auto& [width, height] : {std::pair{640, 512}, std::pair{320, 256}}) {
        const std::vector<uint8_t> frame = testing::SyntheticDocumentFrame(width, height);
        std::vector<uint8_t> reference(frame.size() / 2 * 3);
        ASSERT_TRUE(YuvToBgr(reference.data(), frame.data(), frame.size(), RowOrder::kBottomUp));
        for (uint8_t mode : {uint8_t{128}, uint8_t{3}, uint8_t{4}}) {
            std::vector<uint8_t> out(reference.size());
            // A null histogram and threshold 0 suffice for these modes, which use neither.
            ConvertFrame(out.data(), frame.data(), frame.size(), nullptr, 0, mode,
                         RowOrder::kBottomUp);
            EXPECT_EQ(reference, out) << int{mode};
        }
    }
}

TEST(ConvertFrame, PixelOperationsOfEachMode) {
    struct ModeCase {
        uint8_t mode;
        uint8_t cr, y0, cb, y1;
        std::array<Pixel, 2> expected;
    };
    // Worked values: Y 5 under mode 144 converts as Y 16, so red is 116 against 105 under mode
    // 128, an 11 step for the 11 raised. The standard pixel (0, 71, 200) for Y 100 gives (255,
    // 184, 55) in negative.
    const ModeCase cases[] = {
        // Grey (64, 80, and the grey input of edge and emboss): Y raised to 16.
        {64, 200, 0, 60, 17, {Grey(16), Grey(17)}},
        {64, 10, 15, 250, 255, {Grey(16), Grey(255)}},
        {80, 200, 16, 60, 100, {Grey(16), Grey(100)}},
        {1, 90, 3, 40, 200, {Grey(16), Grey(200)}},
        {2, 90, 250, 40, 16, {Grey(250), Grey(16)}},
        // Colour with raised luminance: Y 0 converts as Y 16.
        {144, 128, 0, 128, 100, {Grey(16), Grey(100)}},
        {144, 200, 5, 60, 100, {Pixel{0, 0, 116}, Pixel{0, 71, 200}}},
        {128, 200, 5, 60, 100, {Pixel{0, 0, 105}, Pixel{0, 71, 200}}},
        // Negative: 255 minus each channel of the standard conversion.
        {32, 200, 100, 60, 100, {Pixel{255, 184, 55}, Pixel{255, 184, 55}}},
        {32, 128, 0, 128, 255, {Grey(255), Grey(0)}},
        // Binarization at threshold 128: above it 252, at or below 16.
        {96, 200, 128, 60, 129, {Grey(16), Grey(252)}},
        {96, 0, 0, 255, 255, {Grey(16), Grey(252)}},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(c.expected, ConvertPair(c.mode, c.cr, c.y0, c.cb, c.y1))
            << "mode " << int{c.mode} << " Y " << int{c.y0} << "," << int{c.y1};
    }
}

TEST(ConvertFrame, BinarizationComparesRawLuminanceWithTheThreshold) {
    for (int threshold : {16, 100, 251}) {
        for (int y = 0; y < 256; ++y) {
            const auto pair = ConvertPair(96, 77, static_cast<uint8_t>(y), 180,
                                          static_cast<uint8_t>(y), static_cast<uint8_t>(threshold));
            // The threshold is compared with raw Y, not the raised value. At threshold 16, Y 16
            // gives 16 and Y 17 gives 252.
            ASSERT_EQ(Grey(threshold < y ? 252 : 16), pair[0]) << threshold << " " << y;
        }
    }
}

// Y is every odd byte of the Cr, Y, Cb, Y groups; with raised, any Y under 16 is counted in bin
// 16.
Histogram Expected(const std::vector<uint8_t>& frame, bool raised) {
    Histogram counts{};
    for (size_t i = 1; i < frame.size(); i += 2) {
        const int y = frame[i];
        ++counts[raised && y < 16 ? 16 : y];
    }
    return counts;
}

TEST(ConvertFrame, HistogramModesClearAndCountEveryPixel) {
    struct HistogramCase {
        uint8_t mode;
        bool raised;
    };
    // 80 and 144 count raised luminance; 96 counts raw Y, so with random bytes its low bins are
    // not empty.
    const HistogramCase cases[] = {{80, true}, {144, true}, {96, false}};
    const std::vector<uint8_t> frame = testing::RandomBytes(kHalfFrameBytes, 12);
    const uint32_t pixels = 640 * 512;
    for (const HistogramCase& c : cases) {
        for (RowOrder order : {RowOrder::kBottomUp, RowOrder::kStream}) {
            Histogram histogram;
            // Prefilled so that an exact match proves the mode clears the table before counting.
            histogram.fill(1000);  // counts of an earlier frame
            std::vector<uint8_t> out(kHalfFrameBytes / 2 * 3);
            ConvertFrame(out.data(), frame.data(), frame.size(), histogram.data(), 128, c.mode,
                         order);
            EXPECT_EQ(Expected(frame, c.raised), histogram) << int{c.mode};
            EXPECT_EQ(pixels, std::accumulate(histogram.begin(), histogram.end(), 0u));
            if (c.raised) {
                for (int y = 0; y < 16; ++y) {
                    EXPECT_EQ(0u, histogram[y]) << int{c.mode} << " bin " << y;
                }
            } else {
                EXPECT_LT(0u, std::accumulate(histogram.begin(), histogram.begin() + 16, 0u));
            }
        }
    }
}

TEST(ConvertFrame, HistogramOfAStripCountsEachWholeGroupOnce) {
    // Group counts around the counting loop's step, with stray bytes behind.
    const std::vector<uint8_t> frame = testing::RandomBytes(4 * 37 + 3, 16);
    for (size_t groups : {1, 2, 3, 4, 5, 6, 7, 8, 9, 37}) {
        const std::vector<uint8_t> whole(frame.begin(), frame.begin() + 4 * groups);
        for (uint8_t mode : {80, 96}) {
            Histogram histogram;
            histogram.fill(9);
            std::vector<uint8_t> out(6 * groups + 6);
            // Adds 0 to 3 stray bytes to the whole groups; 5 groups gives 21 bytes, of which only
            // the 20 in groups are counted.
            ConvertFrame(out.data(), frame.data(), 4 * groups + groups % 4, histogram.data(), 128,
                         mode, RowOrder::kStream);
            EXPECT_EQ(Expected(whole, mode == 80), histogram) << groups << " mode " << int{mode};
        }
    }
}

TEST(ConvertFrame, ModesWithoutHistogramLeaveTheTableAlone) {
    const std::vector<uint8_t> frame = testing::RandomBytes(kQuarterFrameBytes, 13);
    std::vector<uint8_t> out(kQuarterFrameBytes / 2 * 3);
    for (uint8_t mode : {1, 2, 3, 4, 32, 64, 128}) {
        Histogram histogram;
        histogram.fill(3);
        ConvertFrame(out.data(), frame.data(), frame.size(), histogram.data(), 128, mode,
                     RowOrder::kBottomUp);
        Histogram untouched;
        untouched.fill(3);
        EXPECT_EQ(untouched, histogram) << int{mode};
    }
}

TEST(ConvertFrame, StripsWithoutATableConvertAsTheirModeAndCountNothing) {
    // The strip painters pass no table: the histogram modes still show their
    // pixels and odd lengths convert whole groups only.
    const std::vector<uint8_t> strip = testing::RandomBytes(61443, 14);
    for (uint8_t mode : {80, 96, 144}) {
        // Room for 15,360 groups plus one spare pair, filled with 0x42 to catch any write from the
        // three trailing bytes of 61,443.
        std::vector<uint8_t> withTable(61440 / 4 * 6 + 6, 0x42);
        std::vector<uint8_t> withoutTable(withTable.size(), 0x42);
        Histogram histogram{};
        ConvertFrame(withTable.data(), strip.data(), strip.size(), histogram.data(), 0, mode,
                     RowOrder::kStream);
        ConvertFrame(withoutTable.data(), strip.data(), strip.size(), nullptr, 0, mode,
                     RowOrder::kStream);
        EXPECT_EQ(withTable, withoutTable) << int{mode};
        EXPECT_EQ(0x42, withoutTable[61440 / 4 * 6]) << "trailing bytes are not converted";
        // 61,440 bytes hold 30,720 pixels, all counted in the table version.
        EXPECT_EQ(61440u / 2, std::accumulate(histogram.begin(), histogram.end(), 0u));
    }
}

TEST(ConvertFrame, StreamAndBottomUpGiveTheSameRowsForEveryMode) {
    const std::vector<uint8_t> frame = testing::RandomBytes(kQuarterFrameBytes, 15);
    const size_t rowBytes = 320 * 3;
    // For the 320 x 256 quarter frame, bottom-up row r must equal stream row 255 − r in every
    // mode.
    for (uint8_t mode : {1, 2, 3, 4, 32, 64, 80, 96, 128, 144}) {
        std::vector<uint8_t> stream(kQuarterFrameBytes / 2 * 3);
        std::vector<uint8_t> bottomUp(stream.size());
        ConvertFrame(stream.data(), frame.data(), frame.size(), nullptr, 90, mode,
                     RowOrder::kStream);
        ConvertFrame(bottomUp.data(), frame.data(), frame.size(), nullptr, 90, mode,
                     RowOrder::kBottomUp);
        for (int row = 0; row < 256; ++row) {
            ASSERT_EQ(0, std::memcmp(&bottomUp[row * rowBytes], &stream[(255 - row) * rowBytes],
                                     rowBytes))
                << int{mode} << " row " << row;
        }
    }
}

// A picture of rows `width` pixels wide, turned by plain index arithmetic:
// the reference the turned conversions are held against.
std::vector<uint8_t> Turned(const std::vector<uint8_t>& picture, int width, Orientation turn) {
    // Whole rows only; flip sends row r to rows − 1 − r, mirror sends x to width − 1 − x, and each
    // three-byte pixel is copied as a unit.
    const size_t rowBytes = 3 * static_cast<size_t>(width);
    const size_t rows = picture.size() / rowBytes;
    std::vector<uint8_t> out(picture.size());
    for (size_t row = 0; row < rows; ++row) {
        const size_t toRow = turn.flip ? rows - 1 - row : row;
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            const size_t toX = turn.mirror ? width - 1 - x : x;
            std::memcpy(&out[toRow * rowBytes + 3 * toX], &picture[row * rowBytes + 3 * x], 3);
        }
    }
    return out;
}

constexpr uint8_t kEveryMode[] = {1, 2, 3, 4, 32, 64, 80, 96, 128, 144};
// The last entry is no turn, so the unturned path of ConvertWholeFrame is held to the same checks.
constexpr Orientation kTurns[] = {{true, false}, {false, true}, {true, true}, {false, false}};

// Every mode, every orientation, the three frame sizes: the turned picture is
// the plain bottom-up picture turned, the result and the histogram are those
// of the plain conversion.
TEST(ConvertWholeFrame, IsThePlainPictureTurnedForEveryModeAndSize) {
    uint32_t seed = 50;
    for (size_t length : {kQuarterFrameBytes, kHalfFrameBytes, kFullFrameBytes}) {
        FrameGeometry geometry{};
        // The geometry gives the width that Turned needs from the frame's byte length.
        ASSERT_TRUE(GeometryFromFrameLength(length, geometry));
        const std::vector<uint8_t> frame = testing::RandomBytes(length, ++seed);
        for (uint8_t mode : kEveryMode) {
            std::vector<uint8_t> plain(length / 2 * 3);
            Histogram plainCounts{};
            // Same threshold 120 and a fresh table in both calls, so the results and counts can be
            // compared directly.
            const int plainResult =
                ConvertFrame(plain.data(), frame.data(), length, plainCounts.data(), 120, mode,
                             RowOrder::kBottomUp);
            for (const Orientation turn : kTurns) {
                std::vector<uint8_t> turned(plain.size());
                Histogram counts{};
                EXPECT_EQ(plainResult, ConvertWholeFrame(turned.data(), frame.data(), length,
                                                         counts.data(), 120, mode, turn));
                ASSERT_EQ(Turned(plain, geometry.width, turn), turned)
                    << "mode " << int{mode} << " width " << geometry.width << " mirror "
                    << turn.mirror << " flip " << turn.flip;
                EXPECT_EQ(plainCounts, counts) << "mode " << int{mode};
            }
        }
    }
}

// A flipped picture is converted in stream order, which takes any length:
// a length that is no whole frame must still convert nothing.
TEST(ConvertWholeFrame, ConvertsNothingForALengthThatIsNoWholeFrame) {
    const std::vector<uint8_t> frame = testing::RandomBytes(kQuarterFrameBytes, 58);
    for (const Orientation turn : kTurns) {
        std::vector<uint8_t> out(kQuarterFrameBytes / 2 * 3, 0x42);
        // Four bytes short of a quarter frame; the output must keep its 0x42 fill in every
        // orientation.
        ConvertWholeFrame(out.data(), frame.data(), kQuarterFrameBytes - 4, nullptr, 0, kDipColour,
                          turn);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0x42; }))
            << "mirror " << turn.mirror << " flip " << turn.flip;
    }
}

// The strips of the full-speed pipeline (stream order, told their width):
// mirrored, each row of the strip is the plain strip's row reversed, in
// every mode; the histogram counts the strip's pixels either way.
TEST(ConvertFrame, MirroredStripsAreThePlainStripsRowsReversedInEveryMode) {
    const struct {
        int width;
        size_t stripBytes;
    } strips[] = {{1280, 81920}, {640, 81920}, {320, 40960}, {6, 36}};
    uint32_t seed = 60;
    for (const auto& strip : strips) {
        const std::vector<uint8_t> source = testing::RandomBytes(strip.stripBytes, ++seed);
        for (uint8_t mode : kEveryMode) {
            std::vector<uint8_t> plain(strip.stripBytes / 2 * 3);
            std::vector<uint8_t> mirrored(plain.size());
            Histogram plainCounts{};
            Histogram counts{};
            ConvertFrame(plain.data(), source.data(), strip.stripBytes, plainCounts.data(), 99,
                         mode, RowOrder::kStream);
            // RowMirror carries the width, so rows can be reversed while converting in stream
            // order.
            ConvertFrame(mirrored.data(), source.data(), strip.stripBytes, counts.data(), 99, mode,
                         RowOrder::kStream, RowMirror{true, strip.width});
            ASSERT_EQ(Turned(plain, strip.width, {true, false}), mirrored)
                << "mode " << int{mode} << " width " << strip.width;
            EXPECT_EQ(plainCounts, counts) << "mode " << int{mode};
        }
    }
}

// A mirrored strip whose length ends inside a row leaves that part row, and
// counts only the pixels it converted.
TEST(ConvertFrame, MirroredStripCountsOnlyTheWholeRowsItConverts) {
    // 32 bytes are 16 pixels: two rows of 6 (24 bytes) and 4 pixels of a third row. Only the 12
    // pixels of whole rows are counted, and output from byte 36 (12 × 3) stays 0x42.
    const std::vector<uint8_t> source = testing::RandomBytes(2 * 12 + 8, 61);
    std::vector<uint8_t> out(source.size() / 2 * 3, 0x42);
    Histogram counts{};
    ConvertFrame(out.data(), source.data(), source.size(), counts.data(), 0, kDipColourHistogram,
                 RowOrder::kStream, RowMirror{true, 6});
    EXPECT_EQ(12u, std::accumulate(counts.begin(), counts.end(), 0u));
    EXPECT_TRUE(std::all_of(out.begin() + 36, out.end(), [](uint8_t b) { return b == 0x42; }));
}

}  // namespace
}  // namespace zvp
