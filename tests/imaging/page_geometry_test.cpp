#include "imaging/page_geometry.h"

#include <gtest/gtest.h>

namespace zvp {

void PrintTo(const PreviewGeometry& g, std::ostream* os) {
    *os << "off(" << g.offX << "," << g.offY << ") avail(" << g.availX << "," << g.availY
        << ") draw(" << g.drawX << "," << g.drawY << "," << g.drawWidth << "," << g.drawHeight
        << ") mm(" << g.printWidthMm << "," << g.printHeightMm << ")";
}
namespace {

// A4 in hundredths of a millimetre, and a page sample frame of one pixel per
// millimetre measured upright, so most expectations can be checked by eye.
constexpr int64_t kA4Short = 21000;
constexpr int64_t kA4Long = 29700;

PageSetupInput Portrait() {
    return {kA4Short, kA4Long, 5, 5, 5, 5, true, true, 180, 135, kCentrePosition, 210, 297};
}
PageSetupInput Landscape() {
    // Distinct margins show which one each side uses.
    return {kA4Long, kA4Short, 5, 6, 7, 8, true, true, 180, 135, kCentrePosition, 210, 297};
}

struct PreviewCase {
    const char* what;
    PageSetupInput in;
    PreviewGeometry expected;
};

PageSetupInput With(PageSetupInput in, bool fit, bool keep, int64_t w, int64_t h, int position) {
    in.fitToPage = fit;
    in.keepAspect = keep;
    in.widthMm = w;
    in.heightMm = h;
    in.position = position;
    return in;
}

TEST(ComputePreview, BothOrientationsEverySizeModeAndPosition) {
    const PreviewCase cases[] = {
        // Portrait: printable area (5, 5) 200 x 287.
        {"portrait fit keep, centre: full width, 3/4 high, centred",
         With(Portrait(), true, true, 0, 0, 5),
         {5, 5, 200, 287, 5, 73, 200, 150, 200, 150}},
        {"portrait fit keep, top left",
         With(Portrait(), true, true, 0, 0, 1),
         {5, 5, 200, 287, 5, 5, 200, 150, 200, 150}},
        {"portrait fit keep, bottom right",
         With(Portrait(), true, true, 0, 0, 9),
         {5, 5, 200, 287, 5, 142, 200, 150, 200, 150}},
        {"portrait fit free fills the area",
         With(Portrait(), true, false, 0, 0, 5),
         {5, 5, 200, 287, 5, 5, 200, 287, 200, 287}},
        {"portrait specified keep takes the width",
         With(Portrait(), false, true, 180, 1, 5),
         {5, 5, 200, 287, 15, 81, 180, 135, 180, 135}},
        {"portrait specified free",
         With(Portrait(), false, false, 100, 200, 5),
         {5, 5, 200, 287, 55, 48, 100, 200, 100, 200}},
        // Spans for the nine cells with a 180 x 135 picture.
        {"cell 2",
         With(Portrait(), false, true, 180, 0, 2),
         {5, 5, 200, 287, 15, 5, 180, 135, 180, 135}},
        {"cell 3",
         With(Portrait(), false, true, 180, 0, 3),
         {5, 5, 200, 287, 25, 5, 180, 135, 180, 135}},
        {"cell 4",
         With(Portrait(), false, true, 180, 0, 4),
         {5, 5, 200, 287, 5, 81, 180, 135, 180, 135}},
        {"cell 6",
         With(Portrait(), false, true, 180, 0, 6),
         {5, 5, 200, 287, 25, 81, 180, 135, 180, 135}},
        {"cell 7",
         With(Portrait(), false, true, 180, 0, 7),
         {5, 5, 200, 287, 5, 157, 180, 135, 180, 135}},
        {"cell 8",
         With(Portrait(), false, true, 180, 0, 8),
         {5, 5, 200, 287, 15, 157, 180, 135, 180, 135}},
        {"cell 9",
         With(Portrait(), false, true, 180, 0, 9),
         {5, 5, 200, 287, 25, 157, 180, 135, 180, 135}},
        // Wider than the area: the centring offset is halved toward zero.
        {"portrait specified wider than the paper",
         With(Portrait(), false, false, 301, 10, 2),
         {5, 5, 200, 287, -45, 5, 301, 10, 301, 10}},
        // Landscape: offX from the bottom margin, offY from the left one;
        // printable area (8, 5) 283 x 198.
        {"landscape fit keep takes the height",
         With(Landscape(), true, true, 0, 0, 5),
         {8, 5, 283, 198, 17, 5, 264, 198, 264, 198}},
        {"landscape fit free",
         With(Landscape(), true, false, 0, 0, 1),
         {8, 5, 283, 198, 8, 5, 283, 198, 283, 198}},
        {"landscape specified keep takes the height",
         With(Landscape(), false, true, 1, 135, 9),
         {8, 5, 283, 198, 111, 68, 180, 135, 180, 135}},
        {"landscape specified free",
         With(Landscape(), false, false, 100, 50, 7),
         {8, 5, 283, 198, 8, 153, 100, 50, 100, 50}},
    };
    for (const PreviewCase& c : cases) {
        PreviewGeometry g{};
        ASSERT_TRUE(ComputePreview(c.in, g)) << c.what;
        EXPECT_EQ(g, c.expected) << c.what;
    }
}

TEST(ComputePreview, TruncatesEveryDivisionOnASmallSample) {
    PageSetupInput in = Portrait();
    in.frameWidth = 100;
    in.frameHeight = 141;
    PreviewGeometry g{};
    ASSERT_TRUE(ComputePreview(in, g));
    // offX = 500/210 = 2, offY = 705/297 = 2, availX = 96, availY = 137,
    // dY = 288/4 = 72, mm = 20160/100 = 201 and 21384/141 = 151.
    EXPECT_EQ(g, (PreviewGeometry{2, 2, 96, 137, 2, 34, 96, 72, 201, 151}));
}

TEST(ComputePreview, RefusesNumbersThatGiveNoPreview) {
    const struct {
        const char* what;
        PageSetupInput in;
    } cases[] = {
        {"paper below a millimetre wide",
         [] {
             auto in = Portrait();
             in.paperWidth = 99;
             return in;
         }()},
        {"paper below a millimetre high",
         [] {
             auto in = Portrait();
             in.paperHeight = 0;
             return in;
         }()},
        {"empty sample frame",
         [] {
             auto in = Portrait();
             in.frameWidth = 0;
             return in;
         }()},
        {"position 0",
         [] {
             auto in = Portrait();
             in.position = 0;
             return in;
         }()},
        {"position 10",
         [] {
             auto in = Portrait();
             in.position = 10;
             return in;
         }()},
        {"size beyond the drawing calls",
         [] {
             auto in = With(Portrait(), false, false, 4000000000LL, 10, 5);
             return in;
         }()},
    };
    for (const auto& c : cases) {
        PreviewGeometry g{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_FALSE(ComputePreview(c.in, g)) << c.what;
        EXPECT_EQ(g, (PreviewGeometry{1, 1, 1, 1, 1, 1, 1, 1, 1, 1})) << c.what;
    }
}

TEST(AspectLink, FourToThreeWithIntegerDivision) {
    EXPECT_EQ(AspectHeightForWidth(200), 150);
    EXPECT_EQ(AspectWidthForHeight(100), 133);
    EXPECT_EQ(AspectHeightForWidth(180), 135);
    EXPECT_EQ(AspectHeightForWidth(1), 0);
    EXPECT_EQ(AspectWidthForHeight(4294967295LL), 5726623060LL);
}

// A4 at 10 pixels per millimetre with 10 mm margins: the printable box runs
// from (100, 100) to (2000, 2870); the picture is 1000 x 500 pixels.
PrintPageInput TenPerMm(int position) {
    return {2100, 2970, kA4Short, kA4Long, 1000, 1000, 1000, 1000, 100, 50, position};
}

TEST(ComputePrintPlacement, NinePositionsBetweenTheMarginLines) {
    const struct {
        int position;
        int32_t x, y;
    } cases[] = {
        {1, 100, 100},  {2, 550, 100},  {3, 1000, 100},   //
        {4, 100, 1235}, {5, 550, 1235}, {6, 1000, 1235},  //
        {7, 100, 2370}, {8, 550, 2370}, {9, 1000, 2370},
    };
    for (const auto& c : cases) {
        PrintPlacement p{};
        ASSERT_TRUE(ComputePrintPlacement(TenPerMm(c.position), p)) << c.position;
        EXPECT_EQ(p.x, c.x) << c.position;
        EXPECT_EQ(p.y, c.y) << c.position;
        EXPECT_EQ(p.width, 1000) << c.position;
        EXPECT_EQ(p.height, 500) << c.position;
    }
    // Position 9 puts the bottom right corner on the bottom and right margins.
    PrintPlacement p{};
    ASSERT_TRUE(ComputePrintPlacement(TenPerMm(9), p));
    EXPECT_EQ(p.x + p.width, 2000);
    EXPECT_EQ(p.y + p.height, 2870);
}

// A printer with unprintable borders (4 mm at the left, 6 mm at the top, at
// ten pixels per millimetre): its origin is the printable corner, so every
// position lands on the paper where a borderless printer puts it, moved only
// by the offsets, and the picture keeps its size.
TEST(ComputePrintPlacement, UnprintableBordersShiftTheOriginOnly) {
    const struct {
        int position;
        int32_t x, y;
    } cases[] = {
        {1, 60, 40},   {2, 510, 40},   {3, 960, 40},    //
        {4, 60, 1175}, {5, 510, 1175}, {6, 960, 1175},  //
        {7, 60, 2310}, {8, 510, 2310}, {9, 960, 2310},
    };
    for (const auto& c : cases) {
        PrintPageInput in = TenPerMm(c.position);
        in.offsetX = 40;
        in.offsetY = 60;
        PrintPlacement p{};
        ASSERT_TRUE(ComputePrintPlacement(in, p)) << c.position;
        EXPECT_EQ(p.x, c.x) << c.position;
        EXPECT_EQ(p.y, c.y) << c.position;
        EXPECT_EQ(p.width, 1000) << c.position;
        EXPECT_EQ(p.height, 500) << c.position;
    }
    // Margins inside the unprintable border put the corner before the origin;
    // the printer clips what it cannot print rather than moving the picture.
    PrintPageInput in = TenPerMm(1);
    in.marginLeft = 200;
    in.offsetX = 40;
    PrintPlacement p{};
    ASSERT_TRUE(ComputePrintPlacement(in, p));
    EXPECT_EQ(p.x, -20);
}

TEST(ComputePrintPlacement, TruncatesOnAnUnevenDevice) {
    // 600 dpi-like printable area: W' = 952000/210, H' = 1016850/297,
    // L = 113, T = 114, R = 4646, B = 6664.
    PrintPageInput in{4760, 6779, kA4Short, kA4Long, 500, 500, 500, 500, 200, 150, 5};
    PrintPlacement p{};
    ASSERT_TRUE(ComputePrintPlacement(in, p));
    EXPECT_EQ(p.width, 4533);
    EXPECT_EQ(p.height, 3423);
    EXPECT_EQ(p.x, 113);
    EXPECT_EQ(p.y, 114 + 3127 / 2);
}

TEST(ComputePrintPlacement, RefusesPaperBelowAMillimetreAndBadPositions) {
    PrintPlacement p{7, 7, 7, 7};
    PrintPageInput in = TenPerMm(5);
    in.paperWidth = 50;
    EXPECT_FALSE(ComputePrintPlacement(in, p));
    in = TenPerMm(0);
    EXPECT_FALSE(ComputePrintPlacement(in, p));
    in = TenPerMm(5);
    in.printWidthMm = 4000000000LL;
    EXPECT_FALSE(ComputePrintPlacement(in, p));
    EXPECT_EQ(p.x, 7);
}

}  // namespace
}  // namespace zvp
