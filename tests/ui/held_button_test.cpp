// The held-button rules: which draws start and end a motion, for the panels
// (a repaint while held restarts it) and the Video Panel (only a change of
// selection counts), and the flags the driver keeps per button.
#include "ui/held_button.h"

#include <gtest/gtest.h>

#include <vector>

namespace zvp::ui {
namespace {

// Draws fed to the rule: selectionChanged marks a change of selection, whole a full repaint, and a
// draw with neither set stands for a focus-only draw.
constexpr HeldButtonDraw kPressed{.selectionChanged = true, .selected = true};
constexpr HeldButtonDraw kLetGo{.selectionChanged = true, .selected = false};
constexpr HeldButtonDraw kRepaintPressed{.whole = true, .selected = true};
constexpr HeldButtonDraw kRepaintUp{.whole = true, .selected = false};
constexpr HeldButtonDraw kFocusOnlyPressed{.selected = true};
constexpr HeldButtonDraw kFocusOnlyUp{};

// One row: a repaint mode, whether the button is held before the draw, the draw, and the release
// and press steps expected from it.
struct Case {
    const char* name;
    HeldRepaint repaint;
    bool held;
    HeldButtonDraw draw;
    bool release;
    bool press;
};

// Built once and shared by both tests, so the pure rule and the per-button driver are held to the
// same rows.
const std::vector<Case>& Cases() {
    // With kRestarts a full repaint while held gives release then press, restarting the motion;
    // with kIgnored only selection changes act, and a selected draw while held presses again
    // without a release.
    static const std::vector<Case> cases{
        // The panels.
        {"press", HeldRepaint::kRestarts, false, kPressed, false, true},
        {"let go", HeldRepaint::kRestarts, true, kLetGo, true, false},
        {"let go unheld", HeldRepaint::kRestarts, false, kLetGo, false, false},
        {"repaint while held", HeldRepaint::kRestarts, true, kRepaintPressed, true, true},
        {"repaint after let go", HeldRepaint::kRestarts, true, kRepaintUp, true, false},
        {"repaint of an idle button", HeldRepaint::kRestarts, false, kRepaintUp, false, false},
        {"focus draw while held", HeldRepaint::kRestarts, true, kFocusOnlyPressed, false, true},
        {"focus draw of an idle button", HeldRepaint::kRestarts, false, kFocusOnlyUp, false, false},
        // The Video Panel.
        {"press", HeldRepaint::kIgnored, false, kPressed, false, true},
        {"press again while held", HeldRepaint::kIgnored, true, kPressed, false, true},
        {"let go", HeldRepaint::kIgnored, true, kLetGo, true, false},
        {"let go unheld", HeldRepaint::kIgnored, false, kLetGo, false, false},
        {"repaint while held", HeldRepaint::kIgnored, true, kRepaintPressed, false, false},
        {"repaint after let go", HeldRepaint::kIgnored, true, kRepaintUp, false, false},
        {"focus draw while held", HeldRepaint::kIgnored, true, kFocusOnlyPressed, false, false},
    };
    return cases;
}

TEST(HeldButtons, EachDrawGivesItsSteps) {
    for (const Case& c : Cases()) {
        // StepsForDraw is the stateless rule: the held flag goes in and the steps come out.
        const HeldButtonSteps steps = StepsForDraw(c.held, c.draw, c.repaint);
        EXPECT_EQ(steps.release, c.release) << c.name;
        EXPECT_EQ(steps.press, c.press) << c.name;
    }
}

TEST(HeldButtons, TheFlagFollowsTheStepsAndEachButtonHasItsOwn) {
    for (const Case& c : Cases()) {
        // Two buttons, so index 0 shows that a draw of button 1 leaves another button's flag
        // alone.
        HeldButtons buttons(2, c.repaint);
        if (c.held) {
            // A held start is reached through a real press draw rather than by setting the flag.
            buttons.Draw(1, kPressed);
        }
        ASSERT_EQ(buttons.Held(1), c.held) << c.name;
        const HeldButtonSteps steps = buttons.Draw(1, c.draw);
        EXPECT_EQ(steps.release, c.release) << c.name;
        EXPECT_EQ(steps.press, c.press) << c.name;
        // Held afterwards means pressed now, or held before and not released; e.g. "repaint after
        // let go" under kRestarts has held true and release true, press false, so the flag ends
        // false.
        EXPECT_EQ(buttons.Held(1), c.press || (c.held && !c.release)) << c.name;
        EXPECT_FALSE(buttons.Held(0)) << c.name;
    }
}

// A table of one button: index 1 lies outside it and is reported as not held.
TEST(HeldButtons, AButtonOutsideTheTableIsNeverHeld) {
    HeldButtons buttons(1, HeldRepaint::kRestarts);
    buttons.Draw(0, kPressed);
    EXPECT_TRUE(buttons.Held(0));
    EXPECT_FALSE(buttons.Held(1));
}

}  // namespace
}  // namespace zvp::ui
