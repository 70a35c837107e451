// The picture's context menu, kept free of the window system: its commands,
// its items with their texts in the order the menu shows them, which items
// are checked or greyed in the program's state, and where the picture lies in
// the main window (a right-click anywhere else shows no menu).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/placement.h"
#include "imaging/pen_drawing.h"

namespace zvp {

// The menu's commands; the values are the menu item ids.
enum class PictureCommand : uint16_t {
    kCopy = 1,
    kMirror,
    kFlip,
    kPen,
    kPenRed,
    kPenBlue,
    kPenGreen,
    kPenBlack,
    kPenYellow,
    kClearDrawing,
    kIntervalOff,
    kInterval1,
    kInterval5,
    kInterval10,
    kInterval30,
    kInterval60,
};

// One item: a command, or (with `submenu` not empty) a submenu under `text`.
// Choices of one kind (the pen's colours, the intervals) show a radio mark.
struct PictureMenuItem {
    std::wstring_view text;
    PictureCommand command = PictureCommand::kCopy;
    std::span<const PictureMenuItem> submenu;
    bool radio = false;
};

// The menu's items from top to bottom, Korean first and the key after a tab.
std::span<const PictureMenuItem> PictureMenuItems();

// The program's state as far as the menu and the keys care.
struct PictureState {
    bool pictureShown = false;  // a still, or a live picture already painted
    bool mirrorOn = false;
    bool flipOn = false;
    bool penOn = false;
    PenColour penColour = PenColour::kRed;
    bool drawingEmpty = true;
    bool recordingOn = false;
    uint32_t recordIntervalSeconds = 0;
};

struct PictureItemLook {
    bool checked = false;
    bool greyed = false;
    bool operator==(const PictureItemLook&) const = default;
};

// How the item of `command` looks in `state`. A greyed command does nothing
// when its key is pressed either.
PictureItemLook LookOf(PictureCommand command, const PictureState& state);

// The pen colour a colour item chooses; nothing for other commands.
std::optional<PenColour> PenColourOf(PictureCommand command);
// The recording interval in seconds an interval item chooses (0: every
// picture); nothing for other commands.
std::optional<uint32_t> IntervalOf(PictureCommand command);

// Where the picture lies in the main window's client area in a view, from
// the placement the renderer keeps; right and bottom are exclusive.
struct PictureArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const PictureArea&) const = default;
    bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};
// Nothing for an unknown view mode.
std::optional<PictureArea> PictureAreaOf(uint8_t viewMode, const Placement& placement);

}  // namespace zvp
