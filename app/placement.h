// Where a picture goes in the main window for each view, where its texts sit,
// and which part of it is visible when the picture is larger than the screen.
// Pure arithmetic, so every view and screen size can be checked without a
// window; the Win32 renderer feeds it the live screen and client sizes.
#pragma once

#include <cstdint>
#include <optional>

namespace zvp {

// The view modes as the application stores them (the low four bits are the
// resolution code of the frame).
inline constexpr uint8_t kPlacementViewFull = 1;
inline constexpr uint8_t kPlacementViewHalf = 2;
inline constexpr uint8_t kPlacementViewQuarter = 4;
inline constexpr uint8_t kPlacementViewScreen = 17;

struct ScreenSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The five values the renderer keeps in ViewerApp::placement, in that order.
struct Placement {
    int32_t destX = 0;  // top-left corner in the main window's client area, always even
    int32_t destY = 0;
    int32_t textBottom = 0;  // row of the bottom-line texts, from the top of the visible part
    int32_t srcX = 0;        // left and top of the visible part of the picture
    int32_t srcY = 0;

    bool operator==(const Placement&) const = default;
};

// `area` is the picture area of the view (1280 x 1024 or 640 x 512);
// `clientBottom` the bottom of the main window's client area (used in the Full
// view only). An unknown view mode has no placement.
std::optional<Placement> ComputePlacement(uint8_t viewMode, ScreenSize screen, ScreenSize area,
                                          int32_t clientBottom);

// The left and top of the visible part of a picture of `area` on `screen`:
// centred when the screen is smaller, else 0.
struct SourceOffset {
    int32_t x = 0;
    int32_t y = 0;
};
SourceOffset VisibleOffset(ScreenSize screen, ScreenSize area);

// The screen test made before every draw. The program needs 1024 x 720 and
// shows the whole picture of the large views only from 1280 x 1024 on.
enum class ScreenVerdict {
    Unchanged,  // same size as at the last test: nothing to say
    TooSmall,   // below 1024 x 720: the program ends
    CutOff,     // below 1280 x 1024: warn once, then go on
    Enough,
};

// Compares `screen` with the size of the last test and stores it there.
ScreenVerdict TestScreen(ScreenSize screen, ScreenSize& lastTested);

}  // namespace zvp
