// The frames of the program's skinned windows, as the user sees them: each
// view gives the picture and the skin exactly the client area of its layout
// (a frame left over from the dialog template eats into the skin and, in the
// Screen view, shows along the edges of the screen), and every other skinned
// window's skin covers its client area exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

// The client area of a window in screen coordinates.
RECT ClientOnScreen(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    ::MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

bool SameRect(const RECT& a, const RECT& b) {
    return ::EqualRect(&a, &b) != FALSE;
}

std::string Describe(const RECT& r) {
    std::ostringstream text;
    text << "(" << r.left << ", " << r.top << ") " << r.right - r.left << " x " << r.bottom - r.top;
    return text.str();
}

// A window of `style` whose outer rectangle is `window` keeps this client area
// when it carries nothing but the frame its style asks for.
RECT ClientInsideFrame(const RECT& window, DWORD style) {
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    return {window.left - frame.left, window.top - frame.top, window.right - frame.right,
            window.bottom - frame.bottom};
}

// The virtual camera's desk, RGB (92, 70, 52), give or take the rounding of
// its trip through the camera's colour format.
bool IsDesk(const std::optional<Rgb>& colour) {
    constexpr int kTolerance = 6;
    return colour && std::abs(colour->red - 92) <= kTolerance &&
           std::abs(colour->green - 70) <= kTolerance && std::abs(colour->blue - 52) <= kTolerance;
}

class WindowFrames : public ViewerScenario {
protected:
    // Waits until the main window's client area is `expected`; on a time-out
    // the test fails with what it was instead.
    void ExpectMainClient(const char* view, const std::function<RECT()>& expected) {
        const bool reached = WaitFor([&] { return SameRect(ClientOnScreen(main_), expected()); });
        EXPECT_TRUE(reached) << view << ": client " << Describe(ClientOnScreen(main_))
                             << ", expected " << Describe(expected()) << ", window "
                             << Describe(ScreenRect(main_));
    }

    // Waits for live pictures in `picture` (client coordinates of the main
    // window) before the view's screenshot, so that it shows the view itself.
    void ScreenshotOfLiveView(const wchar_t* name, RECT picture) {
        EXPECT_TRUE(ScreenWatch(ScreenRectOfClientArea(main_, picture)).WaitForChange())
            << "no live picture in the view";
        WaitUntilIdle(main_);
        Screenshot(name);
    }
};

// On this 1280 × 1024 screen the skinned window sits at (152, 133), 730 × 652,
// with a one-pixel border: the skin gets 728 × 650 from (153, 134).
constexpr RECT kHalfClient{153, 134, 153 + 728, 134 + 650};

TEST_F(WindowFrames, EveryViewGetsTheClientAreaOfItsLayout) {
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    ExpectMainClient("Half", [] { return kHalfClient; });
    const RECT skin = ScreenRect(MainControl(IDC_MAIN_SKIN));
    EXPECT_TRUE(SameRect(skin, kHalfClient)) << "skin " << Describe(skin);
    ScreenshotOfLiveView(L"half", {45, 46, 45 + 640, 46 + 512});

    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUAR), true));
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_QUAR)));
    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_HALF), true));
    ExpectMainClient("Quarter", [] { return kHalfClient; });
    ScreenshotOfLiveView(L"quarter", {205, 174, 205 + 320, 174 + 256});

    // Full: a captioned, sizeable window; its client is what is left inside
    // the caption and the thick frame, nothing less.
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_FULL)));
    ASSERT_TRUE(WaitForShown(MainControl(IDC_MAIN_EXIT), false));
    ExpectMainClient(
        "Full", [&] { return ClientInsideFrame(ScreenRect(main_), WS_CAPTION | WS_THICKFRAME); });
    const RECT full = ScreenRect(main_);
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.right - full.left, 1280) << "as wide as the screen";
    ScreenshotOfLiveView(L"full", {0, 0, 1280, 1024});

    // Screen: no frame at all; the client starts at the screen's corner and
    // runs past its right and bottom edges.
    ASSERT_TRUE(PressKeys(main_, {VK_MENU, VK_RETURN}));
    ExpectMainClient("Screen", [] { return RECT{0, 0, 1280 + 8, 1024 + 8}; });
    ScreenshotOfLiveView(L"screen", {0, 0, 1280, 1024});
    // The picture reaches the screen's corner: its top-left pixels are the
    // brown desk the camera's document lies on, not a frame.
    std::optional<Picture> corner;
    const bool deskInCorner = WaitFor([&] {
        corner = CaptureScreenArea({0, 0, 8, 8});
        if (!corner) {
            return false;
        }
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (!IsDesk(corner->At(x, y))) {
                    return false;
                }
            }
        }
        return true;
    });
    EXPECT_TRUE(deskInCorner) << "pixel (0, 0) is " << testing::PrintToString(corner->At(0, 0))
                              << ", pixel (7, 7) " << testing::PrintToString(corner->At(7, 7));

    ASSERT_TRUE(PressKeys(main_, {VK_ESCAPE}));
    ASSERT_TRUE(WaitForShown(MainControl(IDC_MAIN_EXIT), true));
    ExpectMainClient("Half again", [] { return kHalfClient; });
    EndThroughExit();
}

// Every other skinned window: shown the way a user opens it, its client area
// has the size its layout gives, and the skin covers it from its top-left
// corner.
TEST_F(WindowFrames, EverySkinCoversItsWindowsClientArea) {
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    const HWND panel = WaitForControlPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitForEnabled(Control(panel, IDC_CP_DIP), true, kStartTimeout));

    struct Case {
        const wchar_t* name;
        int skinId;  // a control only this window has: its full-size skin
        int clientWidth;
        int clientHeight;
        std::function<bool()> show;
    };
    const Case cases[] = {
        {L"control-panel", IDC_CP_SKIN, 243, 650, [] { return true; }},
        {L"dip", IDC_DIP_SKIN, 398, 104, [&] { return Click(Control(panel, IDC_CP_DIP)); }},
        {L"about", IDC_ABOUT_SKIN, 350, 126, [&] { return Click(MainControl(IDC_MAIN_ABOUT)); }},
        {L"options", IDC_OPT_SKIN_KOREAN, 410, 366,
         [&] { return Click(MainControl(IDC_MAIN_OPTIONS)); }},
        {L"mini-panel", IDC_MINI_SKIN, 106, 104, [&] { return Click(MainControl(IDC_MAIN_FULL)); }},
        // Back in the Half view, the recording dialog takes the panel's place.
        {L"recording", IDC_REC_SKIN_KOREAN, 243, 650,
         [&] {
             return PressKeys(main_, {VK_ESCAPE}) &&
                    WaitForEnabled(MainControl(IDC_MAIN_AVI), true) &&
                    Click(MainControl(IDC_MAIN_AVI));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        // The DIP dialog's skin shares its number with the control panel's
        // DIP button: find it among the windows that are not the panel.
        HWND window = nullptr;
        ASSERT_TRUE(c.show());
        ASSERT_TRUE(WaitFor([&] {
            for (HWND candidate : TopLevelWindows(viewer_.ProcessId())) {
                if (candidate != panel || c.skinId == IDC_CP_SKIN) {
                    if (::GetDlgItem(candidate, c.skinId) != nullptr && IsShown(candidate)) {
                        window = candidate;
                        return true;
                    }
                }
            }
            return false;
        })) << DescribeWindows(viewer_.ProcessId());
        const RECT client = ClientOnScreen(window);
        EXPECT_EQ(client.right - client.left, c.clientWidth) << Describe(client);
        EXPECT_EQ(client.bottom - client.top, c.clientHeight) << Describe(client);
        // A skin may overhang the client area (the DIP dialog's is a row
        // taller than its window leaves), never fall short of it.
        const RECT skin = ScreenRect(Control(window, c.skinId));
        RECT covered{};
        ::IntersectRect(&covered, &skin, &client);
        EXPECT_TRUE(SameRect(covered, client) && skin.left == client.left && skin.top == client.top)
            << "skin " << Describe(skin) << ", client " << Describe(client);
        WaitUntilIdle(window);
        Screenshot(c.name);
    }
    EndThroughExit();
}

TEST_F(WindowFrames, TheSplashIsItsPictureAlone) {
    StartViewer({.virtualCamera = L"usb2,ready=3000"});
    const HWND splash = WaitForWindowOf(viewer_.ProcessId(), {.controlId = IDC_SPLASH_PICTURE});
    ASSERT_NE(splash, nullptr);
    const RECT client = ClientOnScreen(splash);
    EXPECT_TRUE(SameRect(client, ScreenRect(splash))) << "no frame: " << Describe(client);
    EXPECT_EQ(client.right - client.left, 550);
    EXPECT_EQ(client.bottom - client.top, 250);
    Screenshot(L"splash");
    WaitForMainWindow();
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
