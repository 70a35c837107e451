/*
 * Turns a snapshot of the application's state into the texts painted on a live picture. Each text
 * is placed relative to the placement's source corner. BuildOverlays adds them in painting order
 * to a fixed OverlayList: notices first, then the zoom or iris reading, the quick-save notice and
 * the recall texts. In resend mode it stops before the grid and recall texts.
 */
#include "app/renderer_overlays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device/camera_commands.h"

namespace zvp {
namespace {

// Zoom and iris replies that the overlays read.
constexpr uint32_t kZoomReplyFloor = 0x69800000u;
constexpr uint32_t kZoomOpticalMax = 1667;
constexpr uint32_t kZoomNotReading = 2560;
constexpr uint32_t kIrisNotReading1 = 1280;
constexpr uint32_t kIrisNotReading2 = 2560;

struct GridGeometry {
    int32_t x0, y0, dx, dy;
};

// The grid's top-left digit position and its cell steps in each view.
GridGeometry GridOf(uint8_t viewMode) {
    switch (viewMode) {
        case kPlacementViewHalf:
            return {190, 150, 126, 100};
        case kPlacementViewQuarter:
            return {95, 65, 63, 55};
        default:  // Full and Screen
            return {406, 318, 232, 188};
    }
}

// Left edge of the recall texts; `wideLift` is how far left of the middle of
// the screen they start in the full-resolution views.
int32_t RecallBase(const OverlayState& state, int32_t wideLift, int32_t half, int32_t quarter) {
    switch (state.viewMode) {
        case kPlacementViewHalf:
            return half;
        case kPlacementViewQuarter:
            return quarter;
        default:
            return static_cast<int32_t>(state.screenWidth / 2) - wideLift;
    }
}

// A text with a black shadow one pixel right and down.
void AddShadowed(OverlayList& list, const char* text, OverlayColour colour, int32_t x, int32_t y) {
    list.Add(text, kOverlayBlack, x + 1, y + 1);
    list.Add(text, colour, x, y);
}

void AddReading(OverlayList& list, const OverlayState& state) {
    const int32_t x = state.placement.srcX + 9;
    const int32_t y = state.placement.srcY + state.placement.textBottom;
    char text[48];
    // A reply counts when it is at or above the floor or its low 16 bits are zero; a zero reply
    // shows as "Zoom Value : 0000".
    const bool zoomValid = state.zoomReply >= kZoomReplyFloor || (state.zoomReply & 0xFFFF) == 0;
    if (state.zoomShown && zoomValid) {
        const uint32_t value = state.zoomReply & 0xFFFF;
        // Above 1667 the value is shown in red as digital zoom, except 2560, for which nothing is
        // written.
        if (value > kZoomOpticalMax) {
            if (value != kZoomNotReading) {
                std::snprintf(text, sizeof text, "Zoom Value : %4.4d (Digital Zoom)",
                              static_cast<int>(value));
                AddShadowed(list, text, kOverlayRed, x, y);
            }
        } else {
            std::snprintf(text, sizeof text, "Zoom Value : %4.4d", static_cast<int>(value));
            AddShadowed(list, text, kOverlayYellow, x, y);
        }
    } else if (state.irisShown) {
        const uint32_t value = state.irisReply & 0xFFFF;
        if (value != kIrisNotReading1 && value != kIrisNotReading2) {
            std::snprintf(text, sizeof text, "IRIS Value : %3.3d", static_cast<int>(value));
            AddShadowed(list, text, kOverlayYellow, x, y);
        }
    }
}

void AddGridDigits(OverlayList& list, uint8_t viewMode) {
    const GridGeometry g = GridOf(viewMode);
    // The eight outer cells of the 3 x 3 grid, numbered row by row.
    const int32_t cells[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    // All eight black shadows come first, one pixel right and down, so every yellow digit is
    // painted over them. In the Half view, digit 5 (cell 2, 1) lands at 442, 250.
    for (OverlayColour colour : {kOverlayBlack, kOverlayYellow}) {
        const int32_t shift = colour == kOverlayBlack ? 1 : 0;
        for (int digit = 0; digit < 8; ++digit) {
            const char text[2] = {static_cast<char>('1' + digit), '\0'};
            list.Add(text, colour, g.x0 + cells[digit][0] * g.dx + shift,
                     g.y0 + cells[digit][1] * g.dy + shift);
        }
    }
}

}  // namespace

void OverlayList::Add(const char* text, OverlayColour colour, int32_t x, int32_t y) {
    // Texts past the 32nd are dropped without notice.
    if (count_ == kCapacity) {
        return;
    }
    OverlayText& slot = texts_[count_++];
    // At most 39 characters are kept, leaving room for the terminator.
    const size_t length = std::min(std::strlen(text), slot.text.size() - 1);
    std::memcpy(slot.text.data(), text, length);
    slot.text[length] = '\0';
    slot.colour = colour;
    slot.x = x;
    slot.y = y;
}

OverlayList BuildOverlays(const OverlayState& state) {
    OverlayList list;
    const int32_t sX = state.placement.srcX;
    const int32_t sY = state.placement.srcY;
    if (!state.liveRunning || state.stillShown) {
        AddShadowed(list, kPleaseWaitText, kOverlayYellow, sX + 9, sY + 6);
    }
    AddReading(list, state);
    if (state.quickSaveBusy) {
        list.Add(kQuickSavingText, kOverlayRed, sX + 5, sY + 25);
    }
    if (state.resendMode) {
        return list;
    }
    if (state.status2 & status2::kRecallSelection) {
        AddGridDigits(list, state.viewMode);
    }
    // The memory number is bits 4 to 7 of status2, so 0 to 15.
    const int memory = static_cast<int>((state.status2 >> 4) & 15);
    char text[32];
    if (state.status2 & status2::kRecalled) {
        std::snprintf(text, sizeof text, "Recall %d", memory);
        // Worked example: Full view on a 1280-wide screen gives 640 - 50 + 5 = 595, added to srcX.
        AddShadowed(list, text, kOverlayRed, sX + RecallBase(state, 50, 278, 128) + 5, sY + 25);
    }
    if (state.status2 & status2::kDivided) {
        std::snprintf(text, sizeof text, "Divide & Recall %d", memory);
        AddShadowed(list, text, kOverlayRed, sX + RecallBase(state, 54, 268, 108) + 5, sY + 25);
    }
    return list;
}

}  // namespace zvp
