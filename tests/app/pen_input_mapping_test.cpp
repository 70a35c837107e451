/*
 * Tests how a client-area point maps to a pen point on the picture. ComputePlacement lays a view
 * out for a screen and an area, and ShownPictureOf turns that layout into the rectangle where the
 * picture is drawn. PenPointOnPicture maps a point inside that rectangle and PenPointTowards
 * clamps a point outside it to the edge. Each result is compared with PenPointOfPixel at the
 * expected picture pixel. The cases cover every view, small and large screens, points just outside
 * each edge, and areas or views that yield no picture.
 */
#include "app/pen_input_mapping.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

// Full and Screen lay out a 1280 x 1024 area; Quarter and Half share the 640 x 512 one.
constexpr ScreenSize kFullArea{1280, 1024};
constexpr ScreenSize kHalfArea{640, 512};

struct Expected {
    int32_t x, y;  // the picture pixel under the point
};

TEST(PenPointOnPicture, FindsThePicturePixelUnderTheMouseInEveryView) {
    // Each case checks the shown size first, so a wrong placement fails there before any point is
    // mapped.
    const struct {
        const char* name;
        uint8_t view;
        ScreenSize screen;
        ScreenSize area;
        // Worked edges: Half's picture starts at (44, 46), so 683 = 44 + 639 and 557 = 46 + 511
        // are its last pixel, and 684 and 558 are one past it. In Quarter, 364 - 204 = 160 and 302
        // - 174 = 128.
        int32_t clientX, clientY;
        // nullopt means the point lies off the picture and PenPointOnPicture must give no point.
        std::optional<Expected> pixel;
        // On a 1024 x 768 screen the Full and Screen pictures stay 1280 x 1024 and are offset by
        // 128, so (1023, 767) is pixel (1151, 895). On 1920 x 1200 the corner is ((1920 - 1280) /
        // 2, (1200 - 1024) / 2) = (320, 88), so x 319 and y 1112 = 88 + 1024 are outside.
        uint32_t shownWidth, shownHeight;
    } cases[] = {
        // Half: the 640 x 512 picture at (44, 46).
        {"Half, first pixel",
         kPlacementViewHalf,
         {1280, 1024},
         kHalfArea,
         44,
         46,
         Expected{0, 0},
         640,
         512},
        {"Half, last pixel",
         kPlacementViewHalf,
         {1280, 1024},
         kHalfArea,
         683,
         557,
         Expected{639, 511},
         640,
         512},
        {"Half, left of it",
         kPlacementViewHalf,
         {1280, 1024},
         kHalfArea,
         43,
         100,
         std::nullopt,
         640,
         512},
        {"Half, above it (the window's top strip)",
         kPlacementViewHalf,
         {1280, 1024},
         kHalfArea,
         100,
         10,
         std::nullopt,
         640,
         512},
        {"Half, right of it",
         kPlacementViewHalf,
         {1280, 1024},
         kHalfArea,
         684,
         100,
         std::nullopt,
         640,
         512},
        {"Half, below it",
         kPlacementViewHalf,
         {1280, 1024},
         kHalfArea,
         100,
         558,
         std::nullopt,
         640,
         512},
        // Quarter: the 320 x 256 picture at (204, 174) in the same window.
        {"Quarter, middle",
         kPlacementViewQuarter,
         {1280, 1024},
         kHalfArea,
         364,
         302,
         Expected{160, 128},
         320,
         256},
        {"Quarter, last pixel",
         kPlacementViewQuarter,
         {1280, 1024},
         kHalfArea,
         523,
         429,
         Expected{319, 255},
         320,
         256},
        {"Quarter, where Half's picture would be",
         kPlacementViewQuarter,
         {1280, 1024},
         kHalfArea,
         100,
         100,
         std::nullopt,
         320,
         256},
        // Full: the picture from the client area's corner.
        {"Full",
         kPlacementViewFull,
         {1280, 1024},
         kFullArea,
         1000,
         900,
         Expected{1000, 900},
         1280,
         1024},
        // On a 1024 x 768 screen only the middle is shown, from (128, 128).
        {"Full, small screen",
         kPlacementViewFull,
         {1024, 768},
         kFullArea,
         0,
         0,
         Expected{128, 128},
         1280,
         1024},
        {"Screen, small screen",
         kPlacementViewScreen,
         {1024, 768},
         kFullArea,
         1023,
         767,
         Expected{1151, 895},
         1280,
         1024},
        // On a larger screen the picture is centred with a margin around it.
        {"Screen, large screen",
         kPlacementViewScreen,
         {1920, 1200},
         kFullArea,
         320,
         88,
         Expected{0, 0},
         1280,
         1024},
        {"Screen, large screen, in the margin",
         kPlacementViewScreen,
         {1920, 1200},
         kFullArea,
         319,
         500,
         std::nullopt,
         1280,
         1024},
        {"Screen, large screen, below",
         kPlacementViewScreen,
         {1920, 1200},
         kFullArea,
         500,
         1112,
         std::nullopt,
         1280,
         1024},
    };
    for (const auto& c : cases) {
        // Every case must produce a placement; only the point's mapping is allowed to fail.
        const std::optional<Placement> placement = ComputePlacement(c.view, c.screen, c.area, 1100);
        ASSERT_TRUE(placement) << c.name;
        const std::optional<ShownPicture> shown = ShownPictureOf(c.view, *placement, c.area);
        ASSERT_TRUE(shown) << c.name;
        EXPECT_EQ(shown->width, c.shownWidth) << c.name;
        EXPECT_EQ(shown->height, c.shownHeight) << c.name;
        const std::optional<PenPoint> point = PenPointOnPicture(*shown, c.clientX, c.clientY);
        if (!c.pixel) {
            EXPECT_FALSE(point) << c.name;
            continue;
        }
        ASSERT_TRUE(point) << c.name;
        // The expected pixel goes through PenPointOfPixel with the shown size, so the table states
        // pixels and not pen units.
        EXPECT_EQ(*point, PenPointOfPixel(c.pixel->x, c.pixel->y, c.shownWidth, c.shownHeight))
            << c.name;
    }
}

TEST(PenPointOnPicture, TheSameSpotOfTheDocumentInEveryView) {
    // The middle of the document is under the middle of each view's picture.
    const ScreenSize screen{1280, 1024};
    const struct {
        uint8_t view;
        ScreenSize area;
    } views[] = {{kPlacementViewQuarter, kHalfArea},
                 {kPlacementViewHalf, kHalfArea},
                 {kPlacementViewFull, kFullArea},
                 {kPlacementViewScreen, kFullArea}};
    for (const auto& v : views) {
        const ShownPicture shown =
            *ShownPictureOf(v.view, *ComputePlacement(v.view, screen, v.area, 1100), v.area);
        // The middle of the shown picture in client coordinates: the draw corner plus half the
        // width and height, rounded down.
        const int32_t x = shown.destX + static_cast<int32_t>(shown.width / 2);
        const int32_t y = shown.destY + static_cast<int32_t>(shown.height / 2);
        const PenPoint point = *PenPointOnPicture(shown, x, y);
        // The tolerance is one pixel's span in pen units. Quarter, at 320 wide, allows kPenUnits /
        // 320, while Full allows only kPenUnits / 1280.
        EXPECT_NEAR(point.x, kPenUnits / 2, kPenUnits / shown.width) << int{v.view};
        EXPECT_NEAR(point.y, kPenUnits / 2, kPenUnits / shown.height) << int{v.view};
    }
}

TEST(PenPointTowards, ADragLeavingThePictureRunsToItsEdge) {
    const ShownPicture shown = *ShownPictureOf(
        kPlacementViewHalf, *ComputePlacement(kPlacementViewHalf, {1280, 1024}, kHalfArea, 0),
        kHalfArea);
    // (-50, 300) is left of the Half picture, so x clamps to 0 and y maps to 300 - 46 = 254. (900,
    // 2000) clamps to the last pixel (639, 511). (144, 146) is inside the picture and maps plainly
    // to (100, 100).
    EXPECT_EQ(PenPointTowards(shown, -50, 300), PenPointOfPixel(0, 254, 640, 512));
    EXPECT_EQ(PenPointTowards(shown, 900, 2000), PenPointOfPixel(639, 511, 640, 512));
    EXPECT_EQ(PenPointTowards(shown, 144, 146), PenPointOfPixel(100, 100, 640, 512));
}

TEST(ShownPictureOf, NoPictureInAnUnknownViewOrAnAreaNotYetLaidOut) {
    // View number 3 is not one of the four views, and a zero area gives no picture even in Full.
    EXPECT_FALSE(ShownPictureOf(3, Placement{}, kHalfArea));
    EXPECT_FALSE(ShownPictureOf(kPlacementViewFull, Placement{}, ScreenSize{0, 0}));
}

}  // namespace
}  // namespace zvp
