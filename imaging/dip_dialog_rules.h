// What the filter dialog decides, free of Win32: the mode byte each mode
// button selects, what it does to the histogram check box and which slider it
// shows, the three buttons' looks, the number boxes, the label hit area and
// the values Reset restores. Header-only, so the dialog needs no library
// beyond the window layer.
#pragma once

#include <cstdint>
#include <span>

#include <array>

#include "resources/resource_ids.h"
#include "ui/pixel_rect.h"
#include "ui/skin_choice.h"

namespace zvp {

// Bit value 16 of the mode byte: the histogram graph over the picture.
inline constexpr uint8_t kDipHistogramBit = 16;

enum class DipSlider { None, Threshold, Rotation, Sharpness, Unchanged };

struct DipModeButton {
    int controlId;
    uint8_t mode;         // the mode byte it selects...
    bool keepsHistogram;  // ... plus the current histogram bit (Normal, B/W)
    DipSlider slider;
    int latchIndex;  // its latch flag, or -1 for Normal and Stretching
    ui::SkinBitmaps skin;
};

// Normal, B/W, Negative, Binarization, Edge Dect., Emboss, Rotate, Sharpness
// and the never-enabled Stretching.
inline constexpr int kDipLatchCount = 7;

// The mode byte after a click on `button` with the current mode byte.
// The histogram check box may be used (and its label clicked) only in the
// colour and grey modes.

// The skins of the close and Reset buttons.

// The rotation box shows the slider position as degrees about the middle.
inline int RotationDegrees(uint32_t sliderPosition) {
    return static_cast<int>(sliderPosition) - 180;
}

// The label beside the histogram box in the skin: a press here toggles it.

// Reset restores these.
struct DipDefaults {
    uint8_t mode = 128;
    uint8_t threshold = 128;
    uint32_t rotation = 180;
    uint32_t sharpness = 8;
};

// Slider ranges.
inline constexpr int kThresholdMin = 16;
inline constexpr int kThresholdMax = 251;
inline constexpr int kRotationMax = 360;
inline constexpr int kSharpnessMax = 16;

// Window size and the controls' pixel places.
inline constexpr int kDipWidth = 400;
inline constexpr int kDipHeight = 106;
inline constexpr int kDipDragStrip = 18;

namespace dip_detail {

inline constexpr ui::SkinBitmaps Skin(int normal, int latched, int pressed) {
    return {.normal = normal, .pressed = pressed, .latched = latched};
}

inline constexpr std::array kButtons{
    DipModeButton{IDC_DIP_NORMAL, 128, true, DipSlider::None, -1,
                  Skin(IDB_DIP_NORMAL, 0, IDB_DIP_NORMAL_PRESSED)},
    DipModeButton{IDC_DIP_BW, 64, true, DipSlider::None, 0,
                  Skin(IDB_DIP_BW, IDB_DIP_BW_LATCHED, IDB_DIP_BW_PRESSED)},
    DipModeButton{IDC_DIP_NEGATIVE, 32, false, DipSlider::None, 1,
                  Skin(IDB_DIP_NEGATIVE, IDB_DIP_NEGATIVE_LATCHED, IDB_DIP_NEGATIVE_PRESSED)},
    DipModeButton{
        IDC_DIP_BINARIZATION, 96, false, DipSlider::Threshold, 2,
        Skin(IDB_DIP_BINARIZATION, IDB_DIP_BINARIZATION_LATCHED, IDB_DIP_BINARIZATION_PRESSED)},
    DipModeButton{IDC_DIP_EDGE, 1, false, DipSlider::None, 3,
                  Skin(IDB_DIP_EDGE, IDB_DIP_EDGE_LATCHED, IDB_DIP_EDGE_PRESSED)},
    DipModeButton{IDC_DIP_EMBOSS, 2, false, DipSlider::None, 4,
                  Skin(IDB_DIP_EMBOSS, IDB_DIP_EMBOSS_LATCHED, IDB_DIP_EMBOSS_PRESSED)},
    DipModeButton{IDC_DIP_ROTATE, 3, false, DipSlider::Rotation, 5,
                  Skin(IDB_DIP_ROTATE, IDB_DIP_ROTATE_LATCHED, IDB_DIP_ROTATE_PRESSED)},
    DipModeButton{IDC_DIP_SHARPNESS, 4, false, DipSlider::Sharpness, 6,
                  Skin(IDB_DIP_SHARPNESS, IDB_DIP_SHARPNESS_LATCHED, IDB_DIP_SHARPNESS_PRESSED)},
    // Offered by the template but never enabled; it has no look of its own.
    DipModeButton{IDC_DIP_STRETCHING, 0, false, DipSlider::Unchanged, -1, {}},
};

inline constexpr std::array kLayout{
    ui::ControlPlacement{IDC_DIP_CLOSE, {382, 1, 14, 16}},
    ui::ControlPlacement{IDC_DIP_RESET, {340, 3, 38, 13}},
    ui::ControlPlacement{IDC_DIP_NORMAL, {10, 28, 90, 15}},
    ui::ControlPlacement{IDC_DIP_BW, {10, 49, 90, 15}},
    ui::ControlPlacement{IDC_DIP_HISTOGRAM, {14, 76, 15, 15}},
    ui::ControlPlacement{IDC_DIP_NEGATIVE, {106, 28, 90, 15}},
    ui::ControlPlacement{IDC_DIP_BINARIZATION, {106, 49, 90, 15}},
    ui::ControlPlacement{IDC_DIP_THRESHOLD, {106, 68, 90, 18}},
    ui::ControlPlacement{IDC_DIP_THRESHOLD_VALUE, {157, 87, 25, 15}},
    ui::ControlPlacement{IDC_DIP_EDGE, {202, 28, 90, 15}},
    ui::ControlPlacement{IDC_DIP_ROTATE, {202, 49, 90, 15}},
    ui::ControlPlacement{IDC_DIP_ROTATION, {202, 68, 90, 18}},
    ui::ControlPlacement{IDC_DIP_ROTATION_VALUE, {254, 87, 25, 15}},
    ui::ControlPlacement{IDC_DIP_EMBOSS, {298, 28, 90, 15}},
    ui::ControlPlacement{IDC_DIP_SHARPNESS, {298, 49, 90, 15}},
    ui::ControlPlacement{IDC_DIP_SHARPNESS_LEVEL, {298, 68, 90, 18}},
    ui::ControlPlacement{IDC_DIP_SHARPNESS_VALUE, {350, 87, 25, 15}},
};

}  // namespace dip_detail

inline std::span<const DipModeButton> DipModeButtons() {
    return dip_detail::kButtons;
}

inline const DipModeButton* FindDipModeButton(int controlId) {
    for (const DipModeButton& button : dip_detail::kButtons) {
        if (button.controlId == controlId) {
            return &button;
        }
    }
    return nullptr;
}

inline uint8_t DipModeAfter(const DipModeButton& button, uint8_t currentMode) {
    if (!button.keepsHistogram) {
        return button.mode;
    }
    return static_cast<uint8_t>(button.mode | (currentMode & kDipHistogramBit));
}

inline bool DipAllowsHistogram(const DipModeButton& button) {
    return button.keepsHistogram;
}

inline ui::SkinBitmaps DipCloseSkin() {
    return dip_detail::Skin(IDB_DIP_CLOSE, 0, IDB_DIP_CLOSE_PRESSED);
}

inline ui::SkinBitmaps DipResetSkin() {
    return dip_detail::Skin(IDB_DIP_RESET, 0, IDB_DIP_RESET_PRESSED);
}

inline bool IsHistogramLabelPress(int x, int y) {
    return x >= 30 && x < 83 && y >= 78 && y < 91;
}

inline std::span<const ui::ControlPlacement> DipLayout() {
    return dip_detail::kLayout;
}

}  // namespace zvp
