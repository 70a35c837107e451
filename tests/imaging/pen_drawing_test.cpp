#include "imaging/pen_drawing.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

TEST(PenPointOfPixel, MapsPixelCentresToDocumentUnitsAndClampsToTheEdges) {
    const struct {
        int32_t x, y;
        uint32_t width, height;
        PenPoint expected;
    } cases[] = {
        {0, 0, 640, 512, {51, 64}},  // the centre of the first pixel
        {320, 256, 640, 512, {32819, 32832}}, {639, 511, 640, 512, {65484, 65472}},
        {-5, -1, 640, 512, {51, 64}},          // left of and above the picture
        {900, 600, 640, 512, {65484, 65472}},  // right of and below it
        {0, 0, 1, 1, {32768, 32768}},         {3, 3, 0, 0, {0, 0}},  // no picture
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PenPointOfPixel(c.x, c.y, c.width, c.height), c.expected)
            << c.x << "," << c.y << " of " << c.width << "x" << c.height;
    }
}

TEST(PenPointOfPixel, TheSamePlaceOfTheDocumentAtEveryResolution) {
    // A view change halves or doubles the picture: the point must not move.
    const PenPoint half = PenPointOfPixel(100, 50, 640, 512);
    const PenPoint full = PenPointOfPixel(200, 100, 1280, 1024);
    EXPECT_NEAR(half.x, full.x, kPenUnits / 1280);
    EXPECT_NEAR(half.y, full.y, kPenUnits / 1024);
}

TEST(PenDrawing, KeepsStrokesInOrderUntilCleared) {
    PenDrawing drawing;
    EXPECT_TRUE(drawing.Empty());
    const uint32_t start = drawing.Version();

    drawing.ExtendStroke({1, 1});  // no stroke yet: nothing to extend
    EXPECT_TRUE(drawing.Empty());
    drawing.BeginStroke(PenColour::kBlue, {10, 20});
    drawing.ExtendStroke({30, 40});
    drawing.BeginStroke(PenColour::kYellow, {5, 5});

    const std::vector<PenStroke> strokes = drawing.Snapshot();
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].colour, PenColour::kBlue);
    EXPECT_EQ(strokes[0].points, (std::vector<PenPoint>{{10, 20}, {30, 40}}));
    EXPECT_EQ(strokes[1].colour, PenColour::kYellow);
    EXPECT_EQ(strokes[1].points, (std::vector<PenPoint>{{5, 5}}));
    EXPECT_NE(drawing.Version(), start);

    const uint32_t drawn = drawing.Version();
    drawing.Clear();
    EXPECT_TRUE(drawing.Empty());
    EXPECT_NE(drawing.Version(), drawn);
    const uint32_t cleared = drawing.Version();
    drawing.Clear();  // clearing nothing is no change a reader must redo
    EXPECT_EQ(drawing.Version(), cleared);
}

TEST(PenColour, EachColourIsDistinct) {
    for (uint8_t a = 0; a < kPenColourCount; ++a) {
        for (uint8_t b = a + 1; b < kPenColourCount; ++b) {
            EXPECT_NE(RgbOf(static_cast<PenColour>(a)), RgbOf(static_cast<PenColour>(b)));
        }
    }
}

}  // namespace
}  // namespace zvp
