// The renderer's drawing checked at its pixels: pictures composed into a
// bitmap with their graph and texts and read back, and one live picture
// drawn into a real window at its place.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "app/live_services.h"
#include "app/renderer.h"
#include "app/viewer_app.h"

namespace {

using zvp::ui::ScopedBitmap;

// A colour read back from a bitmap; the defaulted == compares it member by member.
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kRed{255, 0, 0};
// The bar colour. The graph and the texts each have their own colours, so a pixel read back tells
// which part drew it.
constexpr Rgb kOrange{255, 192, 0};
constexpr Rgb kWhite{255, 255, 255};

// A bottom-up 24-bit picture of one colour, or of a colour per row band.
struct TestPicture {
    BITMAPINFO info{};
    std::vector<BYTE> bits;
    // Rows are stored bottom row first with no padding. GDI's four-byte row alignment therefore
    // holds only when width × 3 is a multiple of 4, and every width used here is a multiple of 4.
    TestPicture(int width, int height, Rgb colour) {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biSizeImage = width * height * 3;
        bits.resize(info.bmiHeader.biSizeImage);
        for (size_t i = 0; i < bits.size(); i += 3) {
            bits[i] = colour.b;
            bits[i + 1] = colour.g;
            bits[i + 2] = colour.r;
        }
    }
    // Paints picture row `row` (0 = top) in `colour`.
    void PaintRow(int row, Rgb colour) {
        const int width = info.bmiHeader.biWidth;
        // Picture row 0 is the last stored row, so row r starts (height − 1 − r) × width × 3 bytes
        // in. With 512 rows, row 0 begins at byte 511 × width × 3.
        BYTE* line = bits.data() + (info.bmiHeader.biHeight - 1 - row) * width * 3;
        for (int x = 0; x < width; ++x) {
            line[x * 3] = colour.b;
            line[x * 3 + 1] = colour.g;
            line[x * 3 + 2] = colour.r;
        }
    }
};

// The pixels of a bitmap, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    Rgb At(int x, int y) const {
        // Read as a little-endian word, a 32-bit pixel is 0x00RRGGBB, so red is bits 16 to 23.
        const uint32_t p = argb[static_cast<size_t>(y) * width + x];
        return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                static_cast<uint8_t>(p)};
    }
    // Counts matching pixels in a half-open rectangle: left and top are included, right and bottom
    // are not.
    int Count(Rgb colour, RECT area) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += At(x, y) == colour;
            }
        }
        return count;
    }
};

Pixels ReadBitmap(HDC dc, HBITMAP bitmap) {
    BITMAP description{};
    GetObjectW(bitmap, sizeof description, &description);
    Pixels pixels;
    pixels.width = description.bmWidth;
    pixels.height = description.bmHeight;
    pixels.argb.resize(static_cast<size_t>(pixels.width) * pixels.height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.width;
    // The negative height asks GetDIBits for a top-down copy, so argb row 0 is the top row, as At
    // expects.
    info.bmiHeader.biHeight = -pixels.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    GetDIBits(dc, bitmap, 0, pixels.height, pixels.argb.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

class RendererTest : public testing::Test {
protected:
    void SetUp() override { screen_ = GetDC(nullptr); }
    void TearDown() override { ReleaseDC(nullptr, screen_); }

    // Composes into the fixture's single surface, so successive calls in one case reuse it. On
    // failure the check fails and an empty Pixels comes back.
    Pixels Compose(const TestPicture& picture, SIZE target, const PictureExtras& extras) {
        const bool composed =
            ComposePicture(surface_, screen_, picture.info, picture.bits.data(), target, extras);
        EXPECT_TRUE(composed);
        return composed ? PixelsOf(surface_) : Pixels{};
    }

    static Pixels PixelsOf(const PictureSurface& surface) {
        Pixels pixels;
        pixels.width = surface.size().cx;
        pixels.height = surface.size().cy;
        const uint32_t* first = surface.pixels();
        // Copies width × height words straight from the surface's own pixel memory, with no GDI
        // read-back.
        pixels.argb.assign(first, first + static_cast<size_t>(pixels.width) * pixels.height);
        return pixels;
    }

    static PictureExtras Texts(const zvp::OverlayState& state) {
        PictureExtras extras;
        extras.overlay = true;
        extras.overlayState = state;
        return extras;
    }

    // The placement the Half view gets in the placement table: corner (44, 46), text row 492 and
    // no visible offset.
    static zvp::OverlayState HalfLive() {
        zvp::OverlayState state;
        state.viewMode = 2;
        state.placement = {44, 46, 492, 0, 0};
        return state;
    }

    HDC screen_ = nullptr;
    PictureSurface surface_;
};

TEST_F(RendererTest, ThePictureItselfComesThroughUnchanged) {
    TestPicture picture(640, 512, kGrey);
    // Red at the top and white at the bottom show that the bottom-up picture is not turned over.
    picture.PaintRow(0, kRed);
    picture.PaintRow(511, kWhite);
    const Pixels pixels = Compose(picture, {640, 512}, {});
    ASSERT_EQ(pixels.width, 640);
    EXPECT_EQ(pixels.At(0, 0), kRed);
    EXPECT_EQ(pixels.At(639, 0), kRed);
    EXPECT_EQ(pixels.At(320, 256), kGrey);
    EXPECT_EQ(pixels.At(5, 511), kWhite);
}

TEST_F(RendererTest, PleaseWaitIsYellowOverABlackShadowAtTheTopLeft) {
    TestPicture picture(640, 512, kGrey);
    zvp::OverlayState state = HalfLive();
    state.liveRunning = false;
    const Pixels pixels = Compose(picture, {640, 512}, Texts(state));
    // The please-wait line starts at (9, 6) of the picture, and its shadow is one pixel further on
    // each axis.
    const RECT line{9, 6, 320, 30};
    EXPECT_GT(pixels.Count(kYellow, line), 100);
    EXPECT_GT(pixels.Count(kBlack, line), 20);
    // Nothing outside the line of text.
    EXPECT_EQ(pixels.Count(kYellow, RECT{0, 30, 640, 512}), 0);
    EXPECT_EQ(pixels.Count(kBlack, RECT{0, 30, 640, 512}), 0);
    // The shadow lies one pixel right and down: the text's top-left pixel
    // is yellow where the shadow's is not.
    EXPECT_EQ(pixels.Count(kYellow, RECT{0, 0, 9, 512}), 0);
}

TEST_F(RendererTest, ZoomValuesOnTheBottomLineInTheirColours) {
    TestPicture picture(640, 512, kGrey);
    // The text row is 492, so the readings stand in the last 20 rows.
    const RECT bottom{9, 492, 400, 512};
    zvp::OverlayState state = HalfLive();
    state.zoomShown = true;
    state.zoomReply = 0x69800400u;
    Pixels pixels = Compose(picture, {640, 512}, Texts(state));
    EXPECT_GT(pixels.Count(kYellow, bottom), 50);
    EXPECT_EQ(pixels.Count(kRed, bottom), 0);

    state.zoomReply = 0x69800700u;  // digital zoom, 1792
    pixels = Compose(picture, {640, 512}, Texts(state));
    EXPECT_GT(pixels.Count(kRed, bottom), 50);
    EXPECT_EQ(pixels.Count(kYellow, bottom), 0);
    // The digital text is longer: it reaches further right.
    EXPECT_GT(pixels.Count(kRed, RECT{150, 492, 400, 512}), 10);

    state.zoomReply = 0x69800A00u;  // not a reading: nothing
    pixels = Compose(picture, {640, 512}, Texts(state));
    EXPECT_EQ(pixels.Count(kRed, bottom) + pixels.Count(kYellow, bottom), 0);
}

TEST_F(RendererTest, QuickSavingIsRedWithoutShadow) {
    TestPicture picture(640, 512, kGrey);
    zvp::OverlayState state = HalfLive();
    state.quickSaveBusy = true;
    const Pixels pixels = Compose(picture, {640, 512}, Texts(state));
    // The visible offset (0, 0) plus (5, 25).
    const RECT line{5, 25, 200, 45};
    EXPECT_GT(pixels.Count(kRed, line), 50);
    // There is no black anywhere: the quick-saving text has no shadow and the picture is grey.
    EXPECT_EQ(pixels.Count(kBlack, RECT{0, 0, 640, 512}), 0);
}

TEST_F(RendererTest, GridDigitsStandOnTheEightOuterCells) {
    TestPicture picture(640, 512, kGrey);
    zvp::OverlayState state = HalfLive();
    state.status2 = 0x62800800u;
    const Pixels pixels = Compose(picture, {640, 512}, Texts(state));
    // The Half grid origin and cell steps from the overlay expectations; each cell's first 12 × 18
    // pixels hold its digit.
    const int x0 = 190, y0 = 150, dx = 126, dy = 100;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const RECT cell{x0 + col * dx, y0 + row * dy, x0 + col * dx + 12, y0 + row * dy + 18};
            const bool centre = row == 1 && col == 1;
            EXPECT_EQ(pixels.Count(kYellow, cell) > 0, !centre) << row << "," << col;
        }
    }
}

TEST_F(RendererTest, RecallAndDivideBothShowInRed) {
    TestPicture picture(640, 512, kGrey);
    zvp::OverlayState state = HalfLive();
    state.status2 = 0x62808430u;  // recalled, divided, memory 3
    const Pixels pixels = Compose(picture, {640, 512}, Texts(state));
    // The divide text starts at 268 + 5 = 273 and recall at 278 + 5 = 283, both 25 rows down, so
    // this rectangle covers both.
    EXPECT_GT(pixels.Count(kRed, RECT{273, 25, 400, 45}), 50);
    EXPECT_GT(pixels.Count(kBlack, RECT{273, 25, 400, 46}), 20);
    // Resend mode drops both texts, which leaves no red at all.
    state.resendMode = true;
    const Pixels hidden = Compose(picture, {640, 512}, Texts(state));
    EXPECT_EQ(hidden.Count(kRed, RECT{0, 0, 640, 512}), 0);
}

TEST_F(RendererTest, HistogramGraphWithThresholdMarker) {
    TestPicture picture(640, 512, kGrey);
    static uint32_t histogram[256] = {};
    // With 1000 as the largest count, bin 100's bar at x 95 is the full 128 high, and bin 50's 500
    // gives 64.
    histogram[100] = 1000;  // bar at x 95, full height
    histogram[50] = 500;    // bar at x 45, half height
    PictureExtras extras;
    extras.graph = GraphKind::WithMarker;
    extras.histogram = histogram;
    extras.threshold = 180;  // marker at x 175
    const Pixels pixels = Compose(picture, {640, 512}, extras);
    // White top line from x 8 and white base line.
    EXPECT_EQ(pixels.At(100, 32), kWhite);
    EXPECT_EQ(pixels.At(240, 160), kWhite);
    // Frame verticals in the context's own (black) pen.
    EXPECT_EQ(pixels.At(8, 100), kBlack);
    EXPECT_EQ(pixels.At(248, 100), kBlack);
    // The full bar reaches the top, the half bar half way, empty bins nothing.
    EXPECT_EQ(pixels.At(95, 40), kOrange);
    // With the top at 32 and the base at 160, y 40 and y 150 are both inside the full bar. The
    // half bar rises from 160 to 96, so it covers y 110 but not y 80.
    EXPECT_EQ(pixels.At(95, 150), kOrange);
    EXPECT_EQ(pixels.At(45, 110), kOrange);
    EXPECT_EQ(pixels.At(45, 80), kGrey);
    EXPECT_EQ(pixels.At(140, 120), kGrey);
    // The marker is red and dashed: red and gaps along its column.
    const RECT marker{175, 34, 176, 159};
    // Bounds rather than an exact count, since GDI sets the dash pattern; a solid line over these
    // 125 rows would give 125.
    EXPECT_GT(pixels.Count(kRed, marker), 20);
    EXPECT_LT(pixels.Count(kRed, marker), 120);
    // Nothing of the graph beyond it.
    EXPECT_EQ(pixels.Count(kOrange, RECT{252, 0, 640, 512}), 0);
}

TEST_F(RendererTest, EmptyHistogramDrawsAFlatGraphWithoutMarker) {
    TestPicture picture(640, 512, kGrey);
    static uint32_t histogram[256] = {};
    PictureExtras extras;
    extras.graph = GraphKind::Plain;
    extras.histogram = histogram;
    const Pixels pixels = Compose(picture, {640, 512}, extras);
    // No orange above row 158, because every bar has zero height.
    EXPECT_EQ(pixels.Count(kOrange, RECT{0, 0, 640, 158}), 0);
    EXPECT_EQ(pixels.Count(kRed, RECT{0, 0, 640, 512}), 0);
    EXPECT_EQ(pixels.At(100, 32), kWhite);
}

TEST_F(RendererTest, GraphKindFollowsTheModeAtUsb2Only) {
    // A graph comes only when the first argument is true. Among the modes shown, 96 adds the
    // marker, 144 and 80 draw a plain graph, and 128 and 64 draw none.
    EXPECT_EQ(GraphKindFor(true, 96), GraphKind::WithMarker);
    EXPECT_EQ(GraphKindFor(true, 144), GraphKind::Plain);
    EXPECT_EQ(GraphKindFor(true, 80), GraphKind::Plain);
    EXPECT_EQ(GraphKindFor(true, 128), GraphKind::None);
    EXPECT_EQ(GraphKindFor(true, 64), GraphKind::None);
    EXPECT_EQ(GraphKindFor(false, 96), GraphKind::None);
    EXPECT_EQ(GraphKindFor(false, 144), GraphKind::None);
}

TEST_F(RendererTest, Usb1ScalesByDroppingRowsAndPaintsTextsOnTheScaledPicture) {
    TestPicture picture(1280, 1024, kGrey);
    // Every other row is white, so a blend of two source rows would show up as a third colour.
    for (int row = 0; row < 1024; row += 2) {
        picture.PaintRow(row, kWhite);  // every other row white
    }
    zvp::OverlayState state = HalfLive();
    state.quickSaveBusy = true;
    // A 1280 × 1024 picture into a 640 × 512 target, with the texts placed by the Half state in
    // target coordinates.
    const Pixels pixels = Compose(picture, {640, 512}, Texts(state));
    ASSERT_EQ(pixels.width, 640);
    ASSERT_EQ(pixels.height, 512);
    // Colour-on-colour keeps whole source rows: no blended rows appear.
    for (int y = 100; y < 110; ++y) {
        const Rgb colour = pixels.At(320, y);
        EXPECT_TRUE(colour == kWhite || colour == kGrey) << y;
    }
    // The notice sits at the scaled picture's coordinates.
    EXPECT_GT(pixels.Count(kRed, RECT{5, 25, 200, 45}), 50);
}

TEST_F(RendererTest, APictureThatCannotBecomeABitmapIsSkipped) {
    TestPicture picture(640, 512, kGrey);
    // GDI has no 7-bit format, so no bitmap can be made and ComposePicture returns false.
    picture.info.bmiHeader.biBitCount = 7;  // no such format
    EXPECT_FALSE(
        ComposePicture(surface_, screen_, picture.info, picture.bits.data(), {640, 512}, {}));
}

// The picture as a new screen bitmap per picture makes it, scaled into a
// second one: what the kept surface must reproduce pixel for pixel.
Pixels ComposeOnNewBitmaps(HDC screen, const TestPicture& picture, SIZE target,
                           const PictureExtras& extras) {
    // The reference path: a bitmap made from the picture is stretched with COLORONCOLOR into a
    // target-sized bitmap, and the graph and texts are painted on it. It draws the graph with the
    // marker and the texts whatever extras asks for, so it matches only extras that ask for both,
    // as the one caller does.
    const BITMAPINFO& info = picture.info;
    const SIZE size{info.bmiHeader.biWidth, info.bmiHeader.biHeight};
    ScopedBitmap source(CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, picture.bits.data(),
                                       &info, DIB_RGB_COLORS));
    ScopedBitmap scaled(CreateCompatibleBitmap(screen, target.cx, target.cy));
    zvp::ui::ScopedMemoryDC sourceDc(CreateCompatibleDC(screen));
    zvp::ui::ScopedMemoryDC scaledDc(CreateCompatibleDC(screen));
    {
        zvp::ui::ScopedSelect selectSource(sourceDc.get(), source.get());
        zvp::ui::ScopedSelect selectScaled(scaledDc.get(), scaled.get());
        // COLORONCOLOR drops rows and columns instead of blending, so the kept surface must pick
        // exactly the same ones.
        SetStretchBltMode(scaledDc.get(), COLORONCOLOR);
        StretchBlt(scaledDc.get(), 0, 0, target.cx, target.cy, sourceDc.get(), 0, 0, size.cx,
                   size.cy, SRCCOPY);
        PaintHistogramGraph(scaledDc.get(),
                            zvp::BuildHistogramGraph(extras.histogram, true, extras.threshold));
        PaintOverlays(scaledDc.get(), zvp::BuildOverlays(extras.overlayState));
    }
    // Reads the bitmap only after the selections are undone at the end of the block, because
    // GetDIBits needs a bitmap that is not selected into a DC.
    return ReadBitmap(screen, scaled.get());
}

// A picture whose every pixel differs from its neighbours, so that a row or
// column taken from the wrong place shows.
TestPicture PatternedPicture(int width, int height) {
    TestPicture picture(width, height, kGrey);
    for (size_t i = 0; i < picture.bits.size(); ++i) {
        // Each byte is computed from its index, so neighbouring pixels and rows differ.
        picture.bits[i] = static_cast<BYTE>(i * 37 + i / 4099);
    }
    return picture;
}

TEST_F(RendererTest, TheKeptSurfaceShowsWhatNewBitmapsShowedAtEverySize) {
    static uint32_t histogram[256] = {};
    histogram[30] = 70;
    histogram[200] = 300;
    PictureExtras extras;
    extras.graph = GraphKind::WithMarker;
    extras.histogram = histogram;
    extras.threshold = 120;
    extras.overlay = true;
    extras.overlayState = HalfLive();
    extras.overlayState.zoomShown = true;
    extras.overlayState.zoomReply = 0x1234;
    extras.overlayState.quickSaveBusy = true;
    struct Case {
        SIZE picture;
        SIZE target;
    };
    // Unscaled, halved, quartered, an uneven shrink and a stretch, one after
    // another on the same surface, as view changes bring them.
    const Case cases[] = {{{640, 512}, {640, 512}},   {{1280, 1024}, {640, 512}},
                          {{1280, 1024}, {320, 256}}, {{2048, 1536}, {1021, 767}},
                          {{640, 480}, {1000, 700}},  {{640, 512}, {640, 512}}};
    // One surface goes up and down through these sizes and back to the first, so no size change
    // may leave old contents or an old size behind.
    for (const Case& c : cases) {
        const TestPicture picture = PatternedPicture(c.picture.cx, c.picture.cy);
        const Pixels expected = ComposeOnNewBitmaps(screen_, picture, c.target, extras);
        const Pixels pixels = Compose(picture, c.target, extras);
        ASSERT_EQ(pixels.width, expected.width);
        ASSERT_EQ(pixels.height, expected.height);
        int differing = 0;
        for (size_t i = 0; i < pixels.argb.size(); ++i) {
            // Only the low 24 bits are compared; the top byte of a GDI pixel holds no colour.
            differing += (pixels.argb[i] & 0xFFFFFF) != (expected.argb[i] & 0xFFFFFF);
        }
        EXPECT_EQ(differing, 0) << c.picture.cx << "x" << c.picture.cy << " to " << c.target.cx
                                << "x" << c.target.cy;
    }
}

// What a draw leaves on a black 700 x 600 screen bitmap: the part of the
// picture copied either straight or through the kept surface.
Pixels DrawnOnScreenBitmap(HDC screen, PictureSurface& surface, const TestPicture& picture,
                           POINT dest, SIZE copy, zvp::SourceOffset from, bool straight) {
    // A fresh black 700 × 600 bitmap per call, so what one path drew cannot show up in the other's
    // result.
    ScopedBitmap target(CreateCompatibleBitmap(screen, 700, 600));
    zvp::ui::ScopedMemoryDC dc(CreateCompatibleDC(screen));
    {
        zvp::ui::ScopedSelect select(dc.get(), target.get());
        PatBlt(dc.get(), 0, 0, 700, 600, BLACKNESS);
        // The straight path copies the part directly. The other composes the whole picture at its
        // own size with no extras, then copies the same part from the surface.
        if (straight) {
            EXPECT_TRUE(
                CopyPictureStraight(dc.get(), dest, picture.info, picture.bits.data(), copy, from));
        } else {
            const SIZE size{picture.info.bmiHeader.biWidth,
                            std::abs(picture.info.bmiHeader.biHeight)};
            EXPECT_TRUE(
                ComposePicture(surface, screen, picture.info, picture.bits.data(), size, {}));
            BitBlt(dc.get(), dest.x, dest.y, copy.cx, copy.cy, surface.dc(), from.x, from.y,
                   SRCCOPY);
        }
    }
    return ReadBitmap(screen, target.get());
}

TEST_F(RendererTest, APlainPictureGoesStraightToTheSamePlace) {
    struct Case {
        POINT dest;
        SIZE copy;
        zvp::SourceOffset from;
    };
    // The last case copies only the picture's bottom-right pixel.
    const Case cases[] = {
        {{44, 46}, {640, 512}, {0, 0}},
        {{3, 7}, {500, 400}, {100, 60}},
        {{0, 0}, {640, 512}, {0, 0}},
        {{10, 20}, {1, 1}, {639, 511}},
    };
    for (const Case& c : cases) {
        const TestPicture picture = PatternedPicture(640, 512);
        const Pixels expected =
            DrawnOnScreenBitmap(screen_, surface_, picture, c.dest, c.copy, c.from, false);
        const Pixels pixels =
            DrawnOnScreenBitmap(screen_, surface_, picture, c.dest, c.copy, c.from, true);
        int differing = 0;
        for (size_t i = 0; i < pixels.argb.size(); ++i) {
            differing += (pixels.argb[i] & 0xFFFFFF) != (expected.argb[i] & 0xFFFFFF);
        }
        EXPECT_EQ(differing, 0) << "from " << c.from.x << "," << c.from.y;
    }
}

TEST_F(RendererTest, APartBeyondThePictureOrATopDownPictureIsNotCopiedStraight) {
    const TestPicture picture = PatternedPicture(640, 512);
    // Each part reaches one pixel past the 640 × 512 picture, starts left of it, or is empty, and
    // each one must be refused.
    const struct {
        SIZE copy;
        zvp::SourceOffset from;
    } cases[] = {{{640, 512}, {1, 0}},
                 {{640, 512}, {0, 1}},
                 {{641, 512}, {0, 0}},
                 {{100, 100}, {-1, 0}},
                 {{0, 512}, {0, 0}}};
    for (const auto& c : cases) {
        EXPECT_FALSE(CopyPictureStraight(screen_, POINT{0, 0}, picture.info, picture.bits.data(),
                                         c.copy, c.from))
            << c.copy.cx << "x" << c.copy.cy << " from " << c.from.x << "," << c.from.y;
    }
    TestPicture topDown = PatternedPicture(640, 512);
    // A negative height makes a top-down picture, which the straight copy refuses.
    topDown.info.bmiHeader.biHeight = -512;
    EXPECT_FALSE(CopyPictureStraight(screen_, POINT{0, 0}, topDown.info, topDown.bits.data(),
                                     SIZE{640, 512}, zvp::SourceOffset{}));
}

TEST_F(RendererTest, OnlyTheGraphOrATextIsPaintedOverThePicture) {
    static uint32_t histogram[256] = {};
    PictureExtras plain;
    // No graph, no overlay and no strokes, so nothing is painted over.
    EXPECT_FALSE(PaintsOverPicture(plain));
    PictureExtras liveWithoutTexts;
    liveWithoutTexts.overlay = true;
    liveWithoutTexts.overlayState = HalfLive();
    liveWithoutTexts.overlayState.liveRunning = true;
    // Live running with no other flag gives no text, so asking for the overlay alone does not
    // count.
    EXPECT_FALSE(PaintsOverPicture(liveWithoutTexts));
    PictureExtras saving = liveWithoutTexts;
    saving.overlayState.quickSaveBusy = true;
    EXPECT_TRUE(PaintsOverPicture(saving));
    PictureExtras graphWithoutCounts;
    graphWithoutCounts.graph = GraphKind::Plain;
    // A graph kind without counts has nothing to draw.
    EXPECT_FALSE(PaintsOverPicture(graphWithoutCounts));
    PictureExtras graph = graphWithoutCounts;
    graph.histogram = histogram;
    EXPECT_TRUE(PaintsOverPicture(graph));
}

TEST_F(RendererTest, ADrawingIsPaintedOverThePicture) {
    PictureExtras drawing;
    // One single-point stroke is enough.
    drawing.strokes.push_back({zvp::PenColour::kBlue, {{100, 100}}});
    EXPECT_TRUE(PaintsOverPicture(drawing));
}

// The pen's red, as the drawing is burned in.
constexpr Rgb kPenRed{230, 0, 0};

TEST_F(RendererTest, TheDrawingIsThreePixelsWideAtTheSizeThePictureIsShownAt) {
    // A dot in the middle of the document, drawn on whatever view.
    PictureExtras extras;
    // The pen point (32768, 32768) is the middle of the document at any view size.
    extras.strokes.push_back({zvp::PenColour::kRed, {{32768, 32768}}});
    const struct {
        SIZE picture;
        SIZE target;
    } cases[] = {{{640, 512}, {640, 512}},
                 {{1280, 1024}, {640, 512}},
                 {{1280, 1024}, {320, 256}},
                 {{1280, 1024}, {1280, 1024}}};
    for (const auto& c : cases) {
        const TestPicture picture(c.picture.cx, c.picture.cy, kGrey);
        const Pixels pixels = Compose(picture, c.target, extras);
        const int cx = c.target.cx / 2;
        const int cy = c.target.cy / 2;
        // Nine pixels, all in the 3 × 3 block around the target's centre, at every target size:
        // the dot is drawn at the size shown, not scaled with the picture.
        EXPECT_EQ(pixels.Count(kPenRed, RECT{0, 0, c.target.cx, c.target.cy}), 9) << c.target.cx;
        EXPECT_EQ(pixels.Count(kPenRed, RECT{cx - 1, cy - 1, cx + 2, cy + 2}), 9) << c.target.cx;
    }
    // The texts stay on top of the drawing.
    extras.overlay = true;
    extras.overlayState = HalfLive();
    extras.overlayState.quickSaveBusy = true;
    // A yellow line along row 30 crosses the quick-saving text's rows 25 to 45. The red still
    // counted shows that the text is painted after the drawing.
    extras.strokes.push_back(
        {zvp::PenColour::kYellow,
         {zvp::PenPointOfPixel(0, 30, 640, 512), zvp::PenPointOfPixel(639, 30, 640, 512)}});
    const Pixels pixels = Compose(TestPicture(640, 512, kGrey), {640, 512}, extras);
    EXPECT_GT(pixels.Count(kRed, RECT{5, 25, 200, 45}), 50);
}

TEST_F(RendererTest, ASurfaceIsLentToOneDrawAtATime) {
    const LentSurface first;
    const LentSurface second;
    // Two surfaces lent at the same time are different objects, so draws running together never
    // share one.
    EXPECT_NE(&*first, &*second);
}

// Records what the draws ask of the rest of the program.
class RecordingServices : public LiveServices {
public:
    // Every service these draws do not use answers with a no-op or a success.
    int ResetPipe(uint32_t) override { return 0; }
    bool OpenStream() override { return true; }
    void CloseStream(bool) override {}
    int ReadPipe(uint32_t, uint8_t*, uint32_t) override { return 0; }
    uint32_t SendCommand(uint32_t) override { return 0; }
    void ExchangeStatus() override {}
    // Counted, so a case can see whether a screen test ended the program.
    void DisableAllControls() override { ++disables; }
    void ReportStreamError() override {}
    void ReportControlError() override {}
    int ApplyToolkitFilter(uint8_t*, const zvp::PictureHeader&, uint8_t) override { return 1; }
    void DrawUsb2(const BITMAPINFO&, const BYTE*, int, int, bool) override {}
    void DrawUsb1(const BITMAPINFO&, const BYTE*, int, int, bool) override {}
    // ShowMessage records captions shown on the calling thread; PostWarning records those left for
    // the main window.
    void ShowMessage(const zvp::ui::CodedMessage& message) override {
        captions.push_back(std::wstring(message.caption));
    }
    void PostWarning(const zvp::ui::CodedMessage& message) override {
        posted.push_back(std::wstring(message.caption));
    }
    void ToggleRecording() override {}
    bool CaptureFullStill() override { return true; }
    void ShowLiveState(bool) override {}
    void ScreenSaverOff() override {}

    int disables = 0;
    std::vector<std::wstring> captions;  // shown on the calling thread
    std::vector<std::wstring> posted;    // left to the main window's thread
};

TEST_F(RendererTest, TheScreenTestSpeaksOncePerChange) {
    ViewerApp app;
    RecordingServices services;
    const uint32_t width = GetSystemMetrics(SM_CXSCREEN);
    const uint32_t height = GetSystemMetrics(SM_CYSCREEN);
    // The last size equals the current one, so the test sees no change and says nothing.
    app.lastScreenWidth = width;
    app.lastScreenHeight = height;
    EXPECT_TRUE(PassScreenTest(app, services));
    EXPECT_TRUE(services.captions.empty());
    EXPECT_TRUE(services.posted.empty());
    // As if the screen had been larger at the last test.
    app.lastScreenWidth = width + 100;
    const bool large = width >= 1280 && height >= 1024;
    EXPECT_TRUE(PassScreenTest(app, services));
    EXPECT_EQ(services.posted.size(), large ? 0u : 1u);
    EXPECT_EQ(app.lastScreenWidth, width);
    // The same size again brings no new message and no end of the program.
    EXPECT_TRUE(PassScreenTest(app, services));
    EXPECT_EQ(services.disables, 0);
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// The painting threads run the screen test, so the too-small screen's end of
// the program must reach the main window from a thread that does not own it.
TEST_F(RendererTest, ATooSmallScreenSeenByAPainterEndsTheProgramThroughTheMainWindow) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZvpScreenTestWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"screen test", WS_POPUP, 0, 0, 10,
                                  10, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    struct Case {
        zvp::ScreenSize screen;
        bool passes;
        const wchar_t* caption;  // shown by the painter; null: nothing
        const wchar_t* posted;   // left to the main window, the painter going on
        bool ends;
    };
    // Below 1024 wide or 720 high, the painter shows the error, disables the controls and the
    // program's end reaches the window. 1024 × 720 passes with a posted warning, and 1280 × 1024
    // passes silently.
    const Case cases[] = {
        {{1023, 768}, false, L"ERROR (AWN00002)", nullptr, true},
        {{1280, 719}, false, L"ERROR (AWN00002)", nullptr, true},
        {{1024, 720}, true, nullptr, L"WARNING (AWN00001)", false},
        {{1280, 1024}, true, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // Width × 10000 + height names the case, for example 10230768.
        SCOPED_TRACE(c.screen.width * 10000 + c.screen.height);
        ViewerApp app;
        app.mainWindow = window;
        app.lastScreenWidth = 1600;
        app.lastScreenHeight = 1200;
        RecordingServices services;
        // Starts at the wrong answer, so a painter that never stored a result fails the check.
        bool passed = !c.passes;
        // PassScreenTest runs on a thread that does not own the window, as the painting threads
        // do.
        std::thread painter([&] { passed = PassScreenTest(app, services, c.screen); });
        painter.join();
        EXPECT_EQ(c.passes, passed);
        EXPECT_EQ(c.ends ? 1 : 0, services.disables);
        EXPECT_EQ(c.caption ? std::vector<std::wstring>{c.caption} : std::vector<std::wstring>{},
                  services.captions);
        EXPECT_EQ(c.posted ? std::vector<std::wstring>{c.posted} : std::vector<std::wstring>{},
                  services.posted);
        MSG message{};
        bool ended = false;
        // Pumps the window's queue for up to 500 ms, looking for timer 2, the sign that the
        // program is ending.
        const DWORD until = GetTickCount() + 500;
        while (!ended && GetTickCount() < until) {
            // Only this thread, which created the window, can read its queue.
            while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
                ended = ended || (message.message == WM_TIMER && message.wParam == 2);
            }
            Sleep(10);
        }
        EXPECT_EQ(c.ends, ended);
    }
    DestroyWindow(window);
}

TEST_F(RendererTest, ALivePictureLandsAtItsPlaceInTheWindow) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZvpRendererTestWindow";
    // A black background, so any pixel the picture does not cover reads black.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassW(&windowClass);
    // Topmost and visible, so the window's pixels can be copied back from its DC.
    HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"renderer",
                                  WS_POPUP | WS_VISIBLE, 0, 0, 730, 652, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);

    ViewerApp app;
    RecordingServices services;
    app.mainWindow = window;
    app.viewMode = 2;
    app.areaWidth = 640;
    app.areaHeight = 512;
    app.highSpeed = 1;
    app.liveRunning = 1;
    app.quickSaveBusy = 1;
    app.lastScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    app.lastScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The Half view of a 640 × 512 area puts the corner at (44, 46), as in the placement table.
    ComputeLivePlacement(app);
    EXPECT_EQ(app.placement[kDestX], 44);
    EXPECT_EQ(app.placement[kDestY], 46);

    TestPicture picture(640, 512, kGrey);
    // Live running and quick saving are both set, so the picture reaches the window with the red
    // text over it.
    DrawPictureUsb2(app, services, picture.info, picture.bits.data(), 640, 512, true);
    HDC windowDc = GetDC(window);
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP copy = CreateCompatibleBitmap(windowDc, 730, 652);
    HGDIOBJ old = SelectObject(memory, copy);
    // Copies the window's pixels into a bitmap, which is deselected before ReadBitmap because
    // GetDIBits requires that.
    BitBlt(memory, 0, 0, 730, 652, windowDc, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    const Pixels pixels = ReadBitmap(memory, copy);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(window, windowDc);
    DestroyWindow(window);

    // Column 43 and row 45 lie just outside the picture, and column 684 is one past its 640
    // columns.
    EXPECT_EQ(pixels.At(43, 300), kBlack);
    EXPECT_EQ(pixels.At(44, 300), kGrey);
    EXPECT_EQ(pixels.At(44 + 639, 46 + 511), kGrey);
    EXPECT_EQ(pixels.At(44 + 640, 300), kBlack);
    EXPECT_EQ(pixels.At(300, 45), kBlack);
    // "Quick Saving...!" at (5, 25) of the picture.
    EXPECT_GT(pixels.Count(kRed, RECT{44 + 5, 46 + 25, 44 + 200, 46 + 45}), 50);
}

// A still has nothing else painted over it and would go to the window
// straight from its memory: the drawing must reach the window all the same.
TEST_F(RendererTest, AStillShowsTheDrawingAtItsPlaceInTheWindow) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZvpRendererDrawingWindow";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"renderer",
                                  WS_POPUP | WS_VISIBLE, 0, 0, 730, 652, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);

    ViewerApp app;
    RecordingServices services;
    app.mainWindow = window;
    app.viewMode = 2;
    app.areaWidth = 640;
    app.areaHeight = 512;
    app.highSpeed = 1;
    app.stillShown = 1;
    app.lastScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    app.lastScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    ComputeLivePlacement(app);
    // A red stroke along picture row 200, from column 100 to column 300.
    app.penDrawing.BeginStroke(zvp::PenColour::kRed, zvp::PenPointOfPixel(100, 200, 640, 512));
    app.penDrawing.ExtendStroke(zvp::PenPointOfPixel(300, 200, 640, 512));

    TestPicture picture(640, 512, kGrey);
    const std::vector<BYTE> before = picture.bits;
    // Live is not running and there are no texts, so only the drawing is painted over the still.
    DrawPictureUsb2(app, services, picture.info, picture.bits.data(), 640, 512, false);
    HDC windowDc = GetDC(window);
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP copy = CreateCompatibleBitmap(windowDc, 730, 652);
    HGDIOBJ old = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, 730, 652, windowDc, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    const Pixels pixels = ReadBitmap(memory, copy);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(window, windowDc);
    DestroyWindow(window);

    // Rows 199 to 201 from column 99 to 301 of the picture, at (44, 46).
    EXPECT_EQ(pixels.Count(kPenRed, RECT{44 + 99, 46 + 199, 44 + 302, 46 + 202}), 203 * 3);
    // Every pen-red pixel in the window lies in that block. The 3-pixel pen widens the 201-column
    // stroke by one column at each end, giving 203 columns, and covers rows 199 to 201: 203 × 3 =
    // 609.
    EXPECT_EQ(pixels.Count(kPenRed, RECT{0, 0, 730, 652}), 203 * 3);
    EXPECT_EQ(pixels.At(44 + 200, 46 + 210), kGrey);
    // The still's own pixels are unchanged, so the drawing went onto a copy.
    EXPECT_EQ(picture.bits, before);  // the still itself is not drawn on
}

}  // namespace
