// Buttons, clicks, real mouse and keys reach the program as a user's would.
#include <gtest/gtest.h>

#include "tests/tools/harness/subject_fixture.h"

namespace zvp::harness {
namespace {

using InputTest = SubjectTest;

// How long a refused click is given: the subject's greyed and hidden buttons
// stay so, so waiting out the harness's few seconds for a button greyed for a
// moment would only slow the test.
constexpr Duration kRefusalWait{250};

TEST_F(InputTest, AClickDrawsTheOwnerDrawnButtonPressedAndClicksItOnce) {
    StartSubject();
    ASSERT_TRUE(Click(Child(kSubjectHold)));
    // The status line counts completed clicks and the times the button was drawn pressed, so one
    // click advances both to 1.
    EXPECT_TRUE(StatusShows(L"clicks=1 pressed=1 "));
    ASSERT_TRUE(Click(Child(kSubjectHold)));
    EXPECT_TRUE(StatusShows(L"clicks=2 pressed=2 "));
}

TEST_F(InputTest, AHeldButtonStaysPressedUntilReleased) {
    StartSubject();
    {
        ButtonPress press(Child(kSubjectHold));
        ASSERT_TRUE(press.Pressed());
        EXPECT_TRUE(StatusShows(L"clicks=0 pressed=1 "));
        // The button is kept down for 300 ms to show that holding alone produces no click.
        Pause(Duration{300});
        DWORD_PTR state = 0;
        // The timeout with SMTO_ABORTIFHUNG makes a hung subject fail this assertion after one
        // second instead of blocking the test.
        ASSERT_TRUE(SendMessageTimeoutW(Child(kSubjectHold), BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG,
                                        1000, &state));
        EXPECT_NE(state & BST_PUSHED, 0u);
        EXPECT_EQ(Status().find(L"clicks=1"), std::wstring::npos);
        // Release ends the press early, and the destructor after it adds no second click, as the
        // clicks=1 check after the block shows.
        EXPECT_TRUE(press.Release());
    }
    EXPECT_TRUE(StatusShows(L"clicks=1 pressed=1 "));

    // Hold presses for 200 ms and releases, which counts as one more click and one more pressed
    // drawing.
    ASSERT_TRUE(Hold(Child(kSubjectHold), Duration{200}));
    EXPECT_TRUE(StatusShows(L"clicks=2 pressed=2 "));
}

TEST_F(InputTest, AButtonLeftPressedIsReleasedWhenThePressEnds) {
    StartSubject();
    { ButtonPress press(Child(kSubjectHold)); }
    EXPECT_TRUE(StatusShows(L"clicks=1 pressed=1 "));
}

TEST_F(InputTest, DisabledAndHiddenButtonsCannotBeClicked) {
    StartSubject();
    struct Case {
        int id;
        bool shown;
        bool enabled;
    };
    // The last case is the enabled, shown hold button, checked only for its state and never
    // clicked, so the counts stay at zero at the end.
    for (const Case c : {Case{kSubjectDisabled, true, false}, Case{kSubjectHidden, false, true},
                         Case{kSubjectHold, true, true}}) {
        HWND button = Child(c.id);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(IsShown(button), c.shown) << c.id;
        EXPECT_EQ(IsEnabled(button), c.enabled) << c.id;
        if (!c.shown || !c.enabled) {
            EXPECT_FALSE(Click(button, kRefusalWait)) << c.id;
            EXPECT_FALSE(ButtonPress(button, kRefusalWait).Pressed()) << c.id;
        }
    }
    // Control looks up an id the window has no control for, and clicking that gives false.
    EXPECT_FALSE(Click(Control(window_, 4321), kRefusalWait));
    // Waiting for the disabled state to be false succeeds at once, showing the button is still
    // greyed after the refused attempts.
    EXPECT_TRUE(WaitForEnabled(Child(kSubjectDisabled), false, Duration{100}));
    EXPECT_EQ(WindowText(Child(kSubjectExit)), L"Exit");
    // None of the refused clicks or presses reached the subject.
    EXPECT_TRUE(StatusShows(L"clicks=0 pressed=0 "));
}

TEST_F(InputTest, ClicksAtAClientPointAndPostsCommands) {
    StartSubject();
    ASSERT_TRUE(ClickAt(window_, {300, 200}));
    EXPECT_TRUE(StatusShows(L"at=300,200"));
    ASSERT_TRUE(PostCommand(window_, kSubjectHold));
    // A posted command counts a click without the button being drawn pressed, so pressed stays at
    // 0.
    EXPECT_TRUE(StatusShows(L"clicks=1 pressed=0 "));
}

TEST_F(InputTest, RealKeysReachTheThreadKeyboardHook) {
    StartSubject();
    // The hook reports Enter as key 13 and counts the Alt chord once, and the later key presses
    // only change the reported key code.
    ASSERT_TRUE(PressKeys(window_, {VK_MENU, VK_RETURN}));
    EXPECT_TRUE(StatusShows(L"alt-enter=1 key=13 "));
    ASSERT_TRUE(PressKeys(window_, {VK_F2}));
    EXPECT_TRUE(StatusShows(L"alt-enter=1 key=113 "));
    ASSERT_TRUE(PressKeys(window_, {VK_RETURN}));
    EXPECT_TRUE(StatusShows(L"alt-enter=1 key=13 "));
}

TEST_F(InputTest, TheRealMouseReachesTheThreadMouseHookAndClicks) {
    StartSubject();
    // The real cursor's click is seen twice: by the button as a click and by the thread mouse hook
    // as a mouse-down.
    ASSERT_TRUE(ClickWithMouse(Child(kSubjectHold)));
    EXPECT_TRUE(StatusShows(L"clicks=1 pressed=1 "));
    EXPECT_TRUE(StatusShows(L"mouse-downs=1 "));

    const RECT rect = ScreenRect(window_);
    ASSERT_TRUE(MoveMouseTo({rect.left + 5, rect.top + 5}));
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    // MoveMouseTo places the system cursor at exactly the requested screen point.
    EXPECT_EQ(at.x, rect.left + 5);
    EXPECT_EQ(at.y, rect.top + 5);
}

}  // namespace
}  // namespace zvp::harness
