/*
 * Holds compile-time tables that place each control of the control panel and the mini panel at a
 * client-pixel rectangle over its skin, and tables naming the bitmaps each skinned button draws
 * when normal, pressed, disabled and, for a few, focused. The public functions hand these tables
 * out as spans over constexpr arrays, so nothing is built or freed at run time. Cap's look is left
 * out of the skin tables and chosen on each call from whether a still is shown, so callers ask
 * again whenever live and still switch. Indicators of one group share a single slot rectangle, so
 * whichever one is visible decides what that slot shows.
 */
#include "device/panel_layouts.h"

#include <array>

#include "resources/resource_ids.h"

namespace zvp {
namespace {

using ui::ControlPlacement;
using ui::SkinBitmaps;
using ui::SkinButton;

// Builds a SkinBitmaps with designated initializers. Focus defaults to 0 because only five control
// panel buttons have a focus look, and the close button also passes 0 for its disabled look.
constexpr SkinBitmaps Skin(int normal, int pressed, int disabled, int focus = 0) {
    return {.normal = normal, .pressed = pressed, .disabled = disabled, .focus = focus};
}

// A slot of the indicator row or the message strip.
constexpr ui::PixelRect kApertureSlot{0, 322, 55, 26};
// The indicator slots tile one row from left to right, and each left edge is the previous left
// plus its width: 0+55=55, 55+50=105, 105+35=140, 140+30=170. The last one ends at 170+73=243, the
// skin's full width. So a rect reads left, top, width, height.
constexpr ui::PixelRect kFreezeSlot{55, 322, 50, 26};
constexpr ui::PixelRect kOutputSlot{105, 322, 35, 26};
constexpr ui::PixelRect kSourceSlot{140, 322, 30, 26};
constexpr ui::PixelRect kLampSlot{170, 322, 73, 26};
// The message strip spans the full 243-pixel width and starts right under the indicator row
// (322+26=348), so every strip text below is drawn in this one place.
constexpr ui::PixelRect kStripSlot{0, 348, 243, 26};

// The skin fills the client area at 243 × 650; with a one-pixel border on each side this gives the
// header's 245 × 652. Mini, Half, Freq and Close sit in rows 1 to 20, inside the 22-row drag
// strip. Each indicator of one group, such as the two aperture indicators, shares its group's
// slot.
constexpr std::array kControlPanelLayout{
    ControlPlacement{IDC_CP_SKIN, {0, 0, 243, 650}},
    ControlPlacement{IDC_CP_WIDE, {13, 60, 42, 44}},
    ControlPlacement{IDC_CP_TELE, {64, 60, 42, 44}},
    ControlPlacement{IDC_CP_IRIS_MINUS, {132, 60, 42, 44}},
    ControlPlacement{IDC_CP_IRIS_PLUS, {183, 60, 42, 44}},
    ControlPlacement{IDC_CP_AF, {13, 172, 42, 44}},
    ControlPlacement{IDC_CP_AWC, {64, 172, 42, 44}},
    ControlPlacement{IDC_CP_NEAR, {12, 112, 44, 26}},
    ControlPlacement{IDC_CP_FAR, {63, 112, 44, 26}},
    ControlPlacement{IDC_CP_BLUE_MINUS, {131, 112, 44, 26}},
    ControlPlacement{IDC_CP_BLUE_PLUS, {182, 112, 44, 26}},
    ControlPlacement{IDC_CP_RED_MINUS, {131, 140, 44, 26}},
    ControlPlacement{IDC_CP_RED_PLUS, {182, 140, 44, 26}},
    ControlPlacement{IDC_CP_LAMP_UP, {116, 190, 40, 26}},
    ControlPlacement{IDC_CP_LAMP_LOW, {158, 190, 40, 26}},
    ControlPlacement{IDC_CP_LAMP_OFF, {200, 190, 40, 26}},
    ControlPlacement{IDC_CP_NEGA, {4, 268, 39, 44}},
    ControlPlacement{IDC_CP_APER, {43, 268, 39, 44}},
    ControlPlacement{IDC_CP_FREEZE, {82, 268, 39, 44}},
    ControlPlacement{IDC_CP_MODE, {121, 268, 39, 44}},
    ControlPlacement{IDC_CP_SOURCE, {160, 268, 39, 44}},
    ControlPlacement{IDC_CP_ROTATE, {199, 268, 39, 44}},
    ControlPlacement{IDC_CP_FREE, {8, 425, 42, 44}},
    ControlPlacement{IDC_CP_IMAGE_SAVE, {54, 425, 42, 44}},
    ControlPlacement{IDC_CP_RECALL, {99, 425, 42, 44}},
    ControlPlacement{IDC_CP_DIV2, {8, 478, 42, 44}},
    ControlPlacement{IDC_CP_SHIFT, {54, 478, 42, 44}},
    ControlPlacement{IDC_CP_DIV9, {99, 478, 42, 44}},
    ControlPlacement{IDC_CP_PRESET_EXE, {148, 425, 42, 44}},
    ControlPlacement{IDC_CP_PRESET_SAVE, {194, 425, 42, 44}},
    ControlPlacement{IDC_CP_NUMBER1, {148, 478, 21, 22}},
    ControlPlacement{IDC_CP_NUMBER2, {171, 478, 21, 22}},
    ControlPlacement{IDC_CP_NUMBER3, {194, 478, 21, 22}},
    ControlPlacement{IDC_CP_NUMBER4, {217, 478, 21, 22}},
    ControlPlacement{IDC_CP_NUMBER5, {148, 502, 21, 22}},
    ControlPlacement{IDC_CP_NUMBER6, {171, 502, 21, 22}},
    ControlPlacement{IDC_CP_NUMBER7, {194, 502, 21, 22}},
    ControlPlacement{IDC_CP_NUMBER8, {217, 502, 21, 22}},
    ControlPlacement{IDC_CP_CAPTURE, {7, 594, 60, 38}},
    ControlPlacement{IDC_CP_FILE_SAVE, {71, 594, 60, 38}},
    ControlPlacement{IDC_CP_PRINT, {132, 594, 60, 38}},
    ControlPlacement{IDC_CP_DIP, {197, 594, 40, 38}},
    ControlPlacement{IDC_CP_CLOSE, {227, 1, 15, 19}},
    ControlPlacement{IDC_CP_MINI, {1, 1, 14, 19}},
    ControlPlacement{IDC_CP_HALF, {18, 1, 14, 19}},
    ControlPlacement{IDC_CP_FREQ, {200, 3, 24, 15}},
    ControlPlacement{IDC_CP_APER_OFF, kApertureSlot},
    ControlPlacement{IDC_CP_APER_ON, kApertureSlot},
    ControlPlacement{IDC_CP_FREEZE_ON, kFreezeSlot},
    ControlPlacement{IDC_CP_FREEZE_OFF, kFreezeSlot},
    ControlPlacement{IDC_CP_XGA, kOutputSlot},
    ControlPlacement{IDC_CP_SXGA, kOutputSlot},
    ControlPlacement{IDC_CP_SOURCE_INT, kSourceSlot},
    ControlPlacement{IDC_CP_SOURCE_EXT1, kSourceSlot},
    ControlPlacement{IDC_CP_SOURCE_EXT2, kSourceSlot},
    ControlPlacement{IDC_CP_LAMP_UPPER, kLampSlot},
    ControlPlacement{IDC_CP_LAMP_LOWER, kLampSlot},
    ControlPlacement{IDC_CP_LAMP_NONE, kLampSlot},
    ControlPlacement{IDC_CP_HZ75, {157, 1, 44, 19}},
    ControlPlacement{IDC_CP_USB11, {33, 1, 120, 19}},
    ControlPlacement{IDC_CP_STRIP_EMPTY, kStripSlot},
    ControlPlacement{IDC_CP_ROT90, kStripSlot},
    ControlPlacement{IDC_CP_ROT180, kStripSlot},
    ControlPlacement{IDC_CP_ROT270, kStripSlot},
    ControlPlacement{IDC_CP_RECALLED, kStripSlot},
    ControlPlacement{IDC_CP_DIVIDED, kStripSlot},
    ControlPlacement{IDC_CP_HINT_PRESET_EXE, kStripSlot},
    ControlPlacement{IDC_CP_HINT_PRESET_SAVE, kStripSlot},
    ControlPlacement{IDC_CP_HINT_IMAGE_RECALL, kStripSlot},
    ControlPlacement{IDC_CP_HINT_IMAGE_SAVE, kStripSlot},
    ControlPlacement{IDC_CP_HINT_IMAGE_DIVIDE, kStripSlot},
};

// Only pushable buttons have an entry here; the skin, the indicators and the strip texts have
// none. Image Save, Recall, Div2, Preset Exe and Preset Save are the five entries that pass a
// fourth, focus bitmap.
constexpr std::array kControlPanelSkins{
    SkinButton{IDC_CP_TELE, Skin(IDB_CP_TELE, IDB_CP_TELE_PRESSED, IDB_CP_TELE_DISABLED)},
    SkinButton{IDC_CP_WIDE, Skin(IDB_CP_WIDE, IDB_CP_WIDE_PRESSED, IDB_CP_WIDE_DISABLED)},
    SkinButton{IDC_CP_IRIS_MINUS,
               Skin(IDB_CP_IRIS_MINUS, IDB_CP_IRIS_MINUS_PRESSED, IDB_CP_IRIS_MINUS_DISABLED)},
    SkinButton{IDC_CP_IRIS_PLUS,
               Skin(IDB_CP_IRIS_PLUS, IDB_CP_IRIS_PLUS_PRESSED, IDB_CP_IRIS_PLUS_DISABLED)},
    SkinButton{IDC_CP_AF, Skin(IDB_CP_AF, IDB_CP_AF_PRESSED, IDB_CP_AF_DISABLED)},
    SkinButton{IDC_CP_AWC, Skin(IDB_CP_AWC, IDB_CP_AWC_PRESSED, IDB_CP_AWC_DISABLED)},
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
    SkinButton{IDC_CP_LAMP_UP,
               Skin(IDB_CP_LAMP_UP, IDB_CP_LAMP_UP_PRESSED, IDB_CP_LAMP_UP_DISABLED)},
    SkinButton{IDC_CP_LAMP_LOW,
               Skin(IDB_CP_LAMP_LOW, IDB_CP_LAMP_LOW_PRESSED, IDB_CP_LAMP_LOW_DISABLED)},
    SkinButton{IDC_CP_LAMP_OFF,
               Skin(IDB_CP_LAMP_OFF, IDB_CP_LAMP_OFF_PRESSED, IDB_CP_LAMP_OFF_DISABLED)},
    SkinButton{IDC_CP_NEGA, Skin(IDB_CP_NEGA, IDB_CP_NEGA_PRESSED, IDB_CP_NEGA_DISABLED)},
    SkinButton{IDC_CP_APER, Skin(IDB_CP_APER, IDB_CP_APER_PRESSED, IDB_CP_APER_DISABLED)},
    SkinButton{IDC_CP_FREEZE, Skin(IDB_CP_FREEZE, IDB_CP_FREEZE_PRESSED, IDB_CP_FREEZE_DISABLED)},
    SkinButton{IDC_CP_SOURCE, Skin(IDB_CP_SOURCE, IDB_CP_SOURCE_PRESSED, IDB_CP_SOURCE_DISABLED)},
    SkinButton{IDC_CP_MODE, Skin(IDB_CP_MODE, IDB_CP_MODE_PRESSED, IDB_CP_MODE_DISABLED)},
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
    SkinButton{IDC_CP_FILE_SAVE,
               Skin(IDB_CP_FILE_SAVE, IDB_CP_FILE_SAVE_PRESSED, IDB_CP_FILE_SAVE_DISABLED)},
    SkinButton{IDC_CP_PRINT, Skin(IDB_CP_PRINT, IDB_CP_PRINT_PRESSED, IDB_CP_PRINT_DISABLED)},
    SkinButton{IDC_CP_DIP, Skin(IDB_CP_DIP, IDB_CP_DIP_PRESSED, IDB_CP_DIP_DISABLED)},
    SkinButton{IDC_CP_FREQ, Skin(IDB_CP_FREQ, IDB_CP_FREQ_PRESSED, IDB_CP_FREQ_DISABLED)},
    SkinButton{IDC_CP_MINI, Skin(IDB_CP_MINI, IDB_CP_MINI_PRESSED, IDB_CP_MINI_DISABLED)},
    SkinButton{IDC_CP_HALF, Skin(IDB_CP_HALF, IDB_CP_HALF_PRESSED, IDB_CP_HALF_DISABLED)},
    // The close button has no disabled look.
    SkinButton{IDC_CP_CLOSE, Skin(IDB_CLOSE, IDB_CLOSE_PRESSED, 0)},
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

// The skin is 106 × 104, which with its border gives the header's 108 × 106. Ctrl at (1, 1) ends
// at row 17, inside the 18-row drag strip. The lowest buttons end at 84+15=99, inside the skin.
constexpr std::array kMiniPanelLayout{
    ControlPlacement{IDC_MINI_SKIN, {0, 0, 106, 104}},
    ControlPlacement{IDC_MINI_WIDE, {4, 23, 30, 15}},
    ControlPlacement{IDC_MINI_TELE, {36, 23, 30, 15}},
    ControlPlacement{IDC_MINI_AWC, {72, 23, 30, 15}},
    ControlPlacement{IDC_MINI_CAPTURE, {4, 46, 98, 15}},
    ControlPlacement{IDC_MINI_SAVE, {4, 65, 45, 15}},
    ControlPlacement{IDC_MINI_PRINT, {57, 65, 45, 15}},
    ControlPlacement{IDC_MINI_DIP, {4, 84, 45, 15}},
    ControlPlacement{IDC_MINI_HALF, {57, 84, 45, 15}},
    ControlPlacement{IDC_MINI_CTRL, {1, 1, 13, 16}},
};

// No mini button has a focus bitmap. Cap has no entry here because its look comes from
// MiniPanelCaptureSkin.
constexpr std::array kMiniPanelSkins{
    SkinButton{IDC_MINI_WIDE, Skin(IDB_MINI_WIDE, IDB_MINI_WIDE_PRESSED, IDB_MINI_WIDE_DISABLED)},
    SkinButton{IDC_MINI_TELE, Skin(IDB_MINI_TELE, IDB_MINI_TELE_PRESSED, IDB_MINI_TELE_DISABLED)},
    SkinButton{IDC_MINI_AWC, Skin(IDB_MINI_AWC, IDB_MINI_AWC_PRESSED, IDB_MINI_AWC_DISABLED)},
    SkinButton{IDC_MINI_SAVE, Skin(IDB_MINI_SAVE, IDB_MINI_SAVE_PRESSED, IDB_MINI_SAVE_DISABLED)},
    SkinButton{IDC_MINI_PRINT,
               Skin(IDB_MINI_PRINT, IDB_MINI_PRINT_PRESSED, IDB_MINI_PRINT_DISABLED)},
    SkinButton{IDC_MINI_DIP, Skin(IDB_MINI_DIP, IDB_MINI_DIP_PRESSED, IDB_MINI_DIP_DISABLED)},
    SkinButton{IDC_MINI_HALF, Skin(IDB_MINI_HALF, IDB_MINI_HALF_PRESSED, IDB_MINI_HALF_DISABLED)},
    SkinButton{IDC_MINI_CTRL, Skin(IDB_MINI_CTRL, IDB_MINI_CTRL_PRESSED, IDB_MINI_CTRL_DISABLED)},
};

}  // namespace

// The span points into a namespace-scope constexpr array, so it stays valid for the whole program
// and callers may keep it.
std::span<const ui::ControlPlacement> ControlPanelLayout() {
    return kControlPanelLayout;
}

// Same static storage as the layout. The order of entries differs from the layout table, so the
// two are not index-aligned.
std::span<const ui::SkinButton> ControlPanelSkins() {
    return kControlPanelSkins;
}

// Both choices use the same disabled bitmap, so a disabled Cap looks the same whether it would say
// Capture or Release.
ui::SkinBitmaps ControlPanelCaptureSkin(bool stillShown) {
    // The button says Capture while live runs and Release while a still is shown.
    return stillShown ? Skin(IDB_CP_RELEASE, IDB_CP_RELEASE_PRESSED, IDB_CP_CAPTURE_DISABLED)
                      : Skin(IDB_CP_CAPTURE, IDB_CP_CAPTURE_PRESSED, IDB_CP_CAPTURE_DISABLED);
}

// Static span over the mini panel's ten placements, with the skin first.
std::span<const ui::ControlPlacement> MiniPanelLayout() {
    return kMiniPanelLayout;
}

// Static span over the mini panel's eight skinned buttons.
std::span<const ui::SkinButton> MiniPanelSkins() {
    return kMiniPanelSkins;
}

// Mirrors ControlPanelCaptureSkin with the mini bitmaps. True gives the Release pair, false the
// Capture pair, and both share the disabled look.
ui::SkinBitmaps MiniPanelCaptureSkin(bool stillShown) {
    return stillShown ? Skin(IDB_MINI_RELEASE, IDB_MINI_RELEASE_PRESSED, IDB_MINI_CAPTURE_DISABLED)
                      : Skin(IDB_MINI_CAPTURE, IDB_MINI_CAPTURE_PRESSED, IDB_MINI_CAPTURE_DISABLED);
}

}  // namespace zvp
