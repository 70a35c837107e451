/*
 * Tests that strokes recorded in pen units are burned into pictures as lines three pixels wide,
 * with round ends and joins, clipped at every edge, and that PixelOfPenUnits and DrawnPicture hold
 * up. TestPicture wraps a PenCanvas around its own buffer of background grey with guard bytes
 * behind it, and StrokeThrough turns pixel positions of one picture size into pen points. Each
 * test burns strokes with BurnStrokes, reads the result back as text rows via Map, and checks with
 * OnlyPixelsTouched that no padding, unused or guard byte changed.
 */
#include "imaging/pen_raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zvp {
namespace {

// Map reads a pixel as untouched only when all three of its bytes equal this value.
constexpr uint8_t kBackground = 0x5A;
// Differs from kBackground, so a write past the picture shows up as a changed guard byte.
constexpr uint8_t kGuard = 0xC3;
constexpr size_t kGuardBytes = 16;

// A picture stored as the program stores them, in a buffer with guard bytes
// behind it, filled with one grey that no pen colour has.
struct TestPicture {
    // The stride comes from PictureCanvas for 3-byte pixels; 4-byte pixels get width * 4 instead,
    // which has no padding.
    TestPicture(uint32_t width, uint32_t height, uint8_t bytesPerPixel = 3, bool bottomUp = true)
        : canvas(PictureCanvas(nullptr, width, height)) {
        canvas.bytesPerPixel = bytesPerPixel;
        canvas.bottomUp = bottomUp;
        if (bytesPerPixel == 4) {
            canvas.stride = size_t{width} * 4;
        }
        // Sized from canvas.stride, so the stride must be settled before this line.
        memory.assign(canvas.stride * height + kGuardBytes, kBackground);
        std::fill(memory.end() - kGuardBytes, memory.end(), kGuard);
        // Taken after assign, which may reallocate the vector.
        canvas.bits = memory.data();
    }

    const uint8_t* PixelAt(uint32_t x, uint32_t y) const {
        // y counts from the top; a bottom-up picture stores the top row last, so y 0 of a 7-row
        // picture is memory row 6.
        const uint32_t row = canvas.bottomUp ? canvas.height - 1 - y : y;
        return memory.data() + row * canvas.stride + size_t{x} * canvas.bytesPerPixel;
    }

    // Rows top first: '#' where the pixel has `colour`, '.' where it is
    // untouched, '?' anything else.
    std::vector<std::string> Map(PenColour colour = PenColour::kRed) const {
        const PenRgb rgb = RgbOf(colour);
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < canvas.height; ++y) {
            std::string row;
            for (uint32_t x = 0; x < canvas.width; ++x) {
                const uint8_t* p = PixelAt(x, y);
                // Pixels are stored blue, green, red, the order the blue pixel check in the colour
                // test also uses.
                if (p[0] == rgb.blue && p[1] == rgb.green && p[2] == rgb.red) {
                    row += '#';
                } else if (p[0] == kBackground && p[1] == kBackground && p[2] == kBackground) {
                    row += '.';
                } else {
                    row += '?';
                }
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Bytes that are no pixel's colour: the padding of each row, the unused
    // byte of 4-byte pixels and the guard behind the picture.
    bool OnlyPixelsTouched() const {
        for (uint32_t row = 0; row < canvas.height; ++row) {
            const uint8_t* start = memory.data() + row * canvas.stride;
            // Bytes from the end of the last pixel up to the stride are row padding; for width 5
            // at 3 bytes that starts at byte 15.
            for (size_t b = size_t{canvas.width} * canvas.bytesPerPixel; b < canvas.stride; ++b) {
                if (start[b] != kBackground) {
                    return false;
                }
            }
            if (canvas.bytesPerPixel == 4) {
                for (uint32_t x = 0; x < canvas.width; ++x) {
                    // The fourth byte of a 4-byte pixel belongs to no colour and must stay
                    // background.
                    if (start[x * 4 + 3] != kBackground) {
                        return false;
                    }
                }
            }
        }
        for (size_t i = memory.size() - kGuardBytes; i < memory.size(); ++i) {
            if (memory[i] != kGuard) {
                return false;
            }
        }
        return true;
    }

    PenCanvas canvas;
    std::vector<uint8_t> memory;
};

struct DrawnPixel {
    int32_t x;
    int32_t y;
};

// A stroke through picture pixels of a picture of the given size, as the pen
// records it.
PenStroke StrokeThrough(std::vector<DrawnPixel> pixels, uint32_t width, uint32_t height,
                        PenColour colour = PenColour::kRed) {
    // The points use the same width and height as the picture the test burns into, so each lands
    // on the centre of its pixel; another size tests scaling.
    PenStroke stroke{colour, {}};
    for (const DrawnPixel& p : pixels) {
        stroke.points.push_back(PenPointOfPixel(p.x, p.y, width, height));
    }
    return stroke;
}

// In a 9 x 7 picture a point covers its own pixel and one on each side, so the dot at (4, 3) fills
// columns 3 to 5 of rows 2 to 4, and one at (0, 0) keeps only the 2 x 2 inside the picture.
TEST(BurnStrokes, DrawsThreePixelsWideWithRoundEndsAndClipsAtEveryEdge) {
    const struct {
        const char* name;
        std::vector<DrawnPixel> points;
        std::vector<std::string> expected;
    } cases[] = {
        {"a dot",
         {{4, 3}},
         {".........", ".........", "...###...", "...###...", "...###...", ".........",
          "........."}},
        {"a horizontal line",
         {{2, 3}, {6, 3}},
         {".........", ".........", ".#######.", ".#######.", ".#######.", ".........",
          "........."}},
        {"a vertical line",
         {{4, 1}, {4, 5}},
         {"...###...", "...###...", "...###...", "...###...", "...###...", "...###...",
          "...###..."}},
        {"a diagonal line",
         {{2, 1}, {6, 5}},
         {".###.....", ".####....", ".#####...", "..#####..", "...#####.", "....####.",
          ".....###."}},
        {"a corner, joined round",
         {{1, 1}, {6, 1}, {6, 5}},
         {"########.", "########.", "########.", ".....###.", ".....###.", ".....###.",
          ".....###."}},
        {"clipped at the left and top",
         {{0, 0}},
         {"##.......", "##.......", ".........", ".........", ".........", ".........",
          "........."}},
        {"clipped at the right and bottom",
         {{8, 6}},
         {".........", ".........", ".........", ".........", ".........", ".......##",
          ".......##"}},
        {"along the top edge",
         {{0, 0}, {8, 0}},
         {"#########", "#########", ".........", ".........", ".........", ".........",
          "........."}},
        {"along the bottom edge",
         {{0, 6}, {8, 6}},
         {".........", ".........", ".........", ".........", ".........", "#########",
          "#########"}},
        {"along the left edge",
         {{0, 0}, {0, 6}},
         {"##.......", "##.......", "##.......", "##.......", "##.......", "##.......",
          "##......."}},
        {"along the right edge",
         {{8, 0}, {8, 6}},
         {".......##", ".......##", ".......##", ".......##", ".......##", ".......##",
          ".......##"}},
    };
    for (const auto& c : cases) {
        // A fresh picture for each case, so no case sees another's pixels.
        TestPicture picture(9, 7);
        BurnStrokes({StrokeThrough(c.points, 9, 7)}, picture.canvas);
        EXPECT_EQ(picture.Map(), c.expected) << c.name;
        EXPECT_TRUE(picture.OnlyPixelsTouched()) << c.name;
    }
}

// Covers padded rows, 4-byte pixels and both row orders, where a wrong stride or row flip would
// draw on the wrong row or into padding.
TEST(BurnStrokes, KeepsToTheRowsOfPicturesOfAnySizeAndLayout) {
    const struct {
        const char* name;
        uint32_t width, height;
        uint8_t bytesPerPixel;
        bool bottomUp;
        std::vector<DrawnPixel> points;
        std::vector<std::string> expected;
    } cases[] = {
        {"1 x 1", 1, 1, 3, true, {{0, 0}}, {"#"}},
        {"odd width, padded rows", 5, 3, 3, true, {{0, 2}, {4, 2}}, {".....", "#####", "#####"}},
        {"two pixels wide", 2, 4, 3, true, {{1, 0}}, {"##", "##", "..", ".."}},
        {"a top-down 32-bit surface",
         5,
         4,
         4,
         false,
         {{1, 1}},
         {"###..", "###..", "###..", "....."}},
        {"a bottom-up 32-bit surface",
         5,
         4,
         4,
         true,
         {{3, 2}},
         {".....", "..###", "..###", "..###"}},
    };
    for (const auto& c : cases) {
        TestPicture picture(c.width, c.height, c.bytesPerPixel, c.bottomUp);
        BurnStrokes({StrokeThrough(c.points, c.width, c.height)}, picture.canvas);
        EXPECT_EQ(picture.Map(), c.expected) << c.name;
        EXPECT_TRUE(picture.OnlyPixelsTouched()) << c.name;
    }
}

// Half pixels 1 and 6 of 8 land on Full pixels 3 and 13 of 16, so with one pixel either side the
// rows span columns 2 to 14; row 2 lands on row 5, giving rows 4 to 6.
TEST(BurnStrokes, IsThreePixelsWideAtTheResolutionItIsBurnedInto) {
    // Drawn on a Half picture, burned into the Full still twice its size: the
    // same place of the document, and still three of its own pixels wide.
    const PenStroke drawnAtHalf = StrokeThrough({{1, 2}, {6, 2}}, 8, 8);
    TestPicture full(16, 16);
    BurnStrokes({drawnAtHalf}, full.canvas);
    const std::vector<std::string> map = full.Map();
    for (uint32_t y = 0; y < 16; ++y) {
        const std::string expected =
            (y >= 4 && y <= 6) ? std::string("..#############.") : std::string(16, '.');
        EXPECT_EQ(map[y], expected) << "row " << y;
    }

    // And the other way: drawn on Full, burned into a Quarter picture.
    TestPicture quarter(4, 4);
    // Pixel 8 of 16 maps to pixel 2 of 4, so the dot covers pixels 1 to 3 in both directions.
    BurnStrokes({StrokeThrough({{8, 8}}, 16, 16)}, quarter.canvas);
    EXPECT_EQ(quarter.Map(), (std::vector<std::string>{"....", ".###", ".###", ".###"}));
}

// The blue stroke covers columns 0 to 5 and the yellow 3 to 8; columns 3 to 5 come out yellow
// because the later stroke is burned last.
TEST(BurnStrokes, EachStrokeInItsOwnColourTheLaterOnTop) {
    TestPicture picture(9, 3);
    BurnStrokes({StrokeThrough({{1, 1}, {4, 1}}, 9, 3, PenColour::kBlue),
                 StrokeThrough({{4, 1}, {7, 1}}, 9, 3, PenColour::kYellow)},
                picture.canvas);
    EXPECT_EQ(picture.Map(PenColour::kBlue),
              (std::vector<std::string>{"###??????", "###??????", "###??????"}));
    EXPECT_EQ(picture.Map(PenColour::kYellow),
              (std::vector<std::string>{"???######", "???######", "???######"}));
    // The centre of the blue stroke, checked byte by byte against the stored colour order.
    const uint8_t* blue = picture.PixelAt(1, 1);
    EXPECT_EQ(blue[0], 230);  // blue, green, red in memory
    EXPECT_EQ(blue[1], 64);
    EXPECT_EQ(blue[2], 0);
}

TEST(BurnStrokes, NothingToDrawLeavesThePictureAlone) {
    TestPicture picture(4, 4);
    // An empty list and a stroke with no points must both leave every pixel background.
    BurnStrokes({}, picture.canvas);
    BurnStrokes({PenStroke{PenColour::kRed, {}}}, picture.canvas);
    EXPECT_EQ(picture.Map(), (std::vector<std::string>(4, "....")));
    // No pixels to draw into.
    BurnStrokes({StrokeThrough({{0, 0}}, 4, 4)}, PenCanvas{});
}

// A 1260 by 980 pixel diagonal sampled on every 97th row from 100, where a thin or broken line
// would show as too narrow or with gaps.
TEST(BurnStrokes, ALongDiagonalStaysThreePixelsAcross) {
    TestPicture picture(1280, 1024);
    BurnStrokes({StrokeThrough({{10, 1000}, {1270, 20}}, 1280, 1024)}, picture.canvas);
    const std::vector<std::string> map = picture.Map();
    for (uint32_t y = 100; y < 900; y += 97) {
        const size_t first = map[y].find('#');
        const size_t last = map[y].rfind('#');
        ASSERT_NE(first, std::string::npos) << "row " << y;
        // 3 / sin of the line's angle to the rows, give or take a pixel.
        EXPECT_GE(last - first + 1, 3u) << "row " << y;
        EXPECT_LE(last - first + 1, 6u) << "row " << y;
        // No untouched pixel between the first and last drawn one, so the line has no gaps across
        // the row.
        EXPECT_EQ(map[y].substr(first, last - first + 1).find('.'), std::string::npos);
    }
}

// Round trips pixel to pen units and back for small and large extents; small ones are tested at
// every pixel, large ones in steps of a seventh.
TEST(PixelOfPenUnits, ReturnsThePixelAPointWasDrawnOn) {
    for (uint32_t extent : {1u, 3u, 320u, 640u, 1024u, 1280u}) {
        for (uint32_t pixel = 0; pixel < extent; pixel += (extent > 8 ? extent / 7 : 1)) {
            const PenPoint point = PenPointOfPixel(static_cast<int32_t>(pixel), 0, extent, 1);
            EXPECT_EQ(PixelOfPenUnits(point.x, extent), static_cast<int32_t>(pixel))
                << pixel << " of " << extent;
        }
    }
    // The highest pen unit still maps to the last pixel, 639, not one past it.
    EXPECT_EQ(PixelOfPenUnits(65535, 640), 639);
    // An extent of zero yields pixel 0 rather than dividing by it.
    EXPECT_EQ(PixelOfPenUnits(100, 0), 0);
}

// The height is signed: positive is bottom-up, negative top-down, and the stride follows the width
// as in TestPicture.
TEST(DrawnPicture, BurnsIntoACopyAndNeverIntoThePicture) {
    TestPicture picture(5, 3);
    const std::vector<uint8_t> before = picture.memory;
    const DrawnPicture drawn(5, 3, picture.memory.data(),
                             {StrokeThrough({{2, 1}}, 5, 3, PenColour::kGreen)});
    ASSERT_NE(drawn.bits(), nullptr);
    // With strokes to draw, bits() is a separate buffer, so the source picture stays unchanged.
    ASSERT_NE(drawn.bits(), picture.memory.data());
    EXPECT_EQ(picture.memory, before);
    TestPicture seen(5, 3);
    // Copies the drawn pixels into a test picture of the same layout so Map can read them.
    std::copy(drawn.bits(), drawn.bits() + seen.canvas.stride * 3, seen.memory.begin());
    EXPECT_EQ(seen.Map(PenColour::kGreen), (std::vector<std::string>{".###.", ".###.", ".###."}));

    // With no strokes there is nothing to burn, so bits() hands back the source pointer itself.
    const DrawnPicture undrawn(5, 3, picture.memory.data(), {});
    EXPECT_EQ(undrawn.bits(), picture.memory.data());

    // A top-down picture keeps its row order.
    const DrawnPicture topDown(5, -3, picture.memory.data(),
                               {StrokeThrough({{0, 0}}, 5, 3, PenColour::kGreen)});
    // Read as top-down, the dot at (0, 0) must appear in the first memory rows, so the copy kept
    // the source's row order.
    TestPicture seenTopDown(5, 3, 3, false);
    std::copy(topDown.bits(), topDown.bits() + seenTopDown.canvas.stride * 3,
              seenTopDown.memory.begin());
    EXPECT_EQ(seenTopDown.Map(PenColour::kGreen),
              (std::vector<std::string>{"##...", "##...", "....."}));
}

}  // namespace
}  // namespace zvp
