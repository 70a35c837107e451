// Where the picture lands on the printed page: the job the test printer
// wrote is rendered and the picture found on the white page, then compared
// with the page geometry for the chosen position, size and orientation:
// 5 mm margins, the picture at the size the preview computed, in the left,
// middle or right (top, middle or bottom) of the space between the margins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/imaging/print_still_fixture.h"
#include "tests/imaging/rendered_page.h"

namespace zvp {
namespace {

constexpr int kDpi = 100;
// A few pixels of rounding between millimetres, the printer's 300 dpi and
// the rendering's 100 dpi.
constexpr double kTolerance = 3;
constexpr double kMarginMm = 5;

// A printer that cannot print the paper's edges: 6 mm at the left, 12 mm at
// the bottom, 5 mm at the right and top.
constexpr PrintableArea kBordered{17, 34, 581, 828};

struct PlacementCase {
    const char* name;
    PageChoice choice;
    PrintableArea printable = kWholePaper;
};

// Names the case in test listings.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

double Pixels(double mm) {
    return mm * kDpi / 25.4;
}

constexpr double kShortSideMm = kTestPaperWidthPt * 25.4 / 72;
constexpr double kLongSideMm = kTestPaperHeightPt * 25.4 / 72;

// The print run turns the previewed millimetres into printer pixels over the
// paper counted in whole millimetres, so along a side of 209.9 mm the
// picture comes out 209.9 / 209 times its size in millimetres.
double PrintedMm(double mm, double paperMm) {
    return mm * paperMm / std::floor(paperMm);
}

// The start of a `size` long piece in cell 1, 2 or 3 of the span between the
// margins of a `paper` long side.
double PlacedMm(double paper, double size, int cell) {
    const double span = paper - 2 * kMarginMm;
    switch (cell) {
        case 1:
            return kMarginMm;
        case 2:
            return kMarginMm + (span - size) / 2;
        default:
            return kMarginMm + span - size;
    }
}

// The picture: red with a blue block in its top left corner, 2 : 1 so that
// neither the 4 : 3 aspect nor the page's shape comes from it.
constexpr LONG kPictureWidth = 80;
constexpr LONG kPictureHeight = 40;
bool IsRed(const Rgb& c) {
    return c.red > 150 && c.green < 100 && c.blue < 100;
}
bool IsBlue(const Rgb& c) {
    return c.blue > 150 && c.red < 100 && c.green < 100;
}
bool IsPicture(const Rgb& c) {
    return IsRed(c) || IsBlue(c);
}

class PrintedPlacementTest : public PrintStillTest,
                             public ::testing::WithParamInterface<PlacementCase> {
protected:
    PrintedPlacementTest()
        : PrintStillTest(GetParam().printable == kWholePaper ? L"ZVP Test File Printer"
                                                             : L"ZVP Bordered Test Printer",
                         GetParam().printable) {}

    void SetUp() override {
        PrintStillTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        UsePicture(kPictureWidth, kPictureHeight, 20, 20, 220);
        for (LONG y = 0; y < kPictureHeight / 4; ++y) {
            for (LONG x = 0; x < kPictureWidth / 4; ++x) {
                Pixel(x, y, 220, 20, 20);
            }
        }
    }
};

TEST_P(PrintedPlacementTest, ThePictureLandsWhereThePageGeometrySays) {
    const PlacementCase& c = GetParam();
    ASSERT_EQ(Print(c.choice).result, 1);
    ASSERT_TRUE(messages_.Messages().empty());
    const bool landscape = c.choice.orientation == Orientation::Landscape;
    ASSERT_EQ(Count("%%Orientation: Landscape"), landscape ? 1u : 0u);

    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPostScript(file_.output(), kDpi, page, error)) << error;
    // The driver lays a landscape page on portrait media turned a quarter to
    // the left; turned back it reads as the paper does.
    if (landscape) {
        page = page.TurnedRight();
    }
    const double paperWidth = landscape ? kLongSideMm : kShortSideMm;
    const double paperHeight = landscape ? kShortSideMm : kLongSideMm;
    ASSERT_NEAR(page.width, Pixels(paperWidth), 2);
    ASSERT_NEAR(page.height, Pixels(paperHeight), 2);

    if (c.choice.widthMm != 0) {
        // The preview works in sample pixels, so the size comes back a
        // little rounded down.
        EXPECT_NEAR(printer_.printWidthMm(), c.choice.widthMm, 4);
        EXPECT_NEAR(printer_.printHeightMm(), c.choice.heightMm, 4);
    }
    const double widthMm = PrintedMm(printer_.printWidthMm(), paperWidth);
    const double heightMm = PrintedMm(printer_.printHeightMm(), paperHeight);
    const int column = (c.choice.position - 1) % 3 + 1;
    const int row = (c.choice.position - 1) / 3 + 1;
    const double left = Pixels(PlacedMm(paperWidth, widthMm, column));
    const double top = Pixels(PlacedMm(paperHeight, heightMm, row));

    const PixelBox picture = BoxOf(page, IsPicture);
    ASSERT_FALSE(picture.empty()) << "no picture on the page";
    SCOPED_TRACE(::testing::Message()
                 << "printed " << widthMm << " x " << heightMm << " mm, found at (" << picture.left
                 << ", " << picture.top << ") to (" << picture.right << ", " << picture.bottom
                 << ") on a " << page.width << " x " << page.height << " page");
    EXPECT_NEAR(picture.left, left, kTolerance);
    EXPECT_NEAR(picture.top, top, kTolerance);
    EXPECT_NEAR(picture.right, left + Pixels(widthMm), kTolerance);
    EXPECT_NEAR(picture.bottom, top + Pixels(heightMm), kTolerance);

    // Upright and not mirrored: the blue corner is the picture's top left
    // quarter.
    const PixelBox corner = BoxOf(page, IsBlue);
    ASSERT_FALSE(corner.empty());
    EXPECT_NEAR(corner.left, picture.left, kTolerance);
    EXPECT_NEAR(corner.top, picture.top, kTolerance);
    EXPECT_NEAR(corner.right - corner.left, (picture.right - picture.left) / 4.0, kTolerance);
    EXPECT_NEAR(corner.bottom - corner.top, (picture.bottom - picture.top) / 4.0, kTolerance);
}

const PlacementCase kCases[] = {
    {"CentreFitToPagePortrait", {.position = 5, .orientation = Orientation::Portrait}},
    {"TopLeftSpecifiedPortrait",
     {.position = 1, .orientation = Orientation::Portrait, .widthMm = 100, .heightMm = 75}},
    {"BottomLeftSpecifiedFreePortrait",
     {.position = 7,
      .orientation = Orientation::Portrait,
      .widthMm = 60,
      .heightMm = 150,
      .keepAspect = false}},
    {"BottomRightFitToPageLandscape", {.position = 9, .orientation = Orientation::Landscape}},
    {"TopRightSpecifiedFreeLandscape",
     {.position = 3,
      .orientation = Orientation::Landscape,
      .widthMm = 120,
      .heightMm = 60,
      .keepAspect = false}},
    // The same on a printer with unprintable borders: the page setup's
    // preview shows the picture on the paper, and there it must land.
    {"BorderedCentreFitToPagePortrait",
     {.position = 5, .orientation = Orientation::Portrait},
     kBordered},
    {"BorderedTopLeftSpecifiedPortrait",
     {.position = 1, .orientation = Orientation::Portrait, .widthMm = 100, .heightMm = 75},
     kBordered},
    {"BorderedBottomLeftSpecifiedFreePortrait",
     {.position = 7,
      .orientation = Orientation::Portrait,
      .widthMm = 60,
      .heightMm = 150,
      .keepAspect = false},
     kBordered},
    {"BorderedBottomRightFitToPageLandscape",
     {.position = 9, .orientation = Orientation::Landscape},
     kBordered},
    {"BorderedTopRightSpecifiedFreeLandscape",
     {.position = 3,
      .orientation = Orientation::Landscape,
      .widthMm = 120,
      .heightMm = 60,
      .keepAspect = false},
     kBordered},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintedPlacementTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zvp
