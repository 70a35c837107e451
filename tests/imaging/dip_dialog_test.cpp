// The filter dialog in-process on its template, with stand-ins for the three
// windows that open it, driven by the messages a user's clicks, presses and
// slider moves produce.
#include "imaging/dip_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "resources/resource_ids.h"
#include "ui/dialog.h"
#include "tests/support/message_pump.h"
#include "tests/support/dialog_driver.h"

namespace {

// A dialog with no behaviour of its own, used only to create the three opener windows from their
// templates so each has a DIP button to enable or disable.
class PlainDialog : public zvp::ui::Dialog {};

HINSTANCE Module() {
    return ::GetModuleHandleW(nullptr);
}

class DipDialogTest : public ::testing::Test {
protected:
    // Trackbars come from the bar classes, which must be registered before the template creates
    // the sliders. highSpeed is 1 because at 0 closing never re-enables the openers (see the last
    // opener test). The openers are created first so app already holds their handles when the
    // dialog is created.
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
        app.highSpeed = 1;
        app.controlPanelWindow = control.CreateModeless(Module(), IDD_CONTROL_PANEL, nullptr);
        app.miniPanelWindow = mini.CreateModeless(Module(), IDD_MINI_PANEL, nullptr);
        app.recordWindow = recording.CreateModeless(Module(), IDD_RECORDING, nullptr);
        window = dialog.Create(Module(), nullptr);
        ASSERT_NE(window, nullptr);
    }
    // If SetUp stopped early, some handles are null and DestroyWindow just fails on them.
    void TearDown() override {
        for (HWND w : {window, app.controlPanelWindow, app.miniPanelWindow, app.recordWindow}) {
            ::DestroyWindow(w);
        }
    }

    void Click(int id) { test_support::SendClick(window, id); }
    void PressDraw(int id, UINT state) {
        test_support::SendDrawItem(window, id, ODA_SELECT, state);
    }
    // A user's click on a mode button: pressed, let go, clicked.
    void Choose(int id) { test_support::SendPressAndClick(window, id); }
    // The position is set first and then reported as a thumb drag. The threshold case below shows
    // the dialog keeps the slider's clamped position (251), not the 255 carried in wParam.
    void MoveSlider(int id, int position) {
        HWND slider = ::GetDlgItem(window, id);
        ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
        ::SendMessageW(window, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                       reinterpret_cast<LPARAM>(slider));
    }
    void PressAt(int x, int y) {
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    // Reads the box as signed so the rotation box's -180 parses. A box that holds no number fails
    // the test instead of returning 0 unnoticed.
    int Box(int id) {
        BOOL ok = FALSE;
        const int value = static_cast<int>(::GetDlgItemInt(window, id, &ok, TRUE));
        EXPECT_TRUE(ok) << id;
        return value;
    }
    bool Checked() { return ::IsDlgButtonChecked(window, IDC_DIP_HISTOGRAM) == BST_CHECKED; }
    bool Enabled(HWND w, int id) { return ::IsWindowEnabled(::GetDlgItem(w, id)) != FALSE; }
    bool Shown(int id) {
        return (::GetWindowLongW(::GetDlgItem(window, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    int SliderPosition(int id) {
        return static_cast<int>(::SendDlgItemMessageW(window, id, TBM_GETPOS, 0, 0));
    }
    // The three opener buttons must always agree, so the state of one stands for all.
    bool OpenersEnabled() {
        const bool cp = Enabled(app.controlPanelWindow, IDC_CP_DIP);
        EXPECT_EQ(cp, Enabled(app.miniPanelWindow, IDC_MINI_DIP));
        EXPECT_EQ(cp, Enabled(app.recordWindow, IDC_REC_DIP));
        return cp;
    }

    ViewerApp app;
    PlainDialog control;
    PlainDialog mini;
    PlainDialog recording;
    DipDialog dialog{app};
    HWND window = nullptr;
};

// The dialog sits where the bottom of a 975×758 window centred on screen would be. On a 1920×1080
// screen that gives left (1920-975)/2=472 and top (1080-758)/2+652=813, with a size of 400×106.
// The rotation slider starts at 180, which the box shows as 0 degrees.
TEST_F(DipDialogTest, CreationPlacesItBelowTheMainWindowWithSlidersHidden) {
    RECT r{};
    ::GetWindowRect(window, &r);
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(r.left, (sw - 975) / 2);
    EXPECT_EQ(r.top, (sh - 758) / 2 + 652);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 106);
    EXPECT_EQ(app.dipWindow, window);
    for (int id : {IDC_DIP_THRESHOLD, IDC_DIP_ROTATION, IDC_DIP_SHARPNESS_LEVEL}) {
        EXPECT_FALSE(Shown(id)) << id;
    }
    EXPECT_EQ(SliderPosition(IDC_DIP_THRESHOLD), 128);
    EXPECT_EQ(SliderPosition(IDC_DIP_ROTATION), 180);
    EXPECT_EQ(SliderPosition(IDC_DIP_SHARPNESS_LEVEL), 8);
    EXPECT_EQ(Box(IDC_DIP_THRESHOLD_VALUE), 128);
    EXPECT_EQ(Box(IDC_DIP_ROTATION_VALUE), 0);
    EXPECT_EQ(Box(IDC_DIP_SHARPNESS_VALUE), 8);
    EXPECT_TRUE(dialog.LabelClickable());
    EXPECT_FALSE(Enabled(window, IDC_DIP_STRETCHING));
}

// Checking the box sets bit 16 on colour mode 128, giving 144.
TEST_F(DipDialogTest, NormalKeepsTheHistogramBitOthersDropIt) {
    // A click on the automatic check box checks it, then tells the dialog.
    ::CheckDlgButton(window, IDC_DIP_HISTOGRAM, BST_CHECKED);
    Click(IDC_DIP_HISTOGRAM);
    EXPECT_EQ(app.dipMode, 144);
    Choose(IDC_DIP_NORMAL);
    EXPECT_EQ(app.dipMode, 144);
    Choose(IDC_DIP_BW);
    EXPECT_EQ(app.dipMode, 80);
    // Negative drops the bit (32), unchecks the box, disables it and makes its label ignore
    // presses. Choosing Normal afterwards restores plain 128 and enables the box again.
    Choose(IDC_DIP_NEGATIVE);
    EXPECT_EQ(app.dipMode, 32);
    EXPECT_FALSE(Checked());
    EXPECT_FALSE(Enabled(window, IDC_DIP_HISTOGRAM));
    EXPECT_FALSE(dialog.LabelClickable());
    Choose(IDC_DIP_NORMAL);
    EXPECT_EQ(app.dipMode, 128);
    EXPECT_TRUE(Enabled(window, IDC_DIP_HISTOGRAM));
}

// Each mode shows only its own slider and enables and focuses it. The chosen button latches while
// every other mode button unlatches but stays enabled. Edge, Emboss and BW bring no slider, marked
// by 0.
TEST_F(DipDialogTest, ModeButtonsSetTheModeAndShowTheirSlider) {
    struct Case {
        int id;
        uint8_t mode;
        int slider;
    };
    const Case cases[] = {
        {IDC_DIP_BINARIZATION, 96, IDC_DIP_THRESHOLD},
        {IDC_DIP_EDGE, 1, 0},
        {IDC_DIP_EMBOSS, 2, 0},
        {IDC_DIP_ROTATE, 3, IDC_DIP_ROTATION},
        {IDC_DIP_SHARPNESS, 4, IDC_DIP_SHARPNESS_LEVEL},
        {IDC_DIP_BW, 64, 0},
    };
    ::ShowWindow(window, SW_SHOW);
    for (const Case& c : cases) {
        Choose(c.id);
        EXPECT_EQ(app.dipMode, c.mode) << c.id;
        for (int slider : {IDC_DIP_THRESHOLD, IDC_DIP_ROTATION, IDC_DIP_SHARPNESS_LEVEL}) {
            EXPECT_EQ(Shown(slider), slider == c.slider) << c.id << " " << slider;
        }
        if (c.slider != 0) {
            EXPECT_TRUE(Enabled(window, c.slider));
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, c.slider)) << c.id;
        }
        EXPECT_TRUE(dialog.Latched(c.id)) << c.id;
        for (int other : {IDC_DIP_BW, IDC_DIP_NEGATIVE, IDC_DIP_BINARIZATION, IDC_DIP_EDGE,
                          IDC_DIP_EMBOSS, IDC_DIP_ROTATE, IDC_DIP_SHARPNESS}) {
            if (other != c.id) {
                EXPECT_FALSE(dialog.Latched(other)) << c.id << " " << other;
                EXPECT_TRUE(Enabled(window, other)) << other;
            }
        }
    }
    Choose(IDC_DIP_NORMAL);
    EXPECT_FALSE(dialog.Latched(IDC_DIP_BW));
}

// The rotation slider stores its raw position in dipParam1 (0..360), while the box shows the
// position minus 180. Sharpness is stored as is in dipParam2.
TEST_F(DipDialogTest, SlidersWriteTheParametersAndTheirBoxes) {
    MoveSlider(IDC_DIP_THRESHOLD, 200);
    EXPECT_EQ(app.dipThreshold, 200);
    EXPECT_EQ(Box(IDC_DIP_THRESHOLD_VALUE), 200);
    MoveSlider(IDC_DIP_ROTATION, 0);
    EXPECT_EQ(app.dipParam1, 0u);
    EXPECT_EQ(Box(IDC_DIP_ROTATION_VALUE), -180);
    MoveSlider(IDC_DIP_ROTATION, 360);
    EXPECT_EQ(Box(IDC_DIP_ROTATION_VALUE), 180);
    MoveSlider(IDC_DIP_SHARPNESS_LEVEL, 16);
    EXPECT_EQ(app.dipParam2, 16u);
    EXPECT_EQ(Box(IDC_DIP_SHARPNESS_VALUE), 16);
    // The slider keeps the threshold in its range.
    MoveSlider(IDC_DIP_THRESHOLD, 255);
    EXPECT_EQ(app.dipThreshold, 251);
}

// After Binarization and three slider moves, Reset must bring back the creation values: mode 128,
// threshold 128, rotation 180 (0 degrees) and sharpness 8. The draw message first paints the reset
// button pressed, as a real click would.
TEST_F(DipDialogTest, ResetRestoresEverything) {
    Choose(IDC_DIP_BINARIZATION);
    MoveSlider(IDC_DIP_THRESHOLD, 200);
    MoveSlider(IDC_DIP_ROTATION, 10);
    MoveSlider(IDC_DIP_SHARPNESS_LEVEL, 2);
    PressDraw(IDC_DIP_RESET, ODS_SELECTED);
    Click(IDC_DIP_RESET);
    EXPECT_EQ(app.dipMode, 128);
    EXPECT_EQ(app.dipThreshold, 128);
    EXPECT_EQ(app.dipParam1, 180u);
    EXPECT_EQ(app.dipParam2, 8u);
    EXPECT_EQ(Box(IDC_DIP_THRESHOLD_VALUE), 128);
    EXPECT_EQ(Box(IDC_DIP_ROTATION_VALUE), 0);
    EXPECT_EQ(Box(IDC_DIP_SHARPNESS_VALUE), 8);
    EXPECT_EQ(SliderPosition(IDC_DIP_THRESHOLD), 128);
    EXPECT_EQ(SliderPosition(IDC_DIP_ROTATION), 180);
    EXPECT_FALSE(Shown(IDC_DIP_THRESHOLD));
    EXPECT_FALSE(dialog.Latched(IDC_DIP_BINARIZATION));
    // The check box stays as Binarization left it: off, and its label dead.
    EXPECT_FALSE(Enabled(window, IDC_DIP_HISTOGRAM));
    // (50, 85) lies inside the label area, so this press would toggle the box if the label were
    // live.
    PressAt(50, 85);
    EXPECT_FALSE(Checked());
    EXPECT_EQ(app.dipMode, 128);
}

// Unlike the case above, a box that was checked and enabled ends unchecked and still enabled, with
// the bit cleared back to 128.
TEST_F(DipDialogTest, ResetUnchecksACheckedHistogramBox) {
    ::CheckDlgButton(window, IDC_DIP_HISTOGRAM, BST_CHECKED);
    Click(IDC_DIP_HISTOGRAM);
    EXPECT_EQ(app.dipMode, 144);
    Click(IDC_DIP_RESET);
    EXPECT_FALSE(Checked());
    EXPECT_EQ(app.dipMode, 128);
    EXPECT_TRUE(Enabled(window, IDC_DIP_HISTOGRAM));
}

// Each label press flips the check box and bit 16 (128 and 144) while the mode allows a histogram.
// After Edge the press is ignored and the mode stays 1. BW allows it again, so 64 becomes 80.
TEST_F(DipDialogTest, LabelPressTogglesTheHistogramWhileAllowed) {
    PressAt(50, 85);
    EXPECT_TRUE(Checked());
    EXPECT_EQ(app.dipMode, 144);
    PressAt(50, 85);
    EXPECT_FALSE(Checked());
    EXPECT_EQ(app.dipMode, 128);
    PressAt(90, 85);  // beside the label
    EXPECT_FALSE(Checked());
    Choose(IDC_DIP_EDGE);
    PressAt(50, 85);
    EXPECT_FALSE(Checked());
    EXPECT_EQ(app.dipMode, 1);
    Choose(IDC_DIP_BW);
    PressAt(50, 85);
    EXPECT_EQ(app.dipMode, 80);
}

// Showing the dialog disables the openers. Closing it hides the dialog, and it re-enables the
// openers only at highSpeed 1 with no still shown.
TEST_F(DipDialogTest, OpenersFollowShowAndCloseAtBothSpeeds) {
    ASSERT_TRUE(OpenersEnabled());
    ::ShowWindow(window, SW_SHOW);
    EXPECT_FALSE(OpenersEnabled());
    Click(IDC_DIP_CLOSE);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(OpenersEnabled());

    // With a still on screen the openers stay off until live resumes.
    app.stillShown = 1;
    ::ShowWindow(window, SW_SHOW);
    Click(IDC_DIP_CLOSE);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_FALSE(OpenersEnabled());

    // At full speed the filters are never offered.
    app.stillShown = 0;
    app.highSpeed = 0;
    // The openers are enabled by hand first, so the final check proves that closing at highSpeed 0
    // disables them rather than just leaving them as they were.
    for (HWND w : {app.controlPanelWindow, app.miniPanelWindow, app.recordWindow}) {
        ::EnableWindow(::GetDlgItem(w, w == app.recordWindow      ? IDC_REC_DIP
                                       : w == app.miniPanelWindow ? IDC_MINI_DIP
                                                                  : IDC_CP_DIP),
                       TRUE);
    }
    Click(IDC_DIP_CLOSE);
    EXPECT_FALSE(OpenersEnabled());
}

TEST_F(DipDialogTest, LatchedButtonDrawsItsLitLook) {
    ::ShowWindow(window, SW_SHOW);
    Choose(IDC_DIP_BINARIZATION);
    MoveSlider(IDC_DIP_THRESHOLD, 180);
    ::InvalidateRect(window, nullptr, TRUE);
    // Lets the queued paint messages run so the latched button has actually drawn itself before
    // its pixels are read.
    test_support::PumpFor(300);
    // The lit look differs from the plain one; the button shows the lit one.
    HWND button = ::GetDlgItem(window, IDC_DIP_BINARIZATION);
    HDC dc = ::GetDC(button);
    HBITMAP lit = static_cast<HBITMAP>(::LoadImageW(
        Module(), MAKEINTRESOURCEW(IDB_DIP_BINARIZATION_LATCHED), IMAGE_BITMAP, 0, 0, 0));
    // Selecting the bitmap into a memory DC lets GetPixel read it. The old object goes back before
    // the DC and bitmap are deleted.
    HDC memory = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(memory, lit);
    int same = 0;
    // x runs 2, 7, …, 87, which is 18 samples on row 7, so all 18 must match the lit bitmap.
    for (int x = 2; x < 88; x += 5) {
        same += ::GetPixel(dc, x, 7) == ::GetPixel(memory, x, 7) ? 1 : 0;
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(lit);
    ::ReleaseDC(button, dc);
    EXPECT_EQ(same, 18);
    // When the variable is set, the dialog stays on screen for that many milliseconds so a person
    // can look at it.
    if (const char* hold = std::getenv("ZVP_PANEL_DEMO_MS")) {
        test_support::PumpFor(static_cast<DWORD>(std::atoi(hold)));
    }
}

}  // namespace
