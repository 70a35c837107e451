// The x86 twins of the frame conversion (every set this processor runs)
// give exactly the scalar kernels' bytes: over random groups of odd counts
// and over whole random frames of the three sizes in both row orders.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "imaging/picture_header.h"
#include "imaging/yuv_rows.h"
#include "tests/imaging/synthetic_document.h"

namespace zvp {
namespace {

struct NamedConverter {
    const char* name;
    GroupConverter YuvKernels::*member;
};
constexpr NamedConverter kConverters[] = {
    {"colour", &YuvKernels::colour},     {"colourRaised", &YuvKernels::colourRaised},
    {"grey", &YuvKernels::grey},         {"inverted", &YuvKernels::inverted},
    {"twoLevel", &YuvKernels::twoLevel},
};

constexpr size_t kGuard = 48;

// The sets with twins: all but the scalar reference itself.
std::span<const NamedYuvKernels> TwinSets() {
    return SupportedYuvKernels().subspan(1);
}

TEST(YuvRows, FastestSetIsTheLastSupportedOne) {
    const std::span<const NamedYuvKernels> sets = SupportedYuvKernels();
    ASSERT_FALSE(sets.empty());
    EXPECT_STREQ("scalar", sets.front().name);
    EXPECT_EQ(sets.back().kernels.colour, FastestYuvKernels().colour);
}

TEST(YuvRows, TwinsMatchTheScalarKernelsForEveryGroupCount) {
    const std::vector<uint8_t> source = testing::RandomBytes(4 * 700, 21);
    for (const NamedYuvKernels& set : TwinSets()) {
        for (const NamedConverter& c : kConverters) {
            for (size_t groups :
                 {0, 1, 2, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 160, 320, 640, 699}) {
                // The two-level comparison at both ends and around the sign bit.
                for (uint8_t threshold : {0, 1, 100, 127, 128, 254, 255}) {
                    std::vector<uint8_t> scalar(6 * groups + kGuard, 0x5C);
                    std::vector<uint8_t> fast(6 * groups + kGuard, 0x5C);
                    (ScalarYuvKernels().*c.member)(scalar.data(), source.data(), groups, threshold);
                    (set.kernels.*c.member)(fast.data(), source.data(), groups, threshold);
                    ASSERT_EQ(scalar, fast) << set.name << " " << c.name << " groups " << groups
                                            << " threshold " << int{threshold};
                }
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

}  // namespace
}  // namespace zvp
