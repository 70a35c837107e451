// The bitmap choice of owner-drawn skin buttons, over draw action x item
// state x which bitmaps the button has.
#include "ui/skin_choice.h"

#include <gtest/gtest.h>

#include <array>

namespace zvp::ui {
namespace {

// Each field holds a bitmap id; 0 marks an image the button lacks, and ChooseSkinBitmap returning
// 0 means nothing is drawn.
constexpr SkinBitmaps kFull{
    .normal = 10, .pressed = 20, .disabled = 30, .focus = 40, .latched = 50};
constexpr SkinBitmaps kNoFocus{.normal = 10, .pressed = 20, .disabled = 30};
// Skins with an image left out, to reach the fallbacks: no disabled image here, no pressed image
// in the next.
constexpr SkinBitmaps kNoDisabled{.normal = 10, .pressed = 20};  // close buttons, "Exit"
constexpr SkinBitmaps kNoPressed{.normal = 10, .disabled = 30};  // the AVI disc
constexpr SkinBitmaps kNothing{};

// One row: the skin, the draw's action and state bits, whether the button is latched, and the
// bitmap id expected.
struct Case {
    const char* name;
    const SkinBitmaps* skin;
    unsigned action;
    unsigned state;
    bool latched;
    int expected;
};

// Short names for the action and state bits so each row fits on one line.
constexpr unsigned kEntire = kActionDrawEntire;
constexpr unsigned kSelect = kActionSelect;
constexpr unsigned kFocus = kActionFocus;
constexpr unsigned kSel = kStateSelected;
constexpr unsigned kDis = kStateDisabled;
constexpr unsigned kFoc = kStateFocus;

// Read together the rows give the order disabled, then focus, then pressed, then latched, then
// normal, each skipped when its image is 0; e.g. kNoDisabled with disabled and selected has no
// disabled image, so pressed (20) is chosen, and a focus-only draw with no state shown needs a
// focus image to draw normal (10) again.
constexpr std::array kCases{
    // Plain draws.
    Case{"entire, idle -> normal", &kFull, kEntire, 0, false, 10},
    Case{"selection change, idle -> normal", &kFull, kSelect, 0, false, 10},
    Case{"focus change only, no focus image -> nothing", &kNoFocus, kFocus, 0, false, 0},
    Case{"focus lost with focus image -> normal again", &kFull, kFocus, 0, false, 10},
    Case{"no action bits -> nothing", &kFull, 0, 0, false, 0},
    // Pressed.
    Case{"selection change, selected -> pressed", &kFull, kSelect, kSel, false, 20},
    Case{"entire, selected -> pressed", &kFull, kEntire, kSel, false, 20},
    Case{"focus change while held -> pressed", &kFull, kFocus, kSel, false, 20},
    Case{"selected without pressed image -> normal stays", &kNoPressed, kSelect, kSel, false, 10},
    // Focus.
    Case{"entire, focused -> focus", &kFull, kEntire, kFoc, false, 40},
    Case{"focus change, focused -> focus", &kFull, kFocus, kFoc, false, 40},
    Case{"focused and selected -> focus wins", &kFull, kSelect, kSel | kFoc, false, 40},
    Case{"focused without focus image -> normal", &kNoFocus, kEntire, kFoc, false, 10},
    Case{"focus change without focus image -> nothing", &kNoFocus, kFocus, kFoc, false, 0},
    Case{"focused and selected without focus image -> pressed", &kNoFocus, kSelect, kSel | kFoc,
         false, 20},
    // Disabled wins over everything before it.
    Case{"entire, disabled -> disabled", &kFull, kEntire, kDis, false, 30},
    Case{"disabled, focused, selected -> disabled", &kFull, kEntire, kDis | kFoc | kSel, false, 30},
    Case{"disabled state on a focus-only draw -> disabled", &kFull, kFocus, kDis, false, 30},
    Case{"disabled without disabled image -> normal", &kNoDisabled, kEntire, kDis, false, 10},
    Case{"disabled and held without disabled image -> pressed", &kNoDisabled, kEntire, kDis | kSel,
         false, 20},
    // Latched mode buttons.
    Case{"latched, entire -> latched", &kFull, kEntire, 0, true, 50},
    Case{"latched, selection change -> latched", &kFull, kSelect, 0, true, 50},
    Case{"latched and pressed -> pressed", &kFull, kSelect, kSel, true, 20},
    Case{"latched without latched image -> normal", &kNoFocus, kEntire, 0, true, 10},
    Case{"latched, focus-only draw -> nothing", &kNoFocus, kFocus, 0, true, 0},
    // A button without bitmaps never draws.
    Case{"no bitmaps, entire", &kNothing, kEntire, 0, false, 0},
    Case{"no bitmaps, everything", &kNothing, kEntire | kSelect | kFocus, kSel | kDis | kFoc, true,
         0},
};

// Each row is checked on its own and named in the failure message.
TEST(SkinChoice, FollowsActionStateAndAvailableBitmaps) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ChooseSkinBitmap(*c.skin, c.action, c.state, c.latched), c.expected) << c.name;
    }
}

// FindSkinButton looks a control id up in a table of {id, skin} rows and gives a pointer to that
// row's bitmaps, or null when the id is absent or the table is empty.
TEST(SkinChoice, FindsButtonsByControlId) {
    constexpr std::array<SkinButton, 2> table{{{2, kNoDisabled}, {2014, kFull}}};
    ASSERT_NE(FindSkinButton(table, 2014), nullptr);
    // Reading a field through the pointer checks that the row for 2014 (kFull) was found rather
    // than the row for 2.
    EXPECT_EQ(FindSkinButton(table, 2014)->focus, 40);
    EXPECT_EQ(FindSkinButton(table, 2)->disabled, 0);
    EXPECT_EQ(FindSkinButton(table, 2015), nullptr);
    EXPECT_EQ(FindSkinButton({}, 2), nullptr);
}

}  // namespace
}  // namespace zvp::ui
