// The rules of the view layouts and of the keyboard and mouse hooks.
#include "app/view_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/view_modes.h"

namespace zvp {
namespace {

// Quarter and Half map to the one Half layout; Full and Screen each have their own.
TEST(ViewLayout, QuarterAndHalfShareTheSkinnedLayout) {
    EXPECT_EQ(LayoutOfView(kViewQuarter), ViewLayout::Half);
    EXPECT_EQ(LayoutOfView(kViewHalf), ViewLayout::Half);
    EXPECT_EQ(LayoutOfView(kViewFull), ViewLayout::Full);
    EXPECT_EQ(LayoutOfView(kViewScreen), ViewLayout::Screen);
}

TEST(ViewLayout, FullWindowIsCentredOnlyOnScreensLargerThanThePicture) {
    struct Case {
        int screenWidth, clientHeight, caption;
        WindowBox expected;
    };
    // The table fits this: with room, x = (screenWidth − 1280) / 2, y = (clientHeight − 1024) / 2
    // and size 1288 by 1024 + caption + 8, e.g. 160, 73 and 1024 + 20 + 8 = 1052 for the first
    // row; otherwise the box starts at 0, 0 and is cut to screenWidth by clientHeight + caption,
    // e.g. 748 + 18 = 766.
    const Case cases[] = {
        {1600, 1170, 20, {160, 73, 1288, 1052}},  // room on both sides
        {1281, 1025, 20, {0, 0, 1288, 1052}},     // one pixel more: centred by 0
        {1280, 1004, 20, {0, 0, 1280, 1024}},     // the 1280 × 1024 screen
        {1024, 748, 18, {0, 0, 1024, 766}},       // a small screen: cut to it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FullViewWindow(c.screenWidth, c.clientHeight, c.caption), c.expected)
            << c.screenWidth << " x " << c.clientHeight;
    }
}

TEST(ViewLayout, ScreenWindowAndBackgroundOverlapTheScreenEdges) {
    // The window is the screen plus 8 each way and the background the screen plus 16 across and 12
    // down, e.g. 1024 × 768 gives 1032 × 776 and 1040 × 780.
    EXPECT_EQ(ScreenViewWindow(1024, 768), (WindowBox{0, 0, 1032, 776}));
    EXPECT_EQ(ScreenViewBackground(1024, 768), (WindowBox{0, 0, 1040, 780}));
}

// Two base states, live video or a shown still, each with Space swallowed; the elsewhere cases
// clear toSkinnedWindow, so by default keys go to the skinned window.
constexpr KeyboardState kLive{.liveRunning = true, .swallowSpace = true};
constexpr KeyboardState kStill{.stillShown = true, .swallowSpace = true};

// Takes the state by value and returns the changed copy, so kLive and kStill stay fixed bases that
// each case varies.
KeyboardState With(KeyboardState state, void (*change)(KeyboardState&)) {
    change(state);
    return state;
}

TEST(KeyboardHook, DecidesEachKeyByTheProgramsState) {
    struct Case {
        const char* what;
        int code;
        uint32_t key;
        uint32_t data;
        KeyboardState state;
        KeyDecision expected;
    };
    // A default KeyDecision lets the key through to its window; true with KeyCommand::None
    // swallows it and runs nothing.
    const KeyDecision passOn{};
    const KeyDecision swallow{true, KeyCommand::None};
    const auto alt = [](KeyboardState& s) { s.altHeld = true; };
    const auto recordPanel = [](KeyboardState& s) { s.recordPanelShown = true; };
    const auto altRecordPanel = [](KeyboardState& s) {
        s.altHeld = true;
        s.recordPanelShown = true;
    };
    const auto saving = [](KeyboardState& s) { s.saveBusy = true; };
    const auto printing = [](KeyboardState& s) { s.printBusy = true; };
    const auto recording = [](KeyboardState& s) { s.recordingOn = true; };
    const auto spaceFree = [](KeyboardState& s) { s.swallowSpace = false; };
    const auto elsewhere = [](KeyboardState& s) { s.toSkinnedWindow = false; };
    const auto altElsewhere = [](KeyboardState& s) {
        s.altHeld = true;
        s.toSkinnedWindow = false;
    };
    const auto modal = [](KeyboardState& s) { s.modalOpen = true; };
    // A negative hook code, a release and an auto-repeat are passed on, the auto-repeat even with
    // Alt held; with toSkinnedWindow cleared every key this table otherwise acts on passes
    // through, and with a dialog open Esc still gives HalfView while F2 is swallowed.
    const std::vector<Case> cases = {
        {"negative hook code", -1, kKeyEscape, 0, kLive, passOn},
        {"release", 0, kKeyEscape, kKeyDataReleased | kKeyDataWasDown, kLive, passOn},
        {"auto-repeat", 0, kKeyEnter, kKeyDataWasDown, With(kLive, alt), passOn},
        {"Alt+Enter live",
         0,
         kKeyEnter,
         kKeyDataAltHeld,
         With(kLive, alt),
         {true, KeyCommand::ScreenView}},
        {"Enter without Alt", 0, kKeyEnter, 0, kLive, swallow},
        {"Alt+Enter on a still", 0, kKeyEnter, 0, With(kStill, alt), swallow},
        {"Alt+Enter beside the recording dialog", 0, kKeyEnter, 0, With(kLive, altRecordPanel),
         swallow},
        {"Esc live", 0, kKeyEscape, 0, kLive, {true, KeyCommand::HalfView}},
        {"Esc on a still", 0, kKeyEscape, 0, kStill, {true, KeyCommand::ResumeLive}},
        {"Esc while saving", 0, kKeyEscape, 0, With(kStill, saving), swallow},
        {"Esc while printing", 0, kKeyEscape, 0, With(kStill, printing), swallow},
        {"Esc with neither live nor still", 0, kKeyEscape, 0, KeyboardState{}, swallow},
        {"Space swallowed", 0, kKeySpace, 0, kLive, swallow},
        {"Space let through", 0, kKeySpace, 0, With(kLive, spaceFree), passOn},
        {"F2 live", 0, kKeyF2, 0, kLive, {true, KeyCommand::QuickSave}},
        {"F2 while recording", 0, kKeyF2, 0, With(kLive, recording), swallow},
        {"F2 beside the recording dialog", 0, kKeyF2, 0, With(kLive, recordPanel), swallow},
        {"another key", 0, 'A', 0, kLive, passOn},
        // Keys for a message box, a common dialog or an edit field are theirs.
        {"Enter elsewhere", 0, kKeyEnter, 0, With(kLive, elsewhere), passOn},
        {"Alt+Enter elsewhere", 0, kKeyEnter, kKeyDataAltHeld, With(kLive, altElsewhere), passOn},
        {"Esc elsewhere", 0, kKeyEscape, 0, With(kLive, elsewhere), passOn},
        {"Esc on a still elsewhere", 0, kKeyEscape, 0, With(kStill, elsewhere), passOn},
        {"Space elsewhere", 0, kKeySpace, 0, With(kLive, elsewhere), passOn},
        {"F2 elsewhere", 0, kKeyF2, 0, With(kLive, elsewhere), passOn},
        // An open message box or dialog holds Quick Save back, not the views.
        {"F2 with a dialog open", 0, kKeyF2, 0, With(kLive, modal), swallow},
        {"Esc with a dialog open",
         0,
         kKeyEscape,
         0,
         With(kLive, modal),
         {true, KeyCommand::HalfView}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideKey(c.code, c.key, c.data, c.state), c.expected) << c.what;
    }
}

// Live video with a picture painted and something drawn on it.
constexpr KeyboardState kPictureLive{
    .liveRunning = true,
    .swallowSpace = true,
    .picture = {.pictureShown = true, .drawingEmpty = false},
};

// The picture keys need pictureShown, and Delete also needs something drawn (drawingEmpty false);
// kPictureLive has both.
TEST(KeyboardHook, PictureKeysActAsTheirMenuItemsOnlyWithExactlyTheirModifier) {
    struct Case {
        const char* what;
        uint32_t key;
        uint32_t data;
        KeyboardState state;
        KeyDecision expected;
    };
    const KeyDecision passOn{};
    const KeyDecision swallow{true, KeyCommand::None};
    const auto ctrl = [](KeyboardState& s) { s.ctrlHeld = true; };
    const auto ctrlShift = [](KeyboardState& s) {
        s.ctrlHeld = true;
        s.shiftHeld = true;
    };
    const auto ctrlAlt = [](KeyboardState& s) {
        s.ctrlHeld = true;
        s.altHeld = true;
    };
    const auto ctrlNoPicture = [](KeyboardState& s) {
        s.ctrlHeld = true;
        s.picture.pictureShown = false;
    };
    const auto ctrlOnStill = [](KeyboardState& s) {
        s.ctrlHeld = true;
        s.liveRunning = false;
        s.stillShown = true;
    };
    const auto ctrlRecording = [](KeyboardState& s) {
        s.ctrlHeld = true;
        s.recordingOn = true;
        // Both recording flags are set, the program's and the picture's own, and Ctrl+M still
        // acts.
        s.picture.recordingOn = true;
    };
    const auto nothingDrawn = [](KeyboardState& s) { s.picture.drawingEmpty = true; };
    const auto ctrlModal = [](KeyboardState& s) {
        s.ctrlHeld = true;
        s.modalOpen = true;
    };
    const auto modal = [](KeyboardState& s) { s.modalOpen = true; };
    const auto ctrlElsewhere = [](KeyboardState& s) {
        s.ctrlHeld = true;
        s.toSkinnedWindow = false;
    };
    const auto elsewhere = [](KeyboardState& s) { s.toSkinnedWindow = false; };
    // Ctrl+C, Ctrl+M, Ctrl+U and Ctrl+D act with Ctrl alone and Delete only with no modifier;
    // adding Shift, Alt (the AltGr case sets both altHeld and the key-data Alt bit) or Ctrl to
    // Delete turns them into ordinary keys that are passed on.
    const std::vector<Case> cases = {
        {"Ctrl+C", kKeyCopy, 0, With(kPictureLive, ctrl), {true, KeyCommand::CopyPicture}},
        {"Ctrl+M", kKeyMirror, 0, With(kPictureLive, ctrl), {true, KeyCommand::ToggleMirror}},
        {"Ctrl+U", kKeyFlip, 0, With(kPictureLive, ctrl), {true, KeyCommand::ToggleFlip}},
        {"Ctrl+D", kKeyPen, 0, With(kPictureLive, ctrl), {true, KeyCommand::TogglePen}},
        {"Delete", kKeyDelete, 0, kPictureLive, {true, KeyCommand::ClearDrawing}},
        {"Ctrl+C on a still",
         kKeyCopy,
         0,
         With(kPictureLive, ctrlOnStill),
         {true, KeyCommand::CopyPicture}},
        {"Ctrl+M while recording",
         kKeyMirror,
         0,
         With(kPictureLive, ctrlRecording),
         {true, KeyCommand::ToggleMirror}},
        // Greyed in the menu: the key does nothing either.
        {"Ctrl+C before any picture", kKeyCopy, 0, With(kPictureLive, ctrlNoPicture), swallow},
        {"Delete with nothing drawn", kKeyDelete, 0, With(kPictureLive, nothingDrawn), swallow},
        // Other chords and the bare letters are not the picture's.
        {"C alone", kKeyCopy, 0, kPictureLive, passOn},
        {"M alone", kKeyMirror, 0, kPictureLive, passOn},
        {"Ctrl+Shift+C", kKeyCopy, 0, With(kPictureLive, ctrlShift), passOn},
        {"Ctrl+Alt+M (AltGr)", kKeyMirror, kKeyDataAltHeld, With(kPictureLive, ctrlAlt), passOn},
        {"Ctrl+Delete", kKeyDelete, 0, With(kPictureLive, ctrl), passOn},
        {"Ctrl+E", 'E', 0, With(kPictureLive, ctrl), passOn},
        // Held down, a toggle must not flicker on and off.
        {"Ctrl+M auto-repeat", kKeyMirror, kKeyDataWasDown, With(kPictureLive, ctrl), passOn},
        {"Ctrl+C release", kKeyCopy, kKeyDataReleased | kKeyDataWasDown, With(kPictureLive, ctrl),
         passOn},
        // Not while a message box or a modal dialog of the program is open.
        {"Ctrl+C with a dialog open", kKeyCopy, 0, With(kPictureLive, ctrlModal), swallow},
        {"Ctrl+D with a dialog open", kKeyPen, 0, With(kPictureLive, ctrlModal), swallow},
        {"Delete with a dialog open", kKeyDelete, 0, With(kPictureLive, modal), swallow},
        // An edit field (the Video Panel's caption) or a message box takes
        // its own Ctrl+C and Delete.
        {"Ctrl+C in an edit field", kKeyCopy, 0, With(kPictureLive, ctrlElsewhere), passOn},
        {"Delete in an edit field", kKeyDelete, 0, With(kPictureLive, elsewhere), passOn},
    };
    for (const Case& c : cases) {
        // Every picture case uses hook code 0, so only the key, its data bits and the state
        // decide.
        EXPECT_EQ(DecideKey(0, c.key, c.data, c.state), c.expected) << c.what;
    }
}

// Screen view with a hide delay of 3000; a delayTime of 0 is the case where no hide is started.
constexpr MouseState kScreen{.screenView = true, .delayTime = 3000};

TEST(MouseHook, OnePixelOfJitterIsNoMoveTwoPixelsAre) {
    MouseWatch watch;
    EXPECT_EQ(watch.Decide(0, MouseEvent::Move, 500, 400, kScreen), (MouseDecision{true, true}));
    EXPECT_EQ(watch.Decide(0, MouseEvent::Move, 501, 399, kScreen), MouseDecision{});
    // Jitter still moves the remembered point: 502, 399 is two pixels from 500, 400 but one from
    // 501, 399, so nothing happens; the next move is two pixels down from it and counts.
    EXPECT_EQ(watch.Decide(0, MouseEvent::Move, 502, 399, kScreen), MouseDecision{});
    // Measured from the last position, not from where the panel came up.
    EXPECT_EQ(watch.Decide(0, MouseEvent::Move, 502, 401, kScreen), (MouseDecision{true, true}));
    // Two pixels left of 502, 401, so a move along x alone counts as well.
    EXPECT_EQ(watch.Decide(0, MouseEvent::Move, 500, 401, kScreen), (MouseDecision{true, true}));
}

TEST(MouseHook, MovesAreRememberedOutsideTheScreenViewToo) {
    MouseWatch watch;
    MouseState full = kScreen;
    full.screenView = false;
    // Outside the Screen view the move decides nothing but 300, 300 is remembered, which makes the
    // next one-pixel move in the Screen view jitter.
    EXPECT_EQ(watch.Decide(0, MouseEvent::Move, 300, 300, full), MouseDecision{});
    EXPECT_EQ(watch.Decide(0, MouseEvent::Move, 301, 300, kScreen), MouseDecision{});
}

TEST(MouseHook, ShowsTheMiniPanelOnlyInTheScreenViewWithoutTheControlPanel) {
    struct Case {
        const char* what;
        int code;
        MouseEvent event;
        MouseState state;
        MouseDecision expected;
    };
    // Each variant changes one field of kScreen: the Full view, the control panel up, a still
    // shown, or no hide delay.
    MouseState full = kScreen;
    full.screenView = false;
    MouseState controlPanel = kScreen;
    controlPanel.controlPanelShown = true;
    MouseState still = kScreen;
    still.stillShown = true;
    MouseState neverHide = kScreen;
    neverHide.delayTime = 0;
    // Nothing is decided for a negative code, outside the Screen view, beside the control panel or
    // for other events; the second field, the hide-delay start, is set only for moves and button
    // releases, and not on a still or with delayTime 0.
    const std::vector<Case> cases = {
        {"negative code", -1, MouseEvent::Move, kScreen, {}},
        {"move in Full", 0, MouseEvent::Move, full, {}},
        {"move beside the control panel", 0, MouseEvent::Move, controlPanel, {}},
        {"move", 0, MouseEvent::Move, kScreen, {true, true}},
        {"move on a still", 0, MouseEvent::Move, still, {true, false}},
        {"move with no delay", 0, MouseEvent::Move, neverHide, {true, false}},
        {"button down holds it up", 0, MouseEvent::LeftDown, kScreen, {true, false}},
        {"button up starts the delay", 0, MouseEvent::LeftUp, kScreen, {true, true}},
        {"button up on a still", 0, MouseEvent::LeftUp, still, {true, false}},
        {"button up in Full", 0, MouseEvent::LeftUp, full, {}},
        {"other events", 0, MouseEvent::Other, kScreen, {}},
    };
    for (const Case& c : cases) {
        MouseWatch watch;  // far from (0, 0): every move counts
        EXPECT_EQ(watch.Decide(c.code, c.event, 900, 700, c.state), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace zvp
