// The x86 twins of the frame conversion (every set this processor runs)
// give exactly the scalar kernels' bytes: over random groups of odd counts
// and over whole random frames of the three sizes in both row orders. Every
// set's mirrored store gives the scalar forward row reversed pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "imaging/picture_header.h"
#include "imaging/yuv_rows.h"
#include "tests/imaging/synthetic_document.h"

namespace zvp {
namespace {

struct NamedConverter {
    const char* name;
    RowKernel YuvKernels::*member;
};
constexpr NamedConverter kConverters[] = {
    {"colour", &YuvKernels::colour},     {"colourRaised", &YuvKernels::colourRaised},
    {"grey", &YuvKernels::grey},         {"inverted", &YuvKernels::inverted},
    {"twoLevel", &YuvKernels::twoLevel},
};

constexpr size_t kGuard = 48;
constexpr uint8_t kGuardByte = 0x5C;

// The sets with twins: all but the scalar reference itself.
std::span<const NamedYuvKernels> TwinSets() {
    return SupportedYuvKernels().subspan(1);
}

// Each run of `pixels` 3-byte pixels reversed, row by row.
std::vector<uint8_t> RowsReversed(const std::vector<uint8_t>& picture, size_t pixels) {
    std::vector<uint8_t> reversed(picture.size());
    const size_t rowBytes = 3 * pixels;
    if (rowBytes == 0) {
        return reversed;
    }
    for (size_t row = 0; row + rowBytes <= picture.size(); row += rowBytes) {
        for (size_t x = 0; x < pixels; ++x) {
            std::copy_n(&picture[row + 3 * x], 3, &reversed[row + 3 * (pixels - 1 - x)]);
        }
    }
    return reversed;
}

TEST(YuvRows, FastestSetIsTheLastSupportedOne) {
    const std::span<const NamedYuvKernels> sets = SupportedYuvKernels();
    ASSERT_FALSE(sets.empty());
    EXPECT_STREQ("scalar", sets.front().name);
    EXPECT_EQ(sets.back().kernels.colour.forward, FastestYuvKernels().colour.forward);
}

constexpr size_t kGroupCounts[] = {0,  1,  2,  7,  8,  9,  15,  16,  17,  23,
                                   24, 25, 31, 32, 33, 47, 160, 320, 640, 699};

TEST(YuvRows, TwinsMatchTheScalarKernelsForEveryGroupCount) {
    const std::vector<uint8_t> source = testing::RandomBytes(4 * 700, 21);
    for (const NamedYuvKernels& set : TwinSets()) {
        for (const NamedConverter& c : kConverters) {
            for (RowStore store : {RowStore::kForward, RowStore::kMirrored}) {
                for (size_t groups : kGroupCounts) {
                    // The two-level comparison at both ends and around the sign bit.
                    for (uint8_t threshold : {0, 1, 100, 127, 128, 254, 255}) {
                        std::vector<uint8_t> scalar(6 * groups + kGuard, kGuardByte);
                        std::vector<uint8_t> fast(6 * groups + kGuard, kGuardByte);
                        (ScalarYuvKernels().*c.member)[store](scalar.data(), source.data(), groups,
                                                              threshold);
                        (set.kernels.*c.member)[store](fast.data(), source.data(), groups,
                                                       threshold);
                        ASSERT_EQ(scalar, fast) << set.name << " " << c.name << " mirrored "
                                                << (store == RowStore::kMirrored) << " groups "
                                                << groups << " threshold " << int{threshold};
                    }
                }
            }
        }
    }
}

// The reference is the scalar forward row reversed, so the scalar mirrored
// kernel is held against something other than itself. A guard on both sides
// catches a store that walks off either end of the row.
TEST(YuvRows, MirroredStoreIsTheForwardRowReversedInEverySet) {
    const std::vector<uint8_t> source = testing::RandomBytes(4 * 700, 22);
    for (const NamedYuvKernels& set : SupportedYuvKernels()) {
        for (const NamedConverter& c : kConverters) {
            for (size_t groups : kGroupCounts) {
                std::vector<uint8_t> forward(6 * groups);
                (ScalarYuvKernels().*c.member).forward(forward.data(), source.data(), groups, 90);
                std::vector<uint8_t> guarded(kGuard + 6 * groups + kGuard, kGuardByte);
                (set.kernels.*c.member)
                    .mirrored(guarded.data() + kGuard, source.data(), groups, 90);
                const std::vector<uint8_t> row(guarded.begin() + kGuard, guarded.end() - kGuard);
                ASSERT_EQ(RowsReversed(forward, 2 * groups), row)
                    << set.name << " " << c.name << " groups " << groups;
                ASSERT_TRUE(std::all_of(guarded.begin(), guarded.begin() + kGuard,
                                        [](uint8_t b) { return b == kGuardByte; }))
                    << set.name << " " << c.name << " wrote before the row, groups " << groups;
                ASSERT_TRUE(std::all_of(guarded.end() - kGuard, guarded.end(),
                                        [](uint8_t b) { return b == kGuardByte; }))
                    << set.name << " " << c.name << " wrote after the row, groups " << groups;
            }
        }
    }
}

TEST(YuvRows, TwinsMatchOverWholeFramesInBothRowOrders) {
    uint32_t seed = 30;
    for (size_t length : {kFullFrameBytes, kHalfFrameBytes, kQuarterFrameBytes}) {
        const std::vector<uint8_t> frame = testing::RandomBytes(length, ++seed);
        for (const NamedYuvKernels& set : TwinSets()) {
            for (const NamedConverter& c : kConverters) {
                for (RowOrder order : {RowOrder::kBottomUp, RowOrder::kStream}) {
                    std::vector<uint8_t> scalar(length / 2 * 3);
                    std::vector<uint8_t> fast(length / 2 * 3);
                    ASSERT_TRUE(ConvertInOrder(scalar.data(), frame.data(), length, order, 77,
                                               ScalarYuvKernels().*c.member));
                    ASSERT_TRUE(ConvertInOrder(fast.data(), frame.data(), length, order, 77,
                                               set.kernels.*c.member));
                    ASSERT_EQ(scalar, fast) << set.name << " " << c.name << " length " << length;
                }
            }
        }
    }
}

// Whole frames mirrored in both row orders (the stream order told the width,
// as a strip is) give the unmirrored conversion with every row reversed.
TEST(YuvRows, MirroredWholeFramesAreTheRowsReversedInBothOrders) {
    uint32_t seed = 40;
    for (size_t length : {kFullFrameBytes, kHalfFrameBytes, kQuarterFrameBytes}) {
        FrameGeometry geometry{};
        ASSERT_TRUE(GeometryFromFrameLength(length, geometry));
        const std::vector<uint8_t> frame = testing::RandomBytes(length, ++seed);
        for (const NamedYuvKernels& set : SupportedYuvKernels()) {
            for (RowOrder order : {RowOrder::kBottomUp, RowOrder::kStream}) {
                std::vector<uint8_t> plain(length / 2 * 3);
                std::vector<uint8_t> mirrored(length / 2 * 3);
                ASSERT_TRUE(ConvertInOrder(plain.data(), frame.data(), length, order, 0,
                                           ScalarYuvKernels().colour));
                ASSERT_TRUE(ConvertInOrder(mirrored.data(), frame.data(), length, order, 0,
                                           set.kernels.colour, RowMirror{true, geometry.width}));
                ASSERT_EQ(RowsReversed(plain, static_cast<size_t>(geometry.width)), mirrored)
                    << set.name << " length " << length;
            }
        }
    }
}

// Stream order cannot tell where rows begin: a mirrored strip converts its
// whole rows, leaves a trailing part row alone, and converts nothing
// without a usable width.
TEST(YuvRows, MirroredStreamConvertsWholeRowsOfTheGivenWidthOnly) {
    const std::vector<uint8_t> source = testing::RandomBytes(4 * 100, 23);
    const struct {
        const char* what;
        int rowPixels;
        size_t length;
        bool converts;
        size_t convertedGroups;
    } cases[] = {
        {"three rows of six pixels", 6, 36, true, 9},
        {"a part row behind two whole rows", 6, 24 + 4, true, 6},
        {"shorter than one row", 6, 8, true, 0},
        {"odd width", 5, 40, false, 0},
        {"no width", 0, 40, false, 0},
        {"negative width", -6, 40, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out(6 * 100, kGuardByte);
        EXPECT_EQ(c.converts,
                  ConvertInOrder(out.data(), source.data(), c.length, RowOrder::kStream, 0,
                                 ScalarYuvKernels().colour, RowMirror{true, c.rowPixels}))
            << c.what;
        EXPECT_EQ(c.convertedGroups,
                  GroupsConverted(c.length, RowOrder::kStream, RowMirror{true, c.rowPixels}))
            << c.what;
        const size_t written = 6 * c.convertedGroups;
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(written), out.end(),
                                [](uint8_t b) { return b == kGuardByte; }))
            << c.what;
        if (c.convertedGroups != 0) {
            std::vector<uint8_t> forward(written);
            ConvertInOrder(forward.data(), source.data(), written / 6 * 4, RowOrder::kStream, 0,
                           ScalarYuvKernels().colour);
            EXPECT_EQ(RowsReversed(forward, static_cast<size_t>(c.rowPixels)),
                      std::vector<uint8_t>(out.begin(),
                                           out.begin() + static_cast<std::ptrdiff_t>(written)))
                << c.what;
        }
    }
}

}  // namespace
}  // namespace zvp
