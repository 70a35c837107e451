// The control panel's template drawn through the window layer with the
// panel's own layout and skin tables, as every skinned window does it: controls placed in pixels,
// buttons painted from the skin table by their state. Checks what reaches the screen; with
// ZVP_SKIN_DEMO_MS set, keeps the panel up that long for a screenshot.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "device/panel_layouts.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"
#include "ui/skin_painter.h"
#include "ui/win32_handles.h"
#include "ui/window_layout.h"
#include "tests/support/message_pump.h"

namespace zvp::ui {
namespace {

using test_support::PumpFor;

// The controls a freshly opened panel shows disabled.
constexpr std::array kDisabledAtStart{
    IDC_CP_NUMBER1, IDC_CP_NUMBER2, IDC_CP_NUMBER3,   IDC_CP_NUMBER4, IDC_CP_NUMBER5,
    IDC_CP_NUMBER6, IDC_CP_NUMBER7, IDC_CP_NUMBER8,   IDC_CP_FREE,    IDC_CP_SHIFT,
    IDC_CP_MINI,    IDC_CP_HALF,    IDC_CP_FILE_SAVE, IDC_CP_PRINT,
};

class PanelDemo : public Dialog {
protected:
    bool OnInit() override {
        ::MoveWindow(window(), 10, 10, 245, 652, FALSE);
        PlaceControls(window(), ControlPanelLayout(), true);
        for (int id : {IDC_CP_APER_OFF, IDC_CP_FREEZE_ON, IDC_CP_XGA, IDC_CP_LAMP_LOWER,
                       IDC_CP_LAMP_NONE, IDC_CP_SOURCE_EXT1, IDC_CP_SOURCE_EXT2}) {
            ShowControl(window(), id, false);
        }
        for (int id : {IDC_CP_APER_ON, IDC_CP_HINT_IMAGE_SAVE}) {
            ShowControl(window(), id, true);
        }
        for (int id : kDisabledAtStart) {
            EnableControl(window(), id, false);
        }
        return true;
    }
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
        // Cap takes its words from the picture shown; here the live one.
        if (item.CtlID == IDC_CP_CAPTURE) {
            PaintSkinButton(::GetModuleHandleW(nullptr), item, ControlPanelCaptureSkin(false));
        } else if (const SkinBitmaps* skin = FindSkinButton(ControlPanelSkins(), item.CtlID)) {
            PaintSkinButton(::GetModuleHandleW(nullptr), item, *skin);
        }
        return true;
    }
    bool OnLeftButtonDown(LPARAM position) override {
        DragByTopStrip(window(), position, 22);
        return true;
    }
};

// What the window shows at a control's place, and what the bitmap holds.
std::vector<COLORREF> ScreenPixels(HWND window, const PixelRect& r) {
    ScopedWindowDC dc(window);
    std::vector<COLORREF> pixels;
    for (int y = r.y; y < r.y + r.height; y += 3) {
        for (int x = r.x; x < r.x + r.width; x += 3) {
            pixels.push_back(::GetPixel(dc.get(), x, y));
        }
    }
    return pixels;
}

std::vector<COLORREF> BitmapPixels(int bitmapId, const PixelRect& r) {
    ScopedBitmap bitmap(static_cast<HBITMAP>(::LoadImageW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, 0)));
    ScopedMemoryDC dc(::CreateCompatibleDC(nullptr));
    ScopedSelect select(dc.get(), bitmap.get());
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.height; y += 3) {
        for (int x = 0; x < r.width; x += 3) {
            pixels.push_back(::GetPixel(dc.get(), x, y));
        }
    }
    return pixels;
}

TEST(SkinDemo, ControlPanelShowsEachButtonInItsState) {
    PanelDemo panel;
    HWND window = panel.CreateModeless(::GetModuleHandleW(nullptr), IDD_CONTROL_PANEL, nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    PumpFor(300);

    struct Expected {
        int controlId;
        int bitmapId;
    };
    constexpr std::array kShown{
        Expected{IDC_CP_TELE, IDB_CP_TELE},
        Expected{IDC_CP_CAPTURE, IDB_CP_CAPTURE},
        Expected{IDC_CP_NUMBER3, IDB_CP_NUMBER3_DISABLED},
        Expected{IDC_CP_FILE_SAVE, IDB_CP_FILE_SAVE_DISABLED},
        Expected{IDC_CP_CLOSE, IDB_CLOSE},
        Expected{IDC_CP_APER_ON, IDB_CP_APER_ON},
        Expected{IDC_CP_HINT_IMAGE_SAVE, IDB_CP_HINT_IMAGE_SAVE},
    };
    for (const Expected& e : kShown) {
        PixelRect r = ControlRect(window, e.controlId);
        EXPECT_EQ(ScreenPixels(window, r), BitmapPixels(e.bitmapId, r)) << e.controlId;
    }

    // Disabling repaints the button in its disabled look.
    EnableControl(window, IDC_CP_TELE, false);
    PumpFor(100);
    PixelRect tele = ControlRect(window, IDC_CP_TELE);
    EXPECT_EQ(ScreenPixels(window, tele), BitmapPixels(IDB_CP_TELE_DISABLED, tele));
    EnableControl(window, IDC_CP_TELE, true);

    if (const char* hold = std::getenv("ZVP_SKIN_DEMO_MS")) {
        PumpFor(static_cast<DWORD>(std::atoi(hold)));
    }
    ::DestroyWindow(window);
}

}  // namespace
}  // namespace zvp::ui
