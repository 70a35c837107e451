/*
 * Holds the picture menu's fixed item tables and the pure lookups over them. PictureMenuItems
 * hands out the top-level list, with the pen colours and the intervals as radio submenus. LookOf
 * turns a PictureState into an item's check and grey, and PenColourOf and IntervalOf map commands
 * to the values they choose. PictureAreaOf turns the renderer's placement into the rectangle a
 * right-click must hit. Nothing here touches a window.
 */
#include "app/picture_menu_rules.h"

#include "app/view_modes.h"

namespace zvp {

namespace {

using Command = PictureCommand;

// Radio choices: LookOf checks the one whose colour equals PictureState::penColour.
constexpr PictureMenuItem kPenColours[] = {
    {L"빨강", Command::kPenRed, {}, true},    {L"파랑", Command::kPenBlue, {}, true},
    {L"초록", Command::kPenGreen, {}, true},  {L"검정", Command::kPenBlack, {}, true},
    {L"노랑", Command::kPenYellow, {}, true},
};

constexpr PictureMenuItem kIntervals[] = {
    {L"끄기", Command::kIntervalOff, {}, true}, {L"1초", Command::kInterval1, {}, true},
    {L"5초", Command::kInterval5, {}, true},    {L"10초", Command::kInterval10, {}, true},
    {L"30초", Command::kInterval30, {}, true},  {L"60초", Command::kInterval60, {}, true},
};

// A submenu entry carries the first of its choices as its command; its non-empty submenu span is
// what makes it a submenu rather than a command.
constexpr PictureMenuItem kMenu[] = {
    {L"그림 복사\tCtrl+C", Command::kCopy},
    {L"좌우 반전\tCtrl+M", Command::kMirror},
    {L"상하 반전\tCtrl+U", Command::kFlip},
    {L"펜\tCtrl+D", Command::kPen},
    {L"펜 색", Command::kPenRed, kPenColours},
    {L"그림 지우기\tDelete", Command::kClearDrawing},
    {L"간격 녹화", Command::kIntervalOff, kIntervals},
};

// The pictures of the views in the skinned window; the large views fill the
// window up to the visible part of their 1280 × 1024 picture.
constexpr int32_t kHalfWidth = 640;
constexpr int32_t kHalfHeight = 512;
constexpr int32_t kQuarterWidth = 320;
constexpr int32_t kQuarterHeight = 256;
constexpr int32_t kLargeWidth = 1280;
constexpr int32_t kLargeHeight = 1024;

// Right and bottom come out exclusive, as Contains expects: at destX 44 a 640-wide picture covers
// columns 44 to 683, so right is 684.
PictureArea AreaAt(const Placement& placement, int32_t width, int32_t height) {
    return {placement.destX, placement.destY, placement.destX + width, placement.destY + height};
}

}  // namespace

std::span<const PictureMenuItem> PictureMenuItems() {
    return kMenu;
}

// Colour and interval commands are settled before the switch, so each of them gets its look from
// the two tests above. Any command the switch does not name shows unchecked and enabled.
PictureItemLook LookOf(PictureCommand command, const PictureState& state) {
    if (const std::optional<PenColour> colour = PenColourOf(command)) {
        return {*colour == state.penColour, false};
    }
    // With recordIntervalSeconds 5 only the five-second item is checked, and every interval item
    // greys while a recording runs.
    if (const std::optional<uint32_t> interval = IntervalOf(command)) {
        // An interval applies from the next recording on.
        return {*interval == state.recordIntervalSeconds, state.recordingOn};
    }
    switch (command) {
        case Command::kCopy:
            // Copying needs a picture, so the item greys until a still or a painted live picture
            // exists.
            return {false, !state.pictureShown};
        case Command::kMirror:
            return {state.mirrorOn, false};
        case Command::kFlip:
            return {state.flipOn, false};
        case Command::kPen:
            return {state.penOn, false};
        case Command::kClearDrawing:
            // Nothing to clear on an empty drawing, so the item greys.
            return {false, state.drawingEmpty};
        default:
            return {};
    }
}

std::optional<PenColour> PenColourOf(PictureCommand command) {
    switch (command) {
        case Command::kPenRed:
            return PenColour::kRed;
        case Command::kPenBlue:
            return PenColour::kBlue;
        case Command::kPenGreen:
            return PenColour::kGreen;
        case Command::kPenBlack:
            return PenColour::kBlack;
        case Command::kPenYellow:
            return PenColour::kYellow;
        default:
            return std::nullopt;
    }
}

std::optional<uint32_t> IntervalOf(PictureCommand command) {
    switch (command) {
        case Command::kIntervalOff:
            return 0;
        case Command::kInterval1:
            return 1;
        case Command::kInterval5:
            return 5;
        case Command::kInterval10:
            return 10;
        case Command::kInterval30:
            return 30;
        case Command::kInterval60:
            return 60;
        default:
            return std::nullopt;
    }
}

// For instance, a Full view on a 1024 × 768 screen has srcX 128 and srcY 128. The area is then
// 1280 − 256 = 1024 wide and 1024 − 256 = 768 high from destX, destY.
std::optional<PictureArea> PictureAreaOf(uint8_t viewMode, const Placement& placement) {
    switch (viewMode) {
        case kViewHalf:
            return AreaAt(placement, kHalfWidth, kHalfHeight);
        case kViewQuarter:
            return AreaAt(placement, kQuarterWidth, kQuarterHeight);
        case kViewFull:
        case kViewScreen:
            // Only the visible part: a smaller screen cuts as much off each side.
            return AreaAt(placement, kLargeWidth - 2 * placement.srcX,
                          kLargeHeight - 2 * placement.srcY);
        default:
            return std::nullopt;
    }
}

}  // namespace zvp
