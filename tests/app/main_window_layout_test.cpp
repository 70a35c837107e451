// Where the running program puts the controls of its main window: every
// button and background read back from the window, in client coordinates,
// after start-up and after view changes, against the layout's own figures.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "app/view_modes.h"
#include "tests/app/in_process_viewer.h"

namespace {

using in_process::ClickOn;
using in_process::RunMainWindow;

struct Box {
    int x, y, w, h;
    bool operator==(const Box&) const = default;
};

void PrintTo(const Box& box, std::ostream* out) {
    *out << "(" << box.x << ", " << box.y << ", " << box.w << " x " << box.h << ")";
}

struct ControlBox {
    int id;
    Box box;
};

// The skinned (Half and Quarter) layout of the main window.
const ControlBox kSkinnedLayout[] = {
    {IDC_MAIN_SKIN, {0, 0, 728, 650}},     {IDC_MAIN_QUAR, {80, 589, 60, 44}},
    {IDC_MAIN_HALF, {146, 589, 60, 44}},   {IDC_MAIN_FULL, {212, 589, 60, 44}},
    {IDC_MAIN_SCREEN, {278, 589, 60, 44}}, {IDC_MAIN_QUICK, {394, 589, 60, 44}},
    {IDC_MAIN_AVI, {460, 589, 60, 44}},    {IDC_MAIN_CTRL, {526, 589, 60, 44}},
    {IDC_MAIN_EXIT, {592, 589, 60, 44}},   {IDC_MAIN_ABOUT, {1, 1, 14, 19}},
    {IDC_MAIN_OPTIONS, {638, 3, 45, 15}},  {IDC_MAIN_MINIMIZE, {696, 1, 15, 19}},
    {IDC_MAIN_CLOSE, {712, 1, 15, 19}},
};

// The control's rectangle in the main window's client coordinates.
Box ClientBox(HWND main, int id) {
    RECT rect{};
    ::GetWindowRect(::GetDlgItem(main, id), &rect);
    ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

Box ScreenBox(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

bool Shown(HWND main, int id) {
    return (::GetWindowLongW(::GetDlgItem(main, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

// The background of the Full and Screen views covers the screen and its
// edges whatever the view.
Box BackgroundBox() {
    return {0, 0, ::GetSystemMetrics(SM_CXSCREEN) + 16, ::GetSystemMetrics(SM_CYSCREEN) + 12};
}

// The skinned layout as the window shows it: every control at its place,
// the skin shown and the picture background hidden.
void ExpectSkinnedLayout(HWND main, const char* when) {
    SCOPED_TRACE(when);
    for (const ControlBox& control : kSkinnedLayout) {
        EXPECT_EQ(ClientBox(main, control.id), control.box) << control.id;
        EXPECT_TRUE(Shown(main, control.id)) << control.id;
    }
    EXPECT_EQ(ClientBox(main, IDC_MAIN_BACKGROUND), BackgroundBox());
    EXPECT_FALSE(Shown(main, IDC_MAIN_BACKGROUND));
    const int sw = ::GetSystemMetrics(SM_CXSCREEN);
    const int sh = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(ScreenBox(main), (Box{(sw - 975) / 2, (sh - 758) / 2, 730, 652}));
}

TEST(MainWindowLayout, StartUpPlacesEveryControlOfTheHalfView) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    ASSERT_TRUE(RunMainWindow([](HWND main) { ExpectSkinnedLayout(main, "after start-up"); }));
}

TEST(MainWindowLayout, QuarterKeepsTheSkinnedLayoutAndHalfComesBackFromFull) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    ASSERT_TRUE(RunMainWindow([](HWND main) {
        ClickOn(main, IDC_MAIN_QUAR);
        EXPECT_EQ(TheApp().viewMode, kViewQuarter);
        ExpectSkinnedLayout(main, "in the Quarter view");

        ClickOn(main, IDC_MAIN_FULL);
        ASSERT_EQ(TheApp().viewMode, kViewFull);
        // The picture's background fills the window; the buttons are gone.
        EXPECT_EQ(ClientBox(main, IDC_MAIN_BACKGROUND), BackgroundBox());
        EXPECT_TRUE(Shown(main, IDC_MAIN_BACKGROUND));
        for (const ControlBox& control : kSkinnedLayout) {
            EXPECT_FALSE(Shown(main, control.id)) << control.id;
        }
        // On a screen no wider than the picture the window starts at its left edge.
        const int sw = ::GetSystemMetrics(SM_CXSCREEN);
        if (sw <= 1280) {
            EXPECT_EQ(ScreenBox(main).x, 0);
            EXPECT_EQ(ScreenBox(main).w, sw);
        }

        // The view buttons are hidden in Full; the control panel's Half is not.
        ClickOn(TheApp().controlPanelWindow, IDC_CP_HALF);
        ASSERT_EQ(TheApp().viewMode, kViewHalf);
        ExpectSkinnedLayout(main, "back in the Half view");
    }));
}

TEST(MainWindowLayout, ScreenViewCoversTheScreenWithTheBackground) {
    ASSERT_NE(in_process::UseVirtualCamera("usb2"), nullptr);
    ASSERT_TRUE(RunMainWindow([](HWND main) {
        ClickOn(main, IDC_MAIN_SCREEN);
        ASSERT_EQ(TheApp().viewMode, kViewScreen);
        const int sw = ::GetSystemMetrics(SM_CXSCREEN);
        const int sh = ::GetSystemMetrics(SM_CYSCREEN);
        EXPECT_EQ(ScreenBox(main), (Box{0, 0, sw + 8, sh + 8}));
        EXPECT_EQ(ClientBox(main, IDC_MAIN_BACKGROUND), BackgroundBox());
        EXPECT_TRUE(Shown(main, IDC_MAIN_BACKGROUND));
        EXPECT_FALSE(Shown(main, IDC_MAIN_SKIN));
        for (const ControlBox& control : kSkinnedLayout) {
            EXPECT_FALSE(Shown(main, control.id)) << control.id;
        }
    }));
}

}  // namespace
