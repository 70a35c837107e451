// Which point of the document lies under the mouse. The picture sits in the
// main window differently in every view: the Quarter and Half pictures at
// their corner in the skinned window, the Full and Screen pictures centred,
// with only their middle shown when the screen is smaller than they are. The
// pen records document coordinates, so a drawing stays on the document
// whatever view it is seen in. Pure arithmetic, checked for every view
// without a window.
#pragma once

#include <cstdint>
#include <optional>

#include "app/placement.h"
#include "imaging/pen_drawing.h"

namespace zvp {

// The picture as the view shows it: its size on screen, where its visible
// part starts in it and where that part lies in the main window's client area.
struct ShownPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t destX = 0;
    int32_t destY = 0;
    int32_t srcX = 0;
    int32_t srcY = 0;

    bool operator==(const ShownPicture&) const = default;
};

// The shown picture of `viewMode` with the renderer's placement; an unknown
// view shows none.
std::optional<ShownPicture> ShownPictureOf(uint8_t viewMode, const Placement& placement,
                                           ScreenSize area);

// The document point under client point (x, y), or none when the point is
// not on the visible picture (a drag begins only on it).
std::optional<PenPoint> PenPointOnPicture(const ShownPicture& shown, int32_t x, int32_t y);

// The same for a drag that has begun: a point beyond the picture is taken to
// its nearest edge, so a stroke runs out to the edge instead of stopping
// short of it.
PenPoint PenPointTowards(const ShownPicture& shown, int32_t x, int32_t y);

}  // namespace zvp
