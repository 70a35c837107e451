/*
 * Checks the dialog's pure rules without any window: the mode byte each button gives from the
 * current byte, which slider and histogram option it brings, the latch slots and latched bitmaps,
 * the rotation slider to degree mapping, and the press area of the histogram label. The dialog
 * test drives the same rules through real messages.
 */
#include "imaging/dip_dialog_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "resources/resource_ids.h"

namespace zvp {
namespace {

TEST(DipDialogRules, ModeByteAfterEachButton) {
    struct Case {
        int id;
        uint8_t before;
        uint8_t after;
        DipSlider slider;
        bool histogram;
    };
    // Bit 16 is the histogram flag. Normal and BW keep it (64|16=80 becomes 128|16=144, and 144
    // becomes 80), while every other mode drops it. Negative from 144 gives plain 32, and
    // Binarization gives 96 from any byte. Stretching maps to 0 and leaves its slider Unchanged.
    const Case cases[] = {
        {IDC_DIP_NORMAL, 32, 128, DipSlider::None, true},
        {IDC_DIP_NORMAL, 64 | 16, 128 | 16, DipSlider::None, true},
        {IDC_DIP_BW, 128 | 16, 64 | 16, DipSlider::None, true},
        {IDC_DIP_BW, 128, 64, DipSlider::None, true},
        {IDC_DIP_NEGATIVE, 128 | 16, 32, DipSlider::None, false},
        {IDC_DIP_BINARIZATION, 128 | 16, 96, DipSlider::Threshold, false},
        {IDC_DIP_EDGE, 128, 1, DipSlider::None, false},
        {IDC_DIP_EMBOSS, 128, 2, DipSlider::None, false},
        {IDC_DIP_ROTATE, 128, 3, DipSlider::Rotation, false},
        {IDC_DIP_SHARPNESS, 64 | 16, 4, DipSlider::Sharpness, false},
        {IDC_DIP_STRETCHING, 128, 0, DipSlider::Unchanged, false},
    };
    for (const Case& c : cases) {
        const DipModeButton* button = FindDipModeButton(c.id);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(DipModeAfter(*button, c.before), c.after) << c.id << " " << int(c.before);
        EXPECT_EQ(button->slider, c.slider) << c.id;
        EXPECT_EQ(DipAllowsHistogram(*button), c.histogram) << c.id;
    }
    // Reset is a button but not a mode button, so the table lookup returns null for it.
    EXPECT_EQ(FindDipModeButton(IDC_DIP_RESET), nullptr);
}

// A negative latchIndex marks a button that never latches, and it must have no latched bitmap.
// Each latching button needs an index below kDipLatchCount that no other button uses, plus a
// latched bitmap that differs from its normal one.
TEST(DipDialogRules, SevenLatchingButtonsEachWithItsOwnFlagAndLook) {
    std::set<int> latches;
    for (const DipModeButton& button : DipModeButtons()) {
        if (button.latchIndex < 0) {
            EXPECT_EQ(button.skin.latched, 0) << button.controlId;
            continue;
        }
        EXPECT_LT(button.latchIndex, kDipLatchCount);
        // set::insert returns false in .second for an index already seen, which catches two
        // buttons sharing one latch slot.
        EXPECT_TRUE(latches.insert(button.latchIndex).second) << button.controlId;
        EXPECT_NE(button.skin.latched, 0) << button.controlId;
        EXPECT_NE(button.skin.latched, button.skin.normal) << button.controlId;
    }
    // Distinct indices below kDipLatchCount that number kDipLatchCount must fill every slot from 0
    // upward.
    EXPECT_EQ(latches.size(), static_cast<size_t>(kDipLatchCount));
    EXPECT_EQ(FindDipModeButton(IDC_DIP_BINARIZATION)->skin.latched, IDB_DIP_BINARIZATION_LATCHED);
}

TEST(DipDialogRules, RotationBoxAndLabelArea) {
    // Slider 0 reads -180 degrees, 180 reads 0, and kRotationMax reads +180.
    EXPECT_EQ(RotationDegrees(0), -180);
    EXPECT_EQ(RotationDegrees(180), 0);
    EXPECT_EQ(RotationDegrees(kRotationMax), 180);
    // The accepted area includes x=30 and y=78 and rejects x=29, x=83, y=77 and y=91.
    EXPECT_TRUE(IsHistogramLabelPress(50, 85));
    EXPECT_TRUE(IsHistogramLabelPress(30, 78));
    EXPECT_FALSE(IsHistogramLabelPress(83, 85));
    EXPECT_FALSE(IsHistogramLabelPress(29, 85));
    EXPECT_FALSE(IsHistogramLabelPress(50, 91));
    EXPECT_FALSE(IsHistogramLabelPress(50, 77));
}

}  // namespace
}  // namespace zvp
