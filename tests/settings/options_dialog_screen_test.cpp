// Tests that look at the shown dialog on the screen or click it with the
// real mouse; they run alone, so no other test's window covers the dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/harness/screenshot.h"
#include "tests/settings/options_dialog_fixture.h"
#include "ui/win32_handles.h"
#include "tests/support/message_pump.h"

namespace zvp {
namespace {

// A skin bitmap of the test program's resources, for reading its pixels.
class ResourceBitmap {
public:
    explicit ResourceBitmap(int bitmapId)
        : bitmap_(static_cast<HBITMAP>(::LoadImageW(
              ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, 0))),
          dc_(::CreateCompatibleDC(nullptr)),
          select_(dc_.get(), bitmap_.get()) {}
    harness::Rgb At(int x, int y) const {
        const COLORREF colour = ::GetPixel(dc_.get(), x, y);
        return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    }

private:
    ui::ScopedBitmap bitmap_;
    ui::ScopedMemoryDC dc_;
    ui::ScopedSelect select_;
};

harness::Rgb BitmapColourAt(int bitmapId, int x, int y) {
    return ResourceBitmap(bitmapId).At(x, y);
}

// A point of the greyed Safe Mode label (placed at 37, 302) where it differs
// from the skin beneath it, so a capture tells which of the two is shown.
POINT GreyLabelTell() {
    const ResourceBitmap label(IDB_OPT_SAFE_GREY_KOREAN);
    const ResourceBitmap skin(IDB_OPT_SKIN_KOREAN);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (label.At(x, y) != skin.At(37 + x, 302 + y)) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// The shown dialog carries its skin and its button bitmaps where the table
// puts them, and the greyed Safe Mode label only at full speed. Set
// ZVP_SCREENSHOTS to a folder to keep the pictures for review.
TEST_F(OptionsDialogTest, PaintsItsSkinButtonsAndGreyedLabel) {
    const POINT tell = GreyLabelTell();
    ASSERT_GE(tell.x, 0) << "the greyed label looks like the skin";
    for (const bool highSpeed : {true, false}) {
        if (window_ != nullptr) {
            ::DestroyWindow(window_);
        }
        StoreSettings({L"C:\\Users\\Public\\QuickCap", 5000, 1, 0});
        Create(highSpeed);
        Show();
        ::SetForegroundWindow(window_);
        test_support::PumpFor(1000);
        const auto shot = harness::CaptureWindow(window_);
        ASSERT_TRUE(shot.has_value());
        EXPECT_EQ(shot->width, 410);
        EXPECT_EQ(shot->height, 366);
        EXPECT_GT(shot->DistinctColours(), 8u);
        EXPECT_EQ(shot->At(268 + 30, 330 + 13), BitmapColourAt(IDB_OK, 30, 13));
        EXPECT_EQ(shot->At(332 + 30, 330 + 13), BitmapColourAt(IDB_OPT_CANCEL, 30, 13));
        EXPECT_EQ(shot->At(320 + 30, 124 + 13), BitmapColourAt(IDB_OPT_CHANGE, 30, 13));
        EXPECT_EQ(shot->At(200, 10), BitmapColourAt(IDB_OPT_SKIN_KOREAN, 200, 10));
        const harness::Rgb expected =
            highSpeed ? BitmapColourAt(IDB_OPT_SKIN_KOREAN, 37 + tell.x, 302 + tell.y)
                      : BitmapColourAt(IDB_OPT_SAFE_GREY_KOREAN, tell.x, tell.y);
        EXPECT_EQ(shot->At(37 + tell.x, 302 + tell.y), expected) << "highSpeed " << highSpeed;
        if (const char* folder = std::getenv("ZVP_SCREENSHOTS")) {
            harness::WriteBmpFile(
                std::filesystem::path(folder) /
                    (highSpeed ? "options_dialog.bmp" : "options_dialog_usb1.bmp"),
                *shot);
        }
    }
}

// A real click on the printed label passes through the skin picture to the
// dialog, which toggles the box beside it.
TEST_F(OptionsDialogTest, ARealClickOnALabelTogglesItsBox) {
    Create(true);
    Show();
    ::SetForegroundWindow(window_);
    test_support::PumpFor(1000);
    ASSERT_FALSE(Checked(IDC_OPT_ALWAYS_FULL));
    POINT point{100, 270};
    ::ClientToScreen(window_, &point);
    ::SetCursorPos(point.x, point.y);
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, clicks, sizeof(INPUT));
    test_support::PumpFor(1000);
    EXPECT_TRUE(Checked(IDC_OPT_ALWAYS_FULL));
}

}  // namespace
}  // namespace zvp
