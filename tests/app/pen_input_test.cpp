// Drawing with the pen in the running program, with the real mouse: a drag
// on the picture draws a stroke in document coordinates in every view, shows
// it on screen live and on a still, and leaves the still itself untouched; a
// press with the pen off or beside the picture draws nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/picture_actions.h"
#include "app/view_modes.h"
#include "imaging/pen_raster.h"
#include "tests/app/in_process_viewer.h"
#include "tools/harness/input.h"
#include "tools/harness/mouse_drag.h"
#include "tools/harness/screenshot.h"

namespace {

using in_process::ClickOn;
using in_process::RunMainWindow;
using zvp::harness::DragWithMouse;
using zvp::harness::Rgb;
using zvp::harness::ScreenColourAt;
using zvp::harness::StraightPath;

// The pen's red as the renderer burns it in.
constexpr Rgb kPenRed{230, 0, 0};

POINT OnScreen(HWND main, POINT client) {
    ::ClientToScreen(main, &client);
    return client;
}

// The picture pixel `pixel` of a view whose picture of `size` lies at
// `corner` of the main window's client area.
POINT ClientPointOf(POINT corner, POINT pixel) {
    return {corner.x + pixel.x, corner.y + pixel.y};
}

bool ShowsPenRed(POINT screen) {
    return in_process::WaitUntil([&] { return ScreenColourAt(screen) == kPenRed; });
}

bool StillHasPenRed() {
    const ViewerApp& app = TheApp();
    const uint32_t width = app.stillInfo.bmiHeader.biWidth;
    const uint32_t height = app.stillInfo.bmiHeader.biHeight;
    const zvp::PenCanvas still =
        zvp::PictureCanvas(app.stillBits, width, height);  // read only, never written
    for (uint32_t row = 0; row < height; ++row) {
        const uint8_t* line = still.bits + row * still.stride;
        for (uint32_t x = 0; x < width; ++x) {
            if (line[x * 3] == 0 && line[x * 3 + 1] == 0 && line[x * 3 + 2] == 230) {
                return true;
            }
        }
    }
    return false;
}

std::string Describe(const std::vector<zvp::PenStroke>& strokes) {
    std::ostringstream text;
    text << strokes.size() << " strokes:";
    for (const zvp::PenStroke& stroke : strokes) {
        text << " [";
        for (const zvp::PenPoint& point : stroke.points) {
            text << " " << point.x << "," << point.y;
        }
        text << " ]";
    }
    return text.str();
}

TEST(PenInput, ADragOnTheLivePictureDrawsAStrokeAlongItsPath) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    ASSERT_TRUE(RunMainWindow([](HWND main) {
        ViewerApp& app = TheApp();
        app.penOn = 1;
        const POINT corner{44, 46};  // the Half picture
        const POINT from = ClientPointOf(corner, {100, 200});
        const POINT to = ClientPointOf(corner, {400, 260});
        ASSERT_TRUE(DragWithMouse(StraightPath(OnScreen(main, from), OnScreen(main, to))));
        ASSERT_TRUE(in_process::WaitUntil([&] {
            const std::vector<zvp::PenStroke> strokes = app.penDrawing.Snapshot();
            return strokes.size() == 1 &&
                   strokes[0].points.back() == zvp::PenPointOfPixel(400, 260, 640, 512);
        }));
        const std::vector<zvp::PenStroke> strokes = app.penDrawing.Snapshot();
        EXPECT_EQ(strokes[0].colour, zvp::PenColour::kRed);
        EXPECT_EQ(strokes[0].points.front(), zvp::PenPointOfPixel(100, 200, 640, 512));

        // The live pictures show it, at its start, middle and end.
        for (const POINT pixel : {POINT{100, 200}, POINT{250, 230}, POINT{400, 260}}) {
            EXPECT_TRUE(ShowsPenRed(OnScreen(main, ClientPointOf(corner, pixel))))
                << pixel.x << "," << pixel.y;
        }
        // A second drag is a second stroke, in the colour chosen now.
        app.penColour = static_cast<uint8_t>(zvp::PenColour::kBlue);
        ASSERT_TRUE(DragWithMouse(StraightPath(OnScreen(main, ClientPointOf(corner, {50, 50})),
                                               OnScreen(main, ClientPointOf(corner, {60, 90})))));
        ASSERT_TRUE(in_process::WaitUntil([&] { return app.penDrawing.Snapshot().size() == 2; }));
        EXPECT_EQ(app.penDrawing.Snapshot()[1].colour, zvp::PenColour::kBlue);
    }));
}

TEST(PenInput, WithThePenOffOrBesideThePictureNothingIsDrawn) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    ASSERT_TRUE(RunMainWindow([](HWND main) {
        ViewerApp& app = TheApp();
        const POINT corner{44, 46};
        // Off: the drag is the main window's as before.
        ASSERT_TRUE(DragWithMouse(StraightPath(OnScreen(main, ClientPointOf(corner, {100, 100})),
                                               OnScreen(main, ClientPointOf(corner, {300, 100})))));
        // On, but pressed beside the picture, running onto it.
        app.penOn = 1;
        ASSERT_TRUE(DragWithMouse(StraightPath(OnScreen(main, {20, 300}),
                                               OnScreen(main, ClientPointOf(corner, {200, 300})))));
        // Let the program take every message of both drags.
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored);
        EXPECT_TRUE(app.penDrawing.Empty());
    }));
}

TEST(PenInput, OnAStillTheStrokeShowsAtOnceAndTheStillKeepsNone) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    ASSERT_TRUE(RunMainWindow([](HWND main) {
        ViewerApp& app = TheApp();
        ClickOn(app.controlPanelWindow, IDC_CP_CAPTURE);
        ASSERT_TRUE(app.stillShown != 0 && app.liveRunning == 0);
        app.penOn = 1;
        const POINT corner{44, 46};
        ASSERT_TRUE(DragWithMouse(StraightPath(OnScreen(main, ClientPointOf(corner, {320, 100})),
                                               OnScreen(main, ClientPointOf(corner, {320, 400})))));
        const POINT middle = OnScreen(main, ClientPointOf(corner, {320, 250}));
        EXPECT_TRUE(ShowsPenRed(middle));
        EXPECT_FALSE(StillHasPenRed());

        // Turning the pen off keeps the drawing; clearing it takes it away.
        TogglePen(app);
        EXPECT_EQ(app.penOn, 0u);
        EXPECT_FALSE(app.penDrawing.Empty());
        ClearDrawing(app, TheProcessObjects().live);
        EXPECT_TRUE(in_process::WaitUntil([&] { return ScreenColourAt(middle) != kPenRed; }));
    }));
}

// The hot spot of the cursor the system shows now, whichever thread set it:
// the pen's is its tip at the bottom left, the arrow's its top left.
std::optional<POINT> ShownCursorHotSpot() {
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    ICONINFO icon{};
    if (!::GetCursorInfo(&info) || info.hCursor == nullptr || !::GetIconInfo(info.hCursor, &icon)) {
        return std::nullopt;
    }
    ::DeleteObject(icon.hbmMask);
    ::DeleteObject(icon.hbmColor);
    return POINT{static_cast<LONG>(icon.xHotspot), static_cast<LONG>(icon.yHotspot)};
}

bool ShowsPenCursor() {
    const std::optional<POINT> spot = ShownCursorHotSpot();
    return spot && spot->x == 0 && spot->y == 31;
}

TEST(PenInput, TheCursorIsAPenOverThePictureWhileThePenIsOn) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    ASSERT_TRUE(RunMainWindow([](HWND main) {
        const POINT onPicture = OnScreen(main, {44 + 320, 46 + 256});
        const POINT besideIt = OnScreen(main, {20, 300});
        ASSERT_TRUE(zvp::harness::MoveMouseTo(onPicture));
        EXPECT_FALSE(in_process::WaitUntil(ShowsPenCursor, 500));

        // Ctrl+D changes it where it is, before the mouse moves.
        ASSERT_TRUE(zvp::harness::PressKeys(main, {VK_CONTROL, 'D'}));
        ASSERT_TRUE(in_process::WaitUntil([] { return TheApp().penOn != 0; }));
        EXPECT_TRUE(in_process::WaitUntil(ShowsPenCursor));
        ASSERT_TRUE(zvp::harness::MoveMouseTo(besideIt));
        EXPECT_TRUE(in_process::WaitUntil([] { return !ShowsPenCursor(); }));
        ASSERT_TRUE(zvp::harness::MoveMouseTo(onPicture));
        EXPECT_TRUE(in_process::WaitUntil(ShowsPenCursor));

        ASSERT_TRUE(zvp::harness::PressKeys(main, {VK_CONTROL, 'D'}));
        ASSERT_TRUE(in_process::WaitUntil([] { return TheApp().penOn == 0; }));
        EXPECT_TRUE(in_process::WaitUntil([] { return !ShowsPenCursor(); }));
    }));
}

// Each view shows the picture elsewhere and at another size: the same spot of
// the document is drawn on in each. The screenshots show the drawing there.
TEST(PenInput, EveryViewDrawsOnTheDocumentUnderThePointer) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    ASSERT_TRUE(RunMainWindow([](HWND main) {
        ViewerApp& app = TheApp();
        app.penOn = 1;
        const struct {
            int button;
            uint8_t view;
            const wchar_t* name;
        } views[] = {{IDC_MAIN_QUAR, kViewQuarter, L"quarter"},
                     {IDC_MAIN_FULL, kViewFull, L"full"},
                     {IDC_MAIN_SCREEN, kViewScreen, L"screen"}};
        for (const auto& v : views) {
            ClickOn(main, v.button);
            ASSERT_EQ(app.viewMode, v.view);
            ASSERT_TRUE(in_process::WaitUntil([&] { return app.liveRunning != 0; }));
            app.penDrawing.Clear();
            // From a quarter to the middle of the document, as the view shows
            // it: the picture's corner and size in this view.
            const POINT corner{app.placement[kDestX] - app.placement[kSrcX],
                               app.placement[kDestY] - app.placement[kSrcY]};
            const LONG width = v.view == kViewQuarter ? 320 : 1280;
            const LONG height = v.view == kViewQuarter ? 256 : 1024;
            const POINT from = ClientPointOf(corner, {width / 4, height / 4});
            const POINT to = ClientPointOf(corner, {width / 2, height / 2});
            ASSERT_TRUE(DragWithMouse(StraightPath(OnScreen(main, from), OnScreen(main, to))))
                << v.view;
            ASSERT_TRUE(in_process::WaitUntil([&] {
                const std::vector<zvp::PenStroke> strokes = app.penDrawing.Snapshot();
                return strokes.size() == 1 &&
                       strokes[0].points.back() ==
                           zvp::PenPointOfPixel(width / 2, height / 2, width, height);
            })) << int{v.view}
                << ": " << Describe(app.penDrawing.Snapshot());
            EXPECT_EQ(app.penDrawing.Snapshot()[0].points.front(),
                      zvp::PenPointOfPixel(width / 4, height / 4, width, height))
                << v.view;
            const POINT middle = ClientPointOf(corner, {width * 3 / 8, height * 3 / 8});
            EXPECT_TRUE(ShowsPenRed(OnScreen(main, middle))) << v.view;
            zvp::harness::SaveDesktopScreenshot(std::wstring(L"pen-") + v.name + L".bmp");
        }
    }));
}

}  // namespace
