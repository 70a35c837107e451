// Geometry of the Options dialog that does not need the platform: where each
// control goes, what a click on the skin's printed labels means, where the
// dialog is centred, and how the delay is shown in whole seconds.
#pragma once

#include <cstdint>

namespace zvp {

inline constexpr int kOptionsWidth = 410;
inline constexpr int kOptionsHeight = 366;

// Control ids of dialog template 134.
enum OptionsControl : int {
    kOptionsSkinKorean = 1021,
    kOptionsSkinEnglish = 1022,
    kOptionsOk = 1023,
    kOptionsCancel = 1024,
    kOptionsSafeGreyKorean = 1030,
    kOptionsSafeGreyEnglish = 1031,
    kOptionsFolderText = 2154,
    kOptionsChange = 2155,
    kOptionsAlwaysFull = 2156,
    kOptionsDelayTrackbar = 2157,
    kOptionsDelayText = 2158,
    kOptionsSafeMode = 2164,
};

struct ControlPlacement {
    int id;
    int x, y, width, height;  // client pixels
};

inline constexpr ControlPlacement kOptionsPlacements[] = {
    {kOptionsSkinKorean, 0, 0, 410, 366},
    {kOptionsSkinEnglish, 0, 0, 410, 366},
    {kOptionsFolderText, 32, 61, 350, 54},
    {kOptionsChange, 320, 124, 60, 26},
    {kOptionsDelayTrackbar, 32, 198, 205, 22},
    {kOptionsDelayText, 276, 206, 38, 18},
    {kOptionsAlwaysFull, 18, 262, 15, 15},
    {kOptionsSafeMode, 18, 303, 15, 15},
    {kOptionsSafeGreyKorean, 37, 302, 300, 15},
    {kOptionsSafeGreyEnglish, 37, 302, 300, 15},
    {kOptionsOk, 268, 330, 60, 26},
    {kOptionsCancel, 332, 330, 60, 26},
};

// Skin bitmaps of the owner-drawn buttons (normal, pressed).
struct ButtonSkin {
    int id;
    int normalBitmap;
    int pressedBitmap;
};
inline constexpr ButtonSkin kOptionsButtonSkins[] = {
    {kOptionsOk, 507, 506},
    {kOptionsCancel, 508, 509},
    {kOptionsChange, 504, 505},
};

inline constexpr int kOptionsTrackbarMax = 30;  // seconds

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
