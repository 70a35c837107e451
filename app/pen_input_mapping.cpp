/*
 * Converts main-window client coordinates into document pen points for each view. ShownPictureOf
 * sizes the picture from the view mode and placement, and PixelUnder shifts a client point by the
 * destination offset and the source origin. PenPointOnPicture rejects points off the visible part,
 * while PenPointTowards passes any point on to PenPointOfPixel.
 */
#include "app/pen_input_mapping.h"

namespace zvp {
namespace {

struct PicturePixel {
    int32_t x;
    int32_t y;
};

PicturePixel PixelUnder(const ShownPicture& shown, int32_t x, int32_t y) {
    // With destX 100 and srcX 0, client x 130 is picture pixel 30. With destX 0 and srcX 200,
    // client x 30 is pixel 230.
    return {x - shown.destX + shown.srcX, y - shown.destY + shown.srcY};
}

}  // namespace

std::optional<ShownPicture> ShownPictureOf(uint8_t viewMode, const Placement& placement,
                                           ScreenSize area) {
    ShownPicture shown{0, 0, placement.destX, placement.destY, placement.srcX, placement.srcY};
    switch (viewMode) {
        case kPlacementViewQuarter:
            shown.width = 320;
            shown.height = 256;
            break;
        case kPlacementViewHalf:
            shown.width = 640;
            shown.height = 512;
            break;
        case kPlacementViewFull:
        case kPlacementViewScreen:
            shown.width = area.width;
            shown.height = area.height;
            break;
        default:
            return std::nullopt;
    }
    // A Full or Screen view with a zero-sized area yields no picture.
    if (shown.width == 0 || shown.height == 0) {
        return std::nullopt;
    }
    return shown;
}

std::optional<PenPoint> PenPointOnPicture(const ShownPicture& shown, int32_t x, int32_t y) {
    const PicturePixel pixel = PixelUnder(shown, x, y);
    // Left of or above the visible part is off the picture even where the
    // picture goes on beyond the screen's edge.
    if (pixel.x < shown.srcX || pixel.y < shown.srcY ||
        pixel.x >= static_cast<int64_t>(shown.width) ||
        pixel.y >= static_cast<int64_t>(shown.height)) {
        return std::nullopt;
    }
    return PenPointOfPixel(pixel.x, pixel.y, shown.width, shown.height);
}

PenPoint PenPointTowards(const ShownPicture& shown, int32_t x, int32_t y) {
    const PicturePixel pixel = PixelUnder(shown, x, y);
    return PenPointOfPixel(pixel.x, pixel.y, shown.width, shown.height);
}

}  // namespace zvp
