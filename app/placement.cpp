/*
 * Turns a view mode and the screen and picture-area sizes into the five values the renderer keeps.
 * It also works out which part of an oversized picture stays visible, and rates a screen size
 * against the program's minimum and whole-picture sizes. ComputePlacement and VisibleOffset halve
 * the overhang the same way, so for the Full and Screen views srcX/srcY match the visible offset.
 * TestScreen keeps the last size in the caller's variable, so each verdict comes once per change
 * of size.
 */
#include "app/placement.h"

#include <algorithm>

namespace zvp {
namespace {

constexpr uint32_t kMinimumWidth = 1024;
constexpr uint32_t kMinimumHeight = 720;
constexpr uint32_t kWholePictureWidth = 1280;
constexpr uint32_t kWholePictureHeight = 1024;
// The bottom-line texts sit this far above the bottom of the visible picture.
constexpr int32_t kTextLift = 20;

// Offset that centres `area` on a smaller `screen`, measured in the picture.
int32_t CentredInPicture(uint32_t screen, uint32_t area) {
    // Halved by a shift, so rounded down. Screen 1024 on area 1280 gives 256 >> 1 = 128, and equal
    // sizes give 0.
    return screen <= area ? static_cast<int32_t>((area - screen) >> 1) : 0;
}

// Offset that centres `area` on a larger `screen`, measured on the screen.
int32_t CentredOnScreen(uint32_t screen, uint32_t area) {
    // Screen 1920 on area 1280 gives 640 >> 1 = 320; a screen no larger than the area gives 0.
    return screen > area ? static_cast<int32_t>((screen - area) >> 1) : 0;
}

// Clears the low bit, so an odd value drops by one: 321 becomes 320 and −3 becomes −4.
int32_t RoundDownToEven(int32_t value) {
    return value - (value & 1);
}

}  // namespace

std::optional<Placement> ComputePlacement(uint8_t viewMode, ScreenSize screen, ScreenSize area,
                                          int32_t clientBottom) {
    Placement placement;
    switch (viewMode) {
        case kPlacementViewFull:
            // Both sides are taken as signed 64-bit values, so a client bottom of 0 gives −20
            // instead of wrapping. With a client bottom of 700 and area height 1024, the texts sit
            // at 680. The picture itself stays at 0, 0.
            placement.textBottom =
                std::min<int64_t>(clientBottom, static_cast<int64_t>(area.height)) - kTextLift;
            placement.srcX = CentredInPicture(screen.width, area.width);
            placement.srcY = CentredInPicture(screen.height, area.height);
            break;
        case kPlacementViewHalf:
            // Half and Quarter sit at fixed places with no cut, whatever the screen. Like every
            // view they pass the even rounding below, so destX 45 becomes 44 and 205 becomes 204.
            placement = {45, 46, 492, 0, 0};
            break;
        case kPlacementViewQuarter:
            placement = {205, 174, 236, 0, 0};
            break;
        case kPlacementViewScreen:
            placement.destX = CentredOnScreen(screen.width, area.width);
            placement.destY = CentredOnScreen(screen.height, area.height);
            // On a 1920 × 1080 screen with a 1280 × 1024 area, destX is 320, destY is 28,
            // textBottom is 1024 − 20 = 1004 and srcX, srcY are 0.
            placement.textBottom = static_cast<int32_t>(
                (screen.height <= area.height ? screen.height : area.height) - kTextLift);
            placement.srcX = CentredInPicture(screen.width, area.width);
            placement.srcY = CentredInPicture(screen.height, area.height);
            break;
        default:
            return std::nullopt;
    }
    placement.destX = RoundDownToEven(placement.destX);
    placement.destY = RoundDownToEven(placement.destY);
    return placement;
}

SourceOffset VisibleOffset(ScreenSize screen, ScreenSize area) {
    SourceOffset offset;
    if (screen.width < area.width) {
        offset.x = static_cast<int32_t>((area.width - screen.width) >> 1);
    }
    if (screen.height < area.height) {
        offset.y = static_cast<int32_t>((area.height - screen.height) >> 1);
    }
    return offset;
}

// A size equal to the last tested one returns Unchanged at once. Any other size is stored before
// it is rated: 800 × 600 is TooSmall, 1024 × 768 is CutOff and 1280 × 1024 is Enough.
ScreenVerdict TestScreen(ScreenSize screen, ScreenSize& lastTested) {
    if (screen.width == lastTested.width && screen.height == lastTested.height) {
        return ScreenVerdict::Unchanged;
    }
    lastTested = screen;
    if (screen.width < kMinimumWidth || screen.height < kMinimumHeight) {
        return ScreenVerdict::TooSmall;
    }
    if (screen.width < kWholePictureWidth || screen.height < kWholePictureHeight) {
        return ScreenVerdict::CutOff;
    }
    return ScreenVerdict::Enough;
}

}  // namespace zvp
