// Where the control panel's and the mini panel's controls sit (client pixels
// over their skins) and which skin bitmaps their buttons draw in each state.
#pragma once

#include <span>

#include "ui/pixel_rect.h"
#include "ui/skin_choice.h"

namespace zvp {

// Control panel (dialog 131), 245 × 652 with its border.
inline constexpr int kControlPanelWidth = 245;
inline constexpr int kControlPanelHeight = 652;
// Presses above this line drag the panel.
inline constexpr int kControlPanelDragStrip = 22;

std::span<const ui::ControlPlacement> ControlPanelLayout();
// Every button but Cap, whose look depends on live or still.
std::span<const ui::SkinButton> ControlPanelSkins();
ui::SkinBitmaps ControlPanelCaptureSkin(bool stillShown);

// Mini panel (dialog 133), 108 × 106 with its border, in the screen's top
// right corner.
inline constexpr int kMiniPanelWidth = 108;
inline constexpr int kMiniPanelHeight = 106;
inline constexpr int kMiniPanelDragStrip = 18;

std::span<const ui::ControlPlacement> MiniPanelLayout();
std::span<const ui::SkinButton> MiniPanelSkins();
ui::SkinBitmaps MiniPanelCaptureSkin(bool stillShown);

}  // namespace zvp
