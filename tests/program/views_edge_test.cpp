// Edges of the views in the running viewer: the Screen shortcut is refused
// while a still is shown, and the mini panel's hide delay hides it only in
// the Screen view.
#include <gtest/gtest.h>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

class ViewEdgesScenario : public ViewerScenario {
protected:
    bool InHalfView() {
        const RECT rect = ScreenRect(main_);
        return rect.left == 152 && rect.top == 133 && rect.right - rect.left == 730 &&
               IsShown(MainControl(IDC_MAIN_EXIT));
    }
    HWND MiniPanel() {
        return WaitForWindowOf(viewer_.ProcessId(),
                               {.controlId = IDC_MINI_HALF, .visibleOnly = false});
    }
};

TEST_F(ViewEdgesScenario, AltEnterWhileAStillIsShownKeepsTheHalfView) {
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    const HWND panel = WaitForControlPanel();
    ASSERT_NE(panel, nullptr) << DescribeWindows(viewer_.ProcessId());
    ASSERT_NO_FATAL_FAILURE(ShowAStill(panel));

    ASSERT_TRUE(PressKeys(main_, {VK_MENU, VK_RETURN}));
    EXPECT_FALSE(WaitFor([&] { return !InHalfView(); }, Duration{3000}))
        << "the view changed under the still";
    // The still is still up, with its buttons.
    EXPECT_TRUE(IsEnabled(Control(panel, IDC_CP_FILE_SAVE)));
    EXPECT_FALSE(IsShown(MiniPanel()));
    Screenshot(L"still-after-alt-enter");

    ASSERT_TRUE(Click(Control(panel, IDC_CP_CAPTURE)));
    ASSERT_TRUE(WaitForEnabled(Control(panel, IDC_CP_FILE_SAVE), false));
    EndThroughExit();
}

// The mini panel's hide timer also runs in the Full view (a release of the
// still arms it), but there it leaves the panel up.
TEST_F(ViewEdgesScenario, TheHideDelayLeavesTheMiniPanelUpInTheFullView) {
    // The shortest delay (1 s) keeps the wait short.
    ASSERT_TRUE(WriteRegistryDword(kSettingsKey, L"DelayTime", 1000));
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_FULL)));
    ASSERT_TRUE(WaitForShown(MainControl(IDC_MAIN_EXIT), false));
    HWND mini = MiniPanel();
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(WaitForShown(mini, true));
    ASSERT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_CAPTURE), true, kStartTimeout));

    ASSERT_TRUE(Click(Control(mini, IDC_MINI_CAPTURE)));
    ASSERT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_SAVE), true));
    ASSERT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_CAPTURE), true));
    ASSERT_TRUE(Click(Control(mini, IDC_MINI_CAPTURE)));  // live again: the delay starts
    ASSERT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_SAVE), false));
    // Three times the delay: the timer has long fired.
    EXPECT_FALSE(WaitForShown(mini, false, Duration{3000})) << "hidden in the Full view";
    Screenshot(L"mini-stays");

    ASSERT_TRUE(Click(Control(mini, IDC_MINI_HALF)));
    ASSERT_TRUE(WaitFor([&] { return InHalfView(); })) << DescribeWindows(viewer_.ProcessId());
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
