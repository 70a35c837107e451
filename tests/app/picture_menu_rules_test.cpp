// The picture's context menu: its items, how they look in each state, and
// where a right-click finds the picture.
#include "app/picture_menu_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/view_modes.h"

namespace zvp {
namespace {

using Command = PictureCommand;

constexpr Command kAllCommands[] = {
    Command::kCopy,      Command::kMirror,       Command::kFlip,        Command::kPen,
    Command::kPenRed,    Command::kPenBlue,      Command::kPenGreen,    Command::kPenBlack,
    Command::kPenYellow, Command::kClearDrawing, Command::kIntervalOff, Command::kInterval1,
    Command::kInterval5, Command::kInterval10,   Command::kInterval30,  Command::kInterval60,
};

// Walks the menu depth first and collects the command of each leaf in menu order. An item with a
// submenu adds only its children's commands, not its own.
void CollectCommands(std::span<const PictureMenuItem> items, std::vector<Command>& commands) {
    for (const PictureMenuItem& item : items) {
        if (item.submenu.empty()) {
            commands.push_back(item.command);
        } else {
            CollectCommands(item.submenu, commands);
        }
    }
}

// Multisets rather than sets make a command offered twice, or one left out, show as a difference,
// while the order of items is ignored.
TEST(PictureMenu, OffersEveryCommandOnce) {
    std::vector<Command> commands;
    CollectCommands(PictureMenuItems(), commands);
    EXPECT_EQ(std::multiset<Command>(commands.begin(), commands.end()),
              std::multiset<Command>(std::begin(kAllCommands), std::end(kAllCommands)));
}

// Checks two levels. No top-level item is a radio item. Every entry of a submenu is a radio item
// and has no submenu of its own.
TEST(PictureMenu, ChoicesAreRadioItemsInTheirSubmenusOnly) {
    for (const PictureMenuItem& item : PictureMenuItems()) {
        EXPECT_FALSE(item.radio) << "top-level item " << static_cast<int>(item.command);
        for (const PictureMenuItem& choice : item.submenu) {
            EXPECT_TRUE(choice.radio) << static_cast<int>(choice.command);
            EXPECT_TRUE(choice.submenu.empty());
        }
    }
}

// The commands whose items look checked or greyed in a state.
struct Looks {
    // Sets, so the defaulted == compares which commands look a way, not the order LookOf reported
    // them in.
    std::set<Command> checked;
    std::set<Command> greyed;
    bool operator==(const Looks&) const = default;
};

// Asks LookOf about each command in kAllCommands and sorts it into the checked and greyed sets. A
// command can land in both sets, and one missing from kAllCommands is never looked at.
Looks LooksIn(const PictureState& state) {
    Looks looks;
    for (Command command : kAllCommands) {
        const PictureItemLook look = LookOf(command, state);
        if (look.checked) {
            looks.checked.insert(command);
        }
        if (look.greyed) {
            looks.greyed.insert(command);
        }
    }
    return looks;
}

TEST(PictureMenu, ItemsShowTheStateAndGreyWhatCannotBeDoneNow) {
    struct Case {
        const char* what;
        PictureState state;
        Looks expected;
    };
    // The default state checks the red pen and interval off. Copy is greyed with no picture shown,
    // and Clear Drawing is greyed unless drawingEmpty is set false. While recording, every
    // interval item is greyed, the checked one included.
    const std::vector<Case> cases = {
        {"at start, before the first picture",
         {},
         {{Command::kPenRed, Command::kIntervalOff}, {Command::kCopy, Command::kClearDrawing}}},
        {"a picture shown",
         {.pictureShown = true},
         {{Command::kPenRed, Command::kIntervalOff}, {Command::kClearDrawing}}},
        {"mirror, flip and pen on, something drawn",
         {.pictureShown = true,
          .mirrorOn = true,
          .flipOn = true,
          .penOn = true,
          .drawingEmpty = false},
         {{Command::kMirror, Command::kFlip, Command::kPen, Command::kPenRed,
           Command::kIntervalOff},
          {}}},
        {"yellow pen, 30 s interval",
         {.pictureShown = true, .penColour = PenColour::kYellow, .recordIntervalSeconds = 30},
         {{Command::kPenYellow, Command::kInterval30}, {Command::kClearDrawing}}},
        {"while recording the interval cannot change",
         {.pictureShown = true, .recordingOn = true, .recordIntervalSeconds = 5},
         {{Command::kPenRed, Command::kInterval5},
          {Command::kClearDrawing, Command::kIntervalOff, Command::kInterval1, Command::kInterval5,
           Command::kInterval10, Command::kInterval30, Command::kInterval60}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LooksIn(c.state), c.expected) << c.what;
    }
}

TEST(PictureMenu, EachChoiceChecksOnlyItsOwnValue) {
    const std::pair<PenColour, Command> colours[] = {
        {PenColour::kRed, Command::kPenRed},       {PenColour::kBlue, Command::kPenBlue},
        {PenColour::kGreen, Command::kPenGreen},   {PenColour::kBlack, Command::kPenBlack},
        {PenColour::kYellow, Command::kPenYellow},
    };
    // PictureState's other fields stay at their defaults, so each expected set also holds the
    // default interval off. PenColourOf must map each pen item back to the colour that checks it.
    for (const auto& [colour, command] : colours) {
        EXPECT_EQ(PenColourOf(command), colour);
        const Looks looks = LooksIn({.penColour = colour});
        EXPECT_EQ(looks.checked, (std::set<Command>{command, Command::kIntervalOff}));
    }
    const std::pair<uint32_t, Command> intervals[] = {
        {0, Command::kIntervalOff}, {1, Command::kInterval1},   {5, Command::kInterval5},
        {10, Command::kInterval10}, {30, Command::kInterval30}, {60, Command::kInterval60},
    };
    // Here the pen stays at its default, so the red pen is checked beside the one interval item.
    for (const auto& [seconds, command] : intervals) {
        EXPECT_EQ(IntervalOf(command), seconds);
        const Looks looks = LooksIn({.recordIntervalSeconds = seconds});
        EXPECT_EQ(looks.checked, (std::set<Command>{Command::kPenRed, command}));
    }
    // An interval no item offers checks none.
    EXPECT_EQ(LooksIn({.recordIntervalSeconds = 2}).checked, std::set<Command>{Command::kPenRed});
    // Commands outside a choice group map to no colour and no interval.
    EXPECT_EQ(PenColourOf(Command::kCopy), std::nullopt);
    EXPECT_EQ(IntervalOf(Command::kPen), std::nullopt);
}

TEST(PictureArea, IsThePictureOfEachViewAsPlaced) {
    struct Case {
        const char* what;
        uint8_t view;
        Placement placement;
        PictureArea expected;
    };
    // The right and bottom edges are the left and top plus the picture's size in that view. For
    // Half, 44 + 640 = 684 and 46 + 512 = 558. For Screen on 1600 × 1200, 160 + 1280 = 1440 and 88
    // + 1024 = 1112.
    const Case cases[] = {
        {"Half", kViewHalf, {44, 46, 492, 0, 0}, {44, 46, 684, 558}},
        {"Quarter", kViewQuarter, {204, 174, 236, 0, 0}, {204, 174, 524, 430}},
        {"Full on 1280 x 1024", kViewFull, {0, 0, 980, 0, 0}, {0, 0, 1280, 1024}},
        {"Full on 1024 x 768", kViewFull, {0, 0, 724, 128, 128}, {0, 0, 1024, 768}},
        {"Screen on 1024 x 768", kViewScreen, {0, 0, 748, 128, 128}, {0, 0, 1024, 768}},
        {"Screen on 1600 x 1200", kViewScreen, {160, 88, 1004, 0, 0}, {160, 88, 1440, 1112}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureAreaOf(c.view, c.placement), c.expected) << c.what;
    }
    // A view value outside those in the cases gives no area at all.
    EXPECT_EQ(PictureAreaOf(3, {}), std::nullopt);
}

// The area is half open. Left and top are inside, right and bottom are past the end, so (683, 557)
// is the last pixel the area holds.
TEST(PictureArea, HoldsItsFirstRowAndColumnButNotThePastTheEndOnes) {
    const PictureArea half{44, 46, 684, 558};
    EXPECT_TRUE(half.Contains(44, 46));
    EXPECT_TRUE(half.Contains(683, 557));
    EXPECT_FALSE(half.Contains(43, 100));  // the skin left of the picture
    EXPECT_FALSE(half.Contains(100, 45));  // the skin above it
    EXPECT_FALSE(half.Contains(684, 100));
    EXPECT_FALSE(half.Contains(100, 558));  // the row of buttons below
}

}  // namespace
}  // namespace zvp
