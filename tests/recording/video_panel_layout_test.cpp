/*
 * Pins the Video Panel's layout tables and click areas. It checks which label area a panel point
 * hits, the placements and skin bitmaps of the buttons, where the panel sits on screen, and which
 * camera command each hold or click button sends. Each entry is compared against fixed resource
 * and command numbers, so a changed table value fails here.
 */
#include "recording/video_panel_layout.h"

#include <gtest/gtest.h>

#include <set>

#include "resources/resource_ids.h"

namespace zvp::recording {
namespace {

// Areas include both edges: y 21 is in the top strip and 22 is not, and x 138 is in the limit
// label while 139 is not. Only the strip answers while recording; every other area gives kNone
// unless idle.
TEST(VideoPanelClicks, LabelAreasWithInclusiveBoundsActOnlyWhileIdle) {
    struct Case {
        int x, y;
        bool idle;
        PanelClick click;
    };
    const Case cases[] = {
        {100, 5, true, PanelClick::kMoveWindow},
        {100, 21, false, PanelClick::kMoveWindow},  // the strip works while recording
        {100, 22, true, PanelClick::kNone},
        {27, 277, true, PanelClick::kToggleLimit},
        {138, 288, true, PanelClick::kToggleLimit},
        {139, 288, true, PanelClick::kNone},
        {26, 280, true, PanelClick::kNone},  // the box itself handles its own clicks
        {100, 276, true, PanelClick::kNone},
        {128, 351, true, PanelClick::kNoCompression},
        {128, 367, true, PanelClick::kNoCompression},
        {156, 372, true, PanelClick::kHighQuality},
        {146, 408, true, PanelClick::kLowQuality},
        {147, 400, true, PanelClick::kNone},
        {186, 441, true, PanelClick::kToggleTimeStamp},
        {197, 475, true, PanelClick::kToggleCaption},
        {197, 476, true, PanelClick::kNone},
        {100, 360, false, PanelClick::kNone},
        {100, 465, false, PanelClick::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyPanelClick(c.x, c.y, c.idle), c.click) << c.x << "," << c.y;
    }
}

// Each placement must have a distinct control id and lie wholly inside the panel, and there must
// be 36 of them.
TEST(VideoPanelLayout, PlacementButtonsAndOrigin) {
    std::set<int> placed;
    for (const ui::ControlPlacement& placement : VideoPanelPlacements()) {
        EXPECT_TRUE(placed.insert(placement.controlId).second) << placement.controlId;
        EXPECT_LE(placement.rect.x + placement.rect.width, kPanelWidth);
        EXPECT_LE(placement.rect.y + placement.rect.height, kPanelHeight);
    }
    EXPECT_EQ(placed.size(), 36u);

    const ui::SkinBitmaps* lampLow = ui::FindSkinButton(VideoPanelButtons(), IDC_REC_LAMP_LOW);
    ASSERT_NE(lampLow, nullptr);
    EXPECT_EQ(lampLow->pressed, 515);
    const ui::SkinBitmaps* icon = ui::FindSkinButton(VideoPanelButtons(), IDC_REC_AVI_ICON);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->disabled, 492);
    const ui::SkinBitmaps* dip = ui::FindSkinButton(VideoPanelButtons(), IDC_REC_DIP);
    ASSERT_NE(dip, nullptr);
    EXPECT_EQ(dip->normal, 280);
    // The record button's bitmaps differ by its bool argument. With true it has no disabled
    // bitmap, which is 0.
    EXPECT_EQ(RecordButtonBitmaps(false).normal, 493);
    EXPECT_EQ(RecordButtonBitmaps(true).pressed, 496);
    EXPECT_EQ(RecordButtonBitmaps(true).disabled, 0);

    // The origin's x moves by half the change in screen width: widths 1280 and 1024 differ by 256,
    // and the origins differ by 128.
    EXPECT_EQ(VideoPanelOrigin(1280, 1024).x, 882);
    EXPECT_EQ(VideoPanelOrigin(1280, 1024).y, 133);
    EXPECT_EQ(VideoPanelOrigin(1024, 768).x, 754);
}

TEST(VideoPanelButtons, HoldAndClickCommands) {
    struct Case {
        int id;
        std::uint32_t command;
        HoldOverlay overlay;
    };
    const Case holds[] = {
        {IDC_REC_WIDE, 0x26000A, HoldOverlay::kZoom},
        {IDC_REC_TELE, 0x260005, HoldOverlay::kZoom},
        {IDC_REC_IRIS_MINUS, 0x21000A, HoldOverlay::kIris},
        {IDC_REC_FAR, 0x250005, HoldOverlay::kNone},
        {IDC_REC_RED_MINUS, 0x23000A, HoldOverlay::kNone},
    };
    // Each listed id must appear among the 10 hold buttons with this press command and overlay.
    // The zoom and iris entries carry an overlay, while FAR and RED_MINUS have none.
    for (const Case& c : holds) {
        bool found = false;
        for (const HoldButton& button : VideoPanelHoldButtons()) {
            if (button.controlId == c.id) {
                found = true;
                EXPECT_EQ(button.pressCommand, c.command) << c.id;
                EXPECT_EQ(button.overlay, c.overlay) << c.id;
            }
        }
        EXPECT_TRUE(found) << c.id;
    }
    EXPECT_EQ(VideoPanelHoldButtons().size(), 10u);
    EXPECT_EQ(kStopMoveCommand, 0x2F0005u);
    // Lamp low's click command is checked only where it appears in the click table.
    for (const ClickButton& button : VideoPanelClickButtons()) {
        if (button.controlId == IDC_REC_LAMP_LOW) {
            EXPECT_EQ(button.command, 0x030008u);
        }
    }
}

}  // namespace
}  // namespace zvp::recording
