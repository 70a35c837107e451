// The control panel's template drawn through the window layer, as every
// skinned window does it: controls placed in pixels, buttons painted from the
// skin table by their state. Checks what reaches the screen; with
// ZVP_SKIN_DEMO_MS set, keeps the panel up that long for a screenshot.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "resources/resource_ids.h"
#include "ui/dialog.h"
#include "ui/skin_painter.h"
#include "ui/win32_handles.h"
#include "ui/window_layout.h"

namespace zvp::ui {
namespace {

constexpr SkinBitmaps Skin(int normal, int pressed, int disabled, int focus = 0) {
    return {.normal = normal, .pressed = pressed, .disabled = disabled, .focus = focus};
}

constexpr std::array kButtons{
    SkinButton{IDC_CP_TELE, Skin(IDB_CP_TELE, IDB_CP_TELE_PRESSED, IDB_CP_TELE_DISABLED)},
    SkinButton{IDC_CP_WIDE, Skin(IDB_CP_WIDE, IDB_CP_WIDE_PRESSED, IDB_CP_WIDE_DISABLED)},
    SkinButton{IDC_CP_IRIS_MINUS,
               Skin(IDB_CP_IRIS_MINUS, IDB_CP_IRIS_MINUS_PRESSED, IDB_CP_IRIS_MINUS_DISABLED)},
    SkinButton{IDC_CP_IRIS_PLUS,
               Skin(IDB_CP_IRIS_PLUS, IDB_CP_IRIS_PLUS_PRESSED, IDB_CP_IRIS_PLUS_DISABLED)},
    SkinButton{IDC_CP_NEAR, Skin(IDB_CP_NEAR, IDB_CP_NEAR_PRESSED, IDB_CP_NEAR_DISABLED)},
    SkinButton{IDC_CP_FAR, Skin(IDB_CP_FAR, IDB_CP_FAR_PRESSED, IDB_CP_FAR_DISABLED)},
    SkinButton{IDC_CP_BLUE_MINUS,
               Skin(IDB_CP_BLUE_MINUS, IDB_CP_BLUE_MINUS_PRESSED, IDB_CP_BLUE_MINUS_DISABLED)},
    SkinButton{IDC_CP_BLUE_PLUS,
               Skin(IDB_CP_BLUE_PLUS, IDB_CP_BLUE_PLUS_PRESSED, IDB_CP_BLUE_PLUS_DISABLED)},
    SkinButton{IDC_CP_RED_MINUS,
               Skin(IDB_CP_RED_MINUS, IDB_CP_RED_MINUS_PRESSED, IDB_CP_RED_MINUS_DISABLED)},
    SkinButton{IDC_CP_RED_PLUS,
               Skin(IDB_CP_RED_PLUS, IDB_CP_RED_PLUS_PRESSED, IDB_CP_RED_PLUS_DISABLED)},
    SkinButton{IDC_CP_AF, Skin(IDB_CP_AF, IDB_CP_AF_PRESSED, IDB_CP_AF_DISABLED)},
    SkinButton{IDC_CP_AWC, Skin(IDB_CP_AWC, IDB_CP_AWC_PRESSED, IDB_CP_AWC_DISABLED)},
    SkinButton{IDC_CP_LAMP_UP,
               Skin(IDB_CP_LAMP_UP, IDB_CP_LAMP_UP_PRESSED, IDB_CP_LAMP_UP_DISABLED)},
    SkinButton{IDC_CP_LAMP_LOW,
               Skin(IDB_CP_LAMP_LOW, IDB_CP_LAMP_LOW_PRESSED, IDB_CP_LAMP_LOW_DISABLED)},
    SkinButton{IDC_CP_LAMP_OFF,
               Skin(IDB_CP_LAMP_OFF, IDB_CP_LAMP_OFF_PRESSED, IDB_CP_LAMP_OFF_DISABLED)},
    SkinButton{IDC_CP_NEGA, Skin(IDB_CP_NEGA, IDB_CP_NEGA_PRESSED, IDB_CP_NEGA_DISABLED)},
    SkinButton{IDC_CP_APER, Skin(IDB_CP_APER, IDB_CP_APER_PRESSED, IDB_CP_APER_DISABLED)},
    SkinButton{IDC_CP_FREEZE, Skin(IDB_CP_FREEZE, IDB_CP_FREEZE_PRESSED, IDB_CP_FREEZE_DISABLED)},
    SkinButton{IDC_CP_MODE, Skin(IDB_CP_MODE, IDB_CP_MODE_PRESSED, IDB_CP_MODE_DISABLED)},
    SkinButton{IDC_CP_SOURCE, Skin(IDB_CP_SOURCE, IDB_CP_SOURCE_PRESSED, IDB_CP_SOURCE_DISABLED)},
    SkinButton{IDC_CP_ROTATE, Skin(IDB_CP_ROTATE, IDB_CP_ROTATE_PRESSED, IDB_CP_ROTATE_DISABLED)},
    SkinButton{IDC_CP_FREE, Skin(IDB_CP_FREE, IDB_CP_FREE_PRESSED, IDB_CP_FREE_DISABLED)},
    SkinButton{IDC_CP_IMAGE_SAVE, Skin(IDB_CP_IMAGE_SAVE, IDB_CP_IMAGE_SAVE_PRESSED,
                                       IDB_CP_IMAGE_SAVE_DISABLED, IDB_CP_IMAGE_SAVE_FOCUS)},
    SkinButton{IDC_CP_RECALL, Skin(IDB_CP_RECALL, IDB_CP_RECALL_PRESSED, IDB_CP_RECALL_DISABLED,
                                   IDB_CP_RECALL_FOCUS)},
    SkinButton{IDC_CP_DIV2,
               Skin(IDB_CP_DIV2, IDB_CP_DIV2_PRESSED, IDB_CP_DIV2_DISABLED, IDB_CP_DIV2_FOCUS)},
    SkinButton{IDC_CP_SHIFT, Skin(IDB_CP_SHIFT, IDB_CP_SHIFT_PRESSED, IDB_CP_SHIFT_DISABLED)},
    SkinButton{IDC_CP_DIV9, Skin(IDB_CP_DIV9, IDB_CP_DIV9_PRESSED, IDB_CP_DIV9_DISABLED)},
    SkinButton{IDC_CP_PRESET_EXE, Skin(IDB_CP_PRESET_EXE, IDB_CP_PRESET_EXE_PRESSED,
                                       IDB_CP_PRESET_EXE_DISABLED, IDB_CP_PRESET_EXE_FOCUS)},
    SkinButton{IDC_CP_PRESET_SAVE, Skin(IDB_CP_PRESET_SAVE, IDB_CP_PRESET_SAVE_PRESSED,
                                        IDB_CP_PRESET_SAVE_DISABLED, IDB_CP_PRESET_SAVE_FOCUS)},
    SkinButton{IDC_CP_CAPTURE,
               Skin(IDB_CP_CAPTURE, IDB_CP_CAPTURE_PRESSED, IDB_CP_CAPTURE_DISABLED)},
    SkinButton{IDC_CP_FILE_SAVE,
               Skin(IDB_CP_FILE_SAVE, IDB_CP_FILE_SAVE_PRESSED, IDB_CP_FILE_SAVE_DISABLED)},
    SkinButton{IDC_CP_PRINT, Skin(IDB_CP_PRINT, IDB_CP_PRINT_PRESSED, IDB_CP_PRINT_DISABLED)},
    SkinButton{IDC_CP_DIP, Skin(IDB_CP_DIP, IDB_CP_DIP_PRESSED, IDB_CP_DIP_DISABLED)},
    SkinButton{IDC_CP_FREQ, Skin(IDB_CP_FREQ, IDB_CP_FREQ_PRESSED, IDB_CP_FREQ_DISABLED)},
    SkinButton{IDC_CP_MINI, Skin(IDB_CP_MINI, IDB_CP_MINI_PRESSED, IDB_CP_MINI_DISABLED)},
    SkinButton{IDC_CP_HALF, Skin(IDB_CP_HALF, IDB_CP_HALF_PRESSED, IDB_CP_HALF_DISABLED)},
    SkinButton{IDC_CP_CLOSE, Skin(IDB_CLOSE, IDB_CLOSE_PRESSED, 0)},
    // Number n uses consecutive ids.
    SkinButton{IDC_CP_NUMBER1,
               Skin(IDB_CP_NUMBER1, IDB_CP_NUMBER1_PRESSED, IDB_CP_NUMBER1_DISABLED)},
    SkinButton{IDC_CP_NUMBER2,
               Skin(IDB_CP_NUMBER2, IDB_CP_NUMBER2_PRESSED, IDB_CP_NUMBER2_DISABLED)},
    SkinButton{IDC_CP_NUMBER3,
               Skin(IDB_CP_NUMBER3, IDB_CP_NUMBER3_PRESSED, IDB_CP_NUMBER3_DISABLED)},
    SkinButton{IDC_CP_NUMBER4,
               Skin(IDB_CP_NUMBER4, IDB_CP_NUMBER4_PRESSED, IDB_CP_NUMBER4_DISABLED)},
    SkinButton{IDC_CP_NUMBER5,
               Skin(IDB_CP_NUMBER5, IDB_CP_NUMBER5_PRESSED, IDB_CP_NUMBER5_DISABLED)},
    SkinButton{IDC_CP_NUMBER6,
               Skin(IDB_CP_NUMBER6, IDB_CP_NUMBER6_PRESSED, IDB_CP_NUMBER6_DISABLED)},
    SkinButton{IDC_CP_NUMBER7,
               Skin(IDB_CP_NUMBER7, IDB_CP_NUMBER7_PRESSED, IDB_CP_NUMBER7_DISABLED)},
    SkinButton{IDC_CP_NUMBER8,
               Skin(IDB_CP_NUMBER8, IDB_CP_NUMBER8_PRESSED, IDB_CP_NUMBER8_DISABLED)},
};

std::vector<ControlPlacement> Layout() {
    std::vector<ControlPlacement> rows{
        {IDC_CP_SKIN, {0, 0, 243, 650}},
        {IDC_CP_CLOSE, {227, 1, 15, 19}},
        {IDC_CP_MINI, {1, 1, 14, 19}},
        {IDC_CP_HALF, {18, 1, 14, 19}},
        {IDC_CP_FREQ, {200, 3, 24, 15}},
        {IDC_CP_AF, {13, 172, 42, 44}},
        {IDC_CP_AWC, {64, 172, 42, 44}},
        {IDC_CP_RED_MINUS, {131, 140, 44, 26}},
        {IDC_CP_RED_PLUS, {182, 140, 44, 26}},
        {IDC_CP_DIP, {197, 594, 40, 38}},
        {IDC_CP_PRESET_EXE, {148, 425, 42, 44}},
        {IDC_CP_PRESET_SAVE, {194, 425, 42, 44}},
        {IDC_CP_APER_ON, {0, 322, 55, 26}},
        {IDC_CP_FREEZE_OFF, {55, 322, 50, 26}},
        {IDC_CP_SXGA, {105, 322, 35, 26}},
        {IDC_CP_SOURCE_INT, {140, 322, 30, 26}},
        {IDC_CP_LAMP_UPPER, {170, 322, 73, 26}},
        {IDC_CP_STRIP_EMPTY, {0, 348, 243, 26}},
        {IDC_CP_HINT_IMAGE_SAVE, {0, 348, 243, 26}},
    };
    const int fourAcross[] = {IDC_CP_WIDE, IDC_CP_TELE, IDC_CP_IRIS_MINUS, IDC_CP_IRIS_PLUS};
    const int narrowAcross[] = {IDC_CP_NEAR, IDC_CP_FAR, IDC_CP_BLUE_MINUS, IDC_CP_BLUE_PLUS};
    const int bigX[] = {13, 64, 132, 183};
    const int narrowX[] = {12, 63, 131, 182};
    for (int i = 0; i < 4; ++i) {
        rows.push_back({fourAcross[i], {bigX[i], 60, 42, 44}});
        rows.push_back({narrowAcross[i], {narrowX[i], 112, 44, 26}});
        rows.push_back({IDC_CP_NUMBER1 + i, {148 + 23 * i, 478, 21, 22}});
        rows.push_back({IDC_CP_NUMBER5 + i, {148 + 23 * i, 502, 21, 22}});
    }
    const int lamps[] = {IDC_CP_LAMP_UP, IDC_CP_LAMP_LOW, IDC_CP_LAMP_OFF};
    const int functions[] = {IDC_CP_NEGA, IDC_CP_APER,   IDC_CP_FREEZE,
                             IDC_CP_MODE, IDC_CP_SOURCE, IDC_CP_ROTATE};
    const int digitalTop[] = {IDC_CP_FREE, IDC_CP_IMAGE_SAVE, IDC_CP_RECALL};
    const int digitalBottom[] = {IDC_CP_DIV2, IDC_CP_SHIFT, IDC_CP_DIV9};
    const int capture[] = {IDC_CP_CAPTURE, IDC_CP_FILE_SAVE, IDC_CP_PRINT};
    for (int i = 0; i < 3; ++i) {
        rows.push_back({lamps[i], {116 + 42 * i, 190, 40, 26}});
        rows.push_back({digitalTop[i], {8 + 46 * i - (i == 2 ? 1 : 0), 425, 42, 44}});
        rows.push_back({digitalBottom[i], {8 + 46 * i - (i == 2 ? 1 : 0), 478, 42, 44}});
    }
    rows.push_back({capture[0], {7, 594, 60, 38}});
    rows.push_back({capture[1], {71, 594, 60, 38}});
    rows.push_back({capture[2], {132, 594, 60, 38}});
    for (int i = 0; i < 6; ++i) {
        rows.push_back({functions[i], {4 + 39 * i, 268, 39, 44}});
    }
    return rows;
}

// The controls a freshly opened panel shows disabled.
constexpr std::array kDisabledAtStart{
    IDC_CP_NUMBER1, IDC_CP_NUMBER2, IDC_CP_NUMBER3,   IDC_CP_NUMBER4, IDC_CP_NUMBER5,
    IDC_CP_NUMBER6, IDC_CP_NUMBER7, IDC_CP_NUMBER8,   IDC_CP_FREE,    IDC_CP_SHIFT,
    IDC_CP_MINI,    IDC_CP_HALF,    IDC_CP_FILE_SAVE, IDC_CP_PRINT,
};

class PanelDemo : public Dialog {
protected:
    INT_PTR OnMessage(UINT message, WPARAM, LPARAM lParam) override {
        switch (message) {
            case WM_INITDIALOG: {
                ::MoveWindow(window(), 10, 10, 245, 652, FALSE);
                std::vector<ControlPlacement> layout = Layout();
                PlaceControls(window(), layout, true);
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
                return TRUE;
            }
            case WM_DRAWITEM: {
                const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                if (const SkinBitmaps* skin = FindSkinButton(kButtons, item.CtlID)) {
                    PaintSkinButton(::GetModuleHandleW(nullptr), item, *skin);
                }
                return TRUE;
            }
            case WM_LBUTTONDOWN:
                DragByTopStrip(window(), lParam, 22);
                return TRUE;
        }
        return FALSE;
    }
};

void PumpFor(DWORD milliseconds) {
    DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    } while (::GetTickCount() - start < milliseconds);
}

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
