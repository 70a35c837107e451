// The Video Panel's geometry and rules that need no window: where each control
// sits, what a click on the skin's labels means, the press-and-hold camera
// buttons and the place of the panel on the screen.
#pragma once

#include <cstdint>
#include <span>

#include "ui/pixel_rect.h"
#include "ui/skin_choice.h"

namespace zvp::recording {

inline constexpr int kPanelWidth = 245;
inline constexpr int kPanelHeight = 652;
inline constexpr int kPanelDragStrip = 22;

std::span<const ui::ControlPlacement> VideoPanelPlacements();
std::span<const ui::SkinButton> VideoPanelButtons();

// The Record/Stop button's bitmaps, by state.
ui::SkinBitmaps RecordButtonBitmaps(bool recording);

// Top-left corner of the panel on a screen of the given size.
struct PanelOrigin {
    int x;
    int y;
};
PanelOrigin VideoPanelOrigin(int screenWidth, int screenHeight);

enum class PanelClick {
    kNone,
    kMoveWindow,
    kToggleLimit,
    kNoCompression,
    kHighQuality,
    kLowQuality,
    kToggleTimeStamp,
    kToggleCaption,
};
// A left press at client (x, y); labels act only while idle.
PanelClick ClassifyPanelClick(int x, int y, bool idle);

// A camera button held down: the command queued at the press, and the value
// overlay it drives (the release always queues the stop command).
enum class HoldOverlay { kNone, kZoom, kIris };
struct HoldButton {
    int controlId;
    std::uint32_t pressCommand;
    HoldOverlay overlay;
};
std::span<const HoldButton> VideoPanelHoldButtons();
inline constexpr std::uint32_t kStopMoveCommand = 0x2F0005;

// One-click camera buttons and their commands.
struct ClickButton {
    int controlId;
    std::uint32_t command;
};
std::span<const ClickButton> VideoPanelClickButtons();

}  // namespace zvp::recording
