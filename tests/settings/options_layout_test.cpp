/*
 * Exercises the options dialog's layout helpers with fixed numbers. ClassifyOptionsClick maps a
 * client point and the high-speed flag to an OptionsClick. CentreOptionsDialog places the
 * fixed-size dialog on a screen. DelaySeconds and DelayFromSeconds convert the delay between
 * milliseconds and whole seconds.
 */
#include "settings/options_layout.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

struct ClickCase {
    int x, y;
    bool highSpeed;
    OptionsClick expected;
};

// The rows sit one pixel inside and outside each edge, so every bound is shown inclusive. The drag
// strip covers y 0 to 21. Always Full covers x 35 to 228 and y 259 to 295. Safe Mode covers x 35
// to 334 and y 300 to 320, and counts only when highSpeed is true.
TEST(ClassifyOptionsClick, LabelAreasAreInclusiveAndSafeModeNeedsHighSpeed) {
    const ClickCase cases[] = {
        // The top strip drags the dialog wherever the x is.
        {0, 0, true, OptionsClick::kMoveWindow},
        {409, 21, false, OptionsClick::kMoveWindow},
        {100, 22, true, OptionsClick::kNothing},
        // Always Full label, corners and just outside.
        {35, 259, true, OptionsClick::kToggleAlwaysFull},
        {228, 295, false, OptionsClick::kToggleAlwaysFull},
        {34, 270, true, OptionsClick::kNothing},
        {229, 270, true, OptionsClick::kNothing},
        {100, 258, true, OptionsClick::kNothing},
        {100, 296, true, OptionsClick::kNothing},
        // Safe Mode label only at high speed.
        {35, 300, true, OptionsClick::kToggleSafeMode},
        {334, 320, true, OptionsClick::kToggleSafeMode},
        {35, 300, false, OptionsClick::kNothing},
        {200, 310, false, OptionsClick::kNothing},
        {335, 310, true, OptionsClick::kNothing},
        {100, 321, true, OptionsClick::kNothing},
        {100, 299, true, OptionsClick::kNothing},
    };
    for (const ClickCase& c : cases) {
        // The streamed point and flag name the failing row, since the table itself carries no
        // labels.
        EXPECT_EQ(ClassifyOptionsClick(c.x, c.y, c.highSpeed), c.expected)
            << c.x << "," << c.y << " highSpeed=" << c.highSpeed;
    }
}

TEST(CentreOptionsDialog, CentresTheFixedSize) {
    // The numbers fit a 410 by 366 dialog with the leftover halved and rounded down: (1280 - 410)
    // / 2 = 435, (1025 - 410) / 2 = 307.5 becomes 307, and (721 - 366) / 2 = 177.5 becomes 177.
    EXPECT_EQ(CentreOptionsDialog(1280, 1024).x, 435);
    EXPECT_EQ(CentreOptionsDialog(1280, 1024).y, 329);
    EXPECT_EQ(CentreOptionsDialog(1025, 721).x, 307);
    EXPECT_EQ(CentreOptionsDialog(1025, 721).y, 177);
}

TEST(DelaySeconds, WholeSecondsRoundTripDropsTheRemainder) {
    // 3500 ms truncates to 3 s, so converting back gives 3000 rather than 3500. 999 falls to 0,
    // and 30000 survives the round trip unchanged.
    EXPECT_EQ(DelaySeconds(3500), 3u);
    EXPECT_EQ(DelayFromSeconds(DelaySeconds(3500)), 3000u);
    EXPECT_EQ(DelaySeconds(999), 0u);
    EXPECT_EQ(DelayFromSeconds(DelaySeconds(30000)), 30000u);
}

}  // namespace
}  // namespace zvp
