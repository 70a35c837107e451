/*
 * Checks the geometry planned per view code: PlanFrames for whole-frame reads, PlanStrips for
 * strips with or without the full setting, and NextStripPair's stepping.
 */
#include "app/live_pipeline_plan.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

TEST(FramePlan, SizesPerView) {
    struct Case {
        uint8_t view;
        uint32_t command, frameBytes, reads, readBytes, width, height, pictureBytes;
    };
    // Example: 1280 x 1024 at 2 bytes a pixel is 2621440 bytes, read as 2 reads of 1310720,
    // converted at 3 bytes a pixel to 3932160. View 17 plans as view 1.
    const Case cases[] = {
        {1, 0x310000, 2621440, 2, 1310720, 1280, 1024, 3932160},
        {17, 0x310000, 2621440, 2, 1310720, 1280, 1024, 3932160},
        {2, 0x310001, 655360, 1, 655360, 640, 512, 983040},
        {4, 0x310002, 163840, 1, 163840, 320, 256, 245760},
    };
    for (const Case& c : cases) {
        // Unary plus prints the uint8_t as a number, not a character.
        SCOPED_TRACE(+c.view);
        const std::optional<FramePlan> plan = PlanFrames(c.view);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->resolutionCommand, c.command);
        EXPECT_EQ(plan->frameBytes, c.frameBytes);
        EXPECT_EQ(plan->reads, c.reads);
        EXPECT_EQ(plan->readBytes, c.readBytes);
        EXPECT_EQ(plan->picture, (PictureSize2D{c.width, c.height}));
        EXPECT_EQ(plan->pictureBytes, c.pictureBytes);
    }
    EXPECT_FALSE(PlanFrames(0).has_value());
    EXPECT_FALSE(PlanFrames(3).has_value());
}

TEST(StripPlan, SizesPerViewAndFullSetting) {
    struct Case {
        uint8_t view;
        bool full;
        uint32_t command, stripBytes, strips;
        PictureSize2D decoded, drawn;
        uint32_t converted;
    };
    // With full set, views 2 and 4 read the full frame in 32 strips and only the drawn size
    // shrinks.
    const Case cases[] = {
        {1, false, 0x310000, 81920, 32, {1280, 1024}, {1280, 1024}, 122880},
        {1, true, 0x310000, 81920, 32, {1280, 1024}, {1280, 1024}, 122880},
        {17, false, 0x310000, 81920, 32, {1280, 1024}, {1280, 1024}, 122880},
        {2, false, 0x310001, 81920, 8, {640, 512}, {640, 512}, 122880},
        {2, true, 0x310000, 81920, 32, {1280, 1024}, {640, 512}, 122880},
        {4, false, 0x310002, 40960, 4, {320, 256}, {320, 256}, 61440},
        {4, true, 0x310000, 81920, 32, {1280, 1024}, {320, 256}, 122880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.view << " full " << c.full);
        // Example: 32 strips of 122880 bytes fill 1280 x 1024 x 3 = 3932160.
        const std::optional<StripPlan> plan = PlanStrips(c.view, c.full);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->resolutionCommand, c.command);
        EXPECT_EQ(plan->stripBytes, c.stripBytes);
        EXPECT_EQ(plan->stripsPerFrame, c.strips);
        EXPECT_EQ(plan->decoded, c.decoded);
        EXPECT_EQ(plan->drawn, c.drawn);
        EXPECT_EQ(plan->convertedStripBytes, c.converted);
        // The strips of a frame fill the decoded picture exactly.
        EXPECT_EQ(plan->stripsPerFrame * plan->convertedStripBytes, plan->decodedBytes());
    }
    EXPECT_FALSE(PlanStrips(5, false).has_value());
}

// Pairs advance by 2 and wrap to 0 once the next would reach the strip count.
TEST(StripPairs, StepByTwoAndWrapAtTheFrameEnd) {
    EXPECT_EQ(NextStripPair(0, 4), 2u);
    EXPECT_EQ(NextStripPair(2, 4), 0u);
    EXPECT_EQ(NextStripPair(6, 8), 0u);
    EXPECT_EQ(NextStripPair(30, 32), 0u);
    EXPECT_EQ(NextStripPair(28, 32), 30u);
    // A counter that is beyond the frame (after a view change) goes back to 0.
    EXPECT_EQ(NextStripPair(40, 32), 0u);
}

}  // namespace
}  // namespace zvp
