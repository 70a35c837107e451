// Geometry of the Options dialog that does not need the platform: where each
// control goes, what a click on the skin's printed labels means, where the
// dialog is centred, and how the delay is shown in whole seconds.
#pragma once

#include <cstdint>

#include "resources/resource_ids.h"
#include "ui/pixel_rect.h"
#include "ui/skin_choice.h"

namespace zvp {

inline constexpr int kOptionsWidth = 410;
inline constexpr int kOptionsHeight = 366;

inline constexpr ui::ControlPlacement kOptionsPlacements[] = {
    {IDC_OPT_SKIN_KOREAN, {0, 0, 410, 366}},
    {IDC_OPT_SKIN_ENGLISH, {0, 0, 410, 366}},
    {IDC_OPT_FOLDER, {32, 61, 350, 54}},
    {IDC_OPT_CHANGE, {320, 124, 60, 26}},
    {IDC_OPT_DELAY, {32, 198, 205, 22}},
    {IDC_OPT_DELAY_VALUE, {276, 206, 38, 18}},
    {IDC_OPT_ALWAYS_FULL, {18, 262, 15, 15}},
    {IDC_OPT_SAFE_MODE, {18, 303, 15, 15}},
    {IDC_OPT_SAFE_GREY_KOREAN, {37, 302, 300, 15}},
    {IDC_OPT_SAFE_GREY_ENGLISH, {37, 302, 300, 15}},
    {IDC_OPT_OK, {268, 330, 60, 26}},
    {IDC_OPT_CANCEL, {332, 330, 60, 26}},
};

inline constexpr ui::SkinButton kOptionsButtons[] = {
    {IDC_OPT_OK, {.normal = IDB_OK, .pressed = IDB_OK_PRESSED}},
    {IDC_OPT_CANCEL, {.normal = IDB_OPT_CANCEL, .pressed = IDB_OPT_CANCEL_PRESSED}},
    {IDC_OPT_CHANGE, {.normal = IDB_OPT_CHANGE, .pressed = IDB_OPT_CHANGE_PRESSED}},
};

inline constexpr int kOptionsTrackbarMax = 30;  // seconds

// A press above this line moves the borderless dialog.
inline constexpr int kOptionsDragStrip = 22;

// What a left-button press at a client point does.
enum class OptionsClick {
    kNothing,
    kMoveWindow,        // the top strip drags the borderless dialog
    kToggleAlwaysFull,  // the printed label of check box 2156
    kToggleSafeMode,    // the printed label of check box 2164 (high speed only)
};
OptionsClick ClassifyOptionsClick(int x, int y, bool highSpeed);

struct ScreenPoint {
    int x, y;
};
// Top-left corner that centres the dialog on a screen of the given size.
ScreenPoint CentreOptionsDialog(int screenWidth, int screenHeight);

// The delay shown in whole seconds, and what a shown number stores: a stored
// delay that is not a multiple of 1000 is saved back as its whole seconds.
inline uint32_t DelaySeconds(uint32_t delayMs) {
    return delayMs / 1000;
}
inline uint32_t DelayFromSeconds(uint32_t seconds) {
    return seconds * 1000;
}

}  // namespace zvp
