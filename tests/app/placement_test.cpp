/*
 * Checks the view placement rules. A table of cases feeds a view, a screen size, the picture area
 * and the client bottom to ComputePlacement and compares the whole result: the picture's corner,
 * the text row and the visible offset into the picture. Separate tests cover views that get no
 * placement and the centring offset VisibleOffset gives when the screen is smaller than the
 * picture. They also cover TestScreen, which judges a screen size against the last one and stores
 * the new size in place, so the same size given twice is Unchanged the second time.
 */
#include "app/placement.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

// The full picture area; kHalfArea is half of it on each axis.
constexpr ScreenSize kFullArea{1280, 1024};
constexpr ScreenSize kHalfArea{640, 512};

struct PlacementCase {
    const char* name;
    uint8_t view;
    ScreenSize screen;
    ScreenSize area;
    // Only the Full rows vary this. Their expected text row is 20 above the lower of this value
    // and the 1024 picture height: 700 gives 680, and 1100 gives 1004.
    int32_t clientBottom;
    // Corner x and y, the text row, then the visible offset x and y, all compared at once by
    // operator==.
    Placement expected;
};

class PlacementTable : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, GivesTheViewsPlaceAndVisiblePart) {
    const PlacementCase& c = GetParam();
    const std::optional<Placement> placement =
        ComputePlacement(c.view, c.screen, c.area, c.clientBottom);
    // ASSERT ends the case before an empty optional could be dereferenced.
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(*placement, c.expected);
}

// The skinned views name odd corners (45, 46) and (205, 174); every corner is
// rounded down to even, so the pictures land at (44, 46) and (204, 174).
INSTANTIATE_TEST_SUITE_P(
    Views, PlacementTable,
    testing::Values(
        PlacementCase{"Half", kPlacementViewHalf, {1280, 1024}, kHalfArea, 0, {44, 46, 492, 0, 0}},
        PlacementCase{"HalfOnSmallScreen",
                      kPlacementViewHalf,
                      {1024, 768},
                      kHalfArea,
                      0,
                      {44, 46, 492, 0, 0}},
        PlacementCase{
            "Quarter", kPlacementViewQuarter, {1280, 1024}, kHalfArea, 0, {204, 174, 236, 0, 0}},
        // Full: the texts follow the client area while it is shorter than the picture.
        PlacementCase{"FullTallClient",
                      kPlacementViewFull,
                      {1280, 1024},
                      kFullArea,
                      1100,
                      {0, 0, 1004, 0, 0}},
        PlacementCase{
            "FullShortClient", kPlacementViewFull, {1280, 1024}, kFullArea, 700, {0, 0, 680, 0, 0}},
        PlacementCase{"FullOnSmallScreen",
                      kPlacementViewFull,
                      {1024, 768},
                      kFullArea,
                      740,
                      {0, 0, 720, 128, 128}},
        PlacementCase{"FullOnWideScreen",
                      kPlacementViewFull,
                      {1920, 1080},
                      kFullArea,
                      1024,
                      {0, 0, 1004, 0, 0}},
        // Screen: a 1024 x 768 screen shows the middle of the picture.
        PlacementCase{"ScreenOnSmallScreen",
                      kPlacementViewScreen,
                      {1024, 768},
                      kFullArea,
                      0,
                      {0, 0, 748, 128, 128}},
        PlacementCase{
            "ScreenExact", kPlacementViewScreen, {1280, 1024}, kFullArea, 0, {0, 0, 1004, 0, 0}},
        PlacementCase{"ScreenLarger",
                      kPlacementViewScreen,
                      {1920, 1200},
                      kFullArea,
                      0,
                      {320, 88, 1004, 0, 0}},
        // Odd margins round down to even corners.
        PlacementCase{"ScreenOddMargins",
                      kPlacementViewScreen,
                      {1286, 1030},
                      kFullArea,
                      0,
                      {2, 2, 1004, 0, 0}},
        PlacementCase{"ScreenOddMarginsWide",
                      kPlacementViewScreen,
                      {1290, 1034},
                      kFullArea,
                      0,
                      {4, 4, 1004, 0, 0}},
        PlacementCase{
            "ScreenMixed", kPlacementViewScreen, {1600, 900}, kFullArea, 0, {160, 0, 880, 0, 62}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST(Placement, UnknownViewHasNone) {
    // Each listed value gets no placement. The unary plus prints a failing uint8_t as a number
    // rather than as a character.
    for (uint8_t view : {0, 3, 8, 16, 18, 255}) {
        EXPECT_FALSE(ComputePlacement(view, {1280, 1024}, kFullArea, 0).has_value()) << +view;
    }
}

// Per axis, the offset is half of what the area exceeds the screen by, and 0 when the screen is as
// large or larger: (1280 − 1024) / 2 = 128 and (1024 − 900) / 2 = 62. A 640-wide area on a
// 1024-wide screen gives 0.
TEST(VisibleOffset, CentresOnlyWhenTheScreenIsSmaller) {
    EXPECT_EQ(VisibleOffset({1024, 768}, kFullArea).x, 128);
    EXPECT_EQ(VisibleOffset({1024, 768}, kFullArea).y, 128);
    EXPECT_EQ(VisibleOffset({1280, 1024}, kFullArea).x, 0);
    EXPECT_EQ(VisibleOffset({1920, 1200}, kFullArea).y, 0);
    EXPECT_EQ(VisibleOffset({1024, 768}, kHalfArea).x, 0);
    EXPECT_EQ(VisibleOffset({1600, 900}, kFullArea).y, 62);
}

struct ScreenCase {
    ScreenSize last;
    ScreenSize now;
    // The judgement expected when the screen goes from last to now.
    ScreenVerdict verdict;
};

TEST(TestScreen, JudgesEachChangeOnceAndStoresIt) {
    // These rows show TooSmall below 1024 wide or 720 high. They show CutOff when the new size is
    // still under 1280 x 1024 on either axis, and Enough when it covers both.
    const ScreenCase cases[] = {
        {{1280, 1024}, {1280, 1024}, ScreenVerdict::Unchanged},
        {{1280, 1024}, {1024, 720}, ScreenVerdict::CutOff},
        {{1280, 1024}, {1023, 768}, ScreenVerdict::TooSmall},
        {{1280, 1024}, {1280, 719}, ScreenVerdict::TooSmall},
        {{1024, 768}, {1280, 1024}, ScreenVerdict::Enough},
        {{1024, 768}, {1920, 1080}, ScreenVerdict::Enough},
        {{1280, 1024}, {1279, 1024}, ScreenVerdict::CutOff},
        {{1280, 1024}, {1920, 1000}, ScreenVerdict::CutOff},
    };
    for (const ScreenCase& c : cases) {
        // A fresh copy per case, because TestScreen overwrites the size passed as last.
        ScreenSize last = c.last;
        EXPECT_EQ(TestScreen(c.now, last), c.verdict) << c.now.width << "x" << c.now.height;
        EXPECT_EQ(last.width, c.now.width);
        EXPECT_EQ(last.height, c.now.height);
        // The same size again says nothing more.
        EXPECT_EQ(TestScreen(c.now, last), ScreenVerdict::Unchanged);
    }
}

}  // namespace
}  // namespace zvp
