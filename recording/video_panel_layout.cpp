/*
 * Keeps the Video Panel's fixed tables as constexpr arrays: control rectangles, skin bitmaps for
 * each owner-drawn button, press-and-hold and one-click camera commands, and the printed-label hit
 * areas. Callers get them as read-only spans, so the tables live for the whole program and no
 * caller can change them. The other functions are pure arithmetic on their arguments: the Record
 * button's bitmaps by state, the panel's screen corner, and the meaning of a press at a client
 * point. Nothing here touches a window, so the same answers hold before and after the panel
 * exists.
 */
#include "recording/video_panel_layout.h"

#include <array>

#include "resources/resource_ids.h"

namespace zvp::recording {
namespace {

// Packs the function into the upper 16 bits and the parameter into the lower: Command(0x26, 5) is
// 0x260005, and kStopMoveCommand 0x2F0005 has the same shape as Command(0x2F, 5).
constexpr std::uint32_t Command(std::uint32_t function, std::uint32_t parameter) {
    return function << 16 | parameter;
}

// Each entry ties a control id to its rectangle. Both skin pictures share one rectangle, and only
// one of them is shown.
constexpr std::array<ui::ControlPlacement, 36> kPlacements{{
    {IDC_REC_SKIN_KOREAN, {0, 0, 243, 650}},
    {IDC_REC_SKIN_ENGLISH, {0, 0, 243, 650}},
    {IDC_REC_CLOSE, {227, 1, 15, 19}},
    {IDC_REC_WIDE, {13, 60, 42, 44}},
    {IDC_REC_TELE, {64, 60, 42, 44}},
    {IDC_REC_IRIS_MINUS, {132, 60, 42, 44}},
    {IDC_REC_IRIS_PLUS, {183, 60, 42, 44}},
    {IDC_REC_NEAR, {12, 112, 44, 26}},
    {IDC_REC_FAR, {63, 112, 44, 26}},
    {IDC_REC_BLUE_MINUS, {131, 112, 44, 26}},
    {IDC_REC_BLUE_PLUS, {182, 112, 44, 26}},
    {IDC_REC_RED_MINUS, {131, 140, 44, 26}},
    {IDC_REC_RED_PLUS, {182, 140, 44, 26}},
    {IDC_REC_AF, {13, 172, 42, 44}},
    {IDC_REC_AWC, {64, 172, 42, 44}},
    {IDC_REC_LAMP_UP, {116, 190, 40, 26}},
    {IDC_REC_LAMP_LOW, {158, 190, 40, 26}},
    {IDC_REC_LAMP_OFF, {200, 190, 40, 26}},
    {IDC_REC_FRAME_RATE, {102, 254, 24, 12}},
    {IDC_REC_FRAME_DOWN, {132, 253, 16, 17}},
    {IDC_REC_FRAME_UP, {148, 253, 16, 17}},
    {IDC_REC_LIMIT_ON, {12, 274, 15, 15}},
    {IDC_REC_LIMIT, {102, 294, 24, 12}},
    {IDC_REC_LIMIT_DOWN, {132, 293, 16, 17}},
    {IDC_REC_LIMIT_UP, {148, 293, 16, 17}},
    {IDC_REC_ESTIMATE, {28, 312, 200, 12}},
    {IDC_REC_NO_COMPRESSION, {12, 353, 15, 15}},
    {IDC_REC_MPEG4_HIGH, {12, 373, 15, 15}},
    {IDC_REC_MPEG4_LOW, {12, 393, 15, 15}},
    {IDC_REC_TIME_STAMP, {12, 441, 15, 15}},
    {IDC_REC_CAPTION_ON, {12, 461, 15, 15}},
    {IDC_REC_CAPTION, {28, 478, 200, 16}},
    {IDC_REC_AVI_ICON, {128, 508, 55, 55}},
    {IDC_REC_CLOCK, {28, 530, 80, 16}},
    {IDC_REC_RECORD, {7, 594, 60, 38}},
    {IDC_REC_DIP, {71, 594, 40, 38}},
}};

// Each owner-drawn button's three bitmap ids. Frame and limit down share one triple, as do frame
// and limit up, so both spinners look alike.
constexpr std::array<ui::SkinButton, 22> kButtons{{
    {IDC_REC_WIDE, {315, 405, 357}},       {IDC_REC_TELE, {314, 404, 356}},
    {IDC_REC_IRIS_MINUS, {288, 374, 330}}, {IDC_REC_IRIS_PLUS, {289, 375, 331}},
    {IDC_REC_NEAR, {292, 378, 334}},       {IDC_REC_FAR, {283, 369, 325}},
    {IDC_REC_BLUE_MINUS, {276, 361, 319}}, {IDC_REC_BLUE_PLUS, {277, 362, 320}},
    {IDC_REC_RED_MINUS, {307, 396, 349}},  {IDC_REC_RED_PLUS, {308, 397, 350}},
    {IDC_REC_AF, {273, 358, 316}},         {IDC_REC_AWC, {275, 360, 318}},
    {IDC_REC_LAMP_UP, {291, 377, 333}},    {IDC_REC_LAMP_LOW, {513, 515, 514}},
    {IDC_REC_LAMP_OFF, {290, 376, 332}},   {IDC_REC_FRAME_DOWN, {488, 490, 489}},
    {IDC_REC_LIMIT_DOWN, {488, 490, 489}}, {IDC_REC_FRAME_UP, {485, 487, 486}},
    {IDC_REC_LIMIT_UP, {485, 487, 486}},   {IDC_REC_AVI_ICON, {491, 0, 492}},
    {IDC_REC_CLOSE, {223, 242, 0}},        {IDC_REC_DIP, {280, 365, 322}},
}};

// Each pair of opposite buttons shares a function code and differs only in the parameter, 0xA for
// one direction and 5 for the other. Only zoom and iris drive an overlay.
constexpr std::array<HoldButton, 10> kHoldButtons{{
    {IDC_REC_WIDE, Command(0x26, 0xA), HoldOverlay::kZoom},
    {IDC_REC_TELE, Command(0x26, 5), HoldOverlay::kZoom},
    {IDC_REC_IRIS_MINUS, Command(0x21, 0xA), HoldOverlay::kIris},
    {IDC_REC_IRIS_PLUS, Command(0x21, 5), HoldOverlay::kIris},
    {IDC_REC_NEAR, Command(0x25, 0xA), HoldOverlay::kNone},
    {IDC_REC_FAR, Command(0x25, 5), HoldOverlay::kNone},
    {IDC_REC_BLUE_MINUS, Command(0x24, 0xA), HoldOverlay::kNone},
    {IDC_REC_BLUE_PLUS, Command(0x24, 5), HoldOverlay::kNone},
    {IDC_REC_RED_MINUS, Command(0x23, 0xA), HoldOverlay::kNone},
    {IDC_REC_RED_PLUS, Command(0x23, 5), HoldOverlay::kNone},
}};

// The three lamp buttons share function 0x03 and differ only in the parameter: 5, 8 or 0xA.
constexpr std::array<ClickButton, 5> kClickButtons{{
    {IDC_REC_AF, Command(0x02, 5)},
    {IDC_REC_AWC, Command(0x01, 5)},
    {IDC_REC_LAMP_UP, Command(0x03, 5)},
    {IDC_REC_LAMP_LOW, Command(0x03, 8)},
    {IDC_REC_LAMP_OFF, Command(0x03, 0xA)},
}};

// A label's hit area: x from the common left bound 27 up to xMax, and y from yFrom to yTo, all
// inclusive.
struct LabelArea {
    int xMax, yFrom, yTo;
    PanelClick click;
};
// The y ranges do not overlap, so the order of search never changes the answer.
constexpr std::array<LabelArea, 6> kLabels{{
    {138, 277, 288, PanelClick::kToggleLimit},
    {128, 351, 367, PanelClick::kNoCompression},
    {156, 372, 387, PanelClick::kHighQuality},
    {146, 391, 408, PanelClick::kLowQuality},
    {186, 441, 456, PanelClick::kToggleTimeStamp},
    {197, 461, 475, PanelClick::kToggleCaption},
}};

}  // namespace

std::span<const ui::ControlPlacement> VideoPanelPlacements() {
    return kPlacements;
}

std::span<const ui::SkinButton> VideoPanelButtons() {
    return kButtons;
}

// Recording and stopped use different bitmap pairs. The third id is 0 in both states.
ui::SkinBitmaps RecordButtonBitmaps(bool recording) {
    return recording ? ui::SkinBitmaps{495, 496, 0} : ui::SkinBitmaps{493, 494, 0};
}

// On a 1920×1080 screen: x = (1920 − 975) / 2 + 730 = 472 + 730 = 1202 (integer division), y =
// (1080 − 758) / 2 = 161.
PanelOrigin VideoPanelOrigin(int screenWidth, int screenHeight) {
    return {(screenWidth - 975) / 2 + 730, (screenHeight - 758) / 2};
}

PanelClick ClassifyPanelClick(int x, int y, bool idle) {
    // The drag strip is tested first, so the panel can be moved even while recording.
    if (y < kPanelDragStrip) {
        return PanelClick::kMoveWindow;
    }
    // Labels are ignored while busy, and nothing left of x = 27 is a label.
    if (!idle || x < 27) {
        return PanelClick::kNone;
    }
    // Example: (100, 380, idle) falls in 372–387 with 100 ≤ 156, giving kHighQuality; (150, 360)
    // fails xMax 128, giving kNone.
    for (const LabelArea& area : kLabels) {
        if (x <= area.xMax && y >= area.yFrom && y <= area.yTo) {
            return area.click;
        }
    }
    return PanelClick::kNone;
}

std::span<const HoldButton> VideoPanelHoldButtons() {
    return kHoldButtons;
}
std::span<const ClickButton> VideoPanelClickButtons() {
    return kClickButtons;
}

}  // namespace zvp::recording
