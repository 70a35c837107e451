// The mini panel in-process, beside a control panel (whose timer 2 clears the
// zoom reading) and stand-ins for the main window and the filter dialog.
#include "device/mini_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "device/control_panel.h"
#include "tests/device/panel_test_support.h"
#include "ui/program_messages.h"
#include "ui/window_layout.h"

namespace {

using namespace panel_test;

// Builds the windows the mini panel talks to: the main window and the filter dialog as plain
// dialogs, then the mini panel, then the control panel, all sharing one ViewerApp and the services
// of one ServiceLog that records worker calls.
class MiniPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // highSpeed starts at 1 so the filter button is offered; LiveStillSwitch clears it to show
        // the other case.
        app.highSpeed = 1;
        // The log is pointed at app so its services act on the same state the panels read.
        log.app = &app;
        app.mainWindow = main.CreateModeless(Module(), IDD_MAIN, nullptr);
        app.dipWindow = dip.CreateModeless(Module(), IDD_DIP, nullptr);
        window = mini.Create(Module(), nullptr);
        ASSERT_NE(window, nullptr);
        // The control panel is created after the mini panel, and the tests reach its window only
        // through app.controlPanelWindow.
        control.Create(Module(), nullptr);
    }
    void TearDown() override {
        // Windows are destroyed in the reverse order of their creation.
        for (HWND w : {app.controlPanelWindow, window, app.dipWindow, app.mainWindow}) {
            ::DestroyWindow(w);
        }
    }

    ViewerApp app;
    ServiceLog log;
    PlainDialog main;
    PlainDialog dip;
    // Declared after app and log, so both panels are constructed after the state and services they
    // are given.
    MiniPanel mini{app, log.Services()};
    ControlPanel control{app, log.Services()};
    HWND window = nullptr;
};

TEST_F(MiniPanelTest, CreationPlacesItInTheTopRightCorner) {
    RECT r{};
    ::GetWindowRect(window, &r);
    // The window is 108 by 106 pixels with its right edge on the screen's right edge: on a
    // 1920-pixel-wide screen its left is 1812.
    EXPECT_EQ(r.left, ::GetSystemMetrics(SM_CXSCREEN) - 108);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 108);
    EXPECT_EQ(r.bottom - r.top, 106);
    EXPECT_EQ(app.miniPanelWindow, window);
    // Save and print start disabled because there is no still yet.
    EXPECT_FALSE(Enabled(window, IDC_MINI_SAVE));
    EXPECT_FALSE(Enabled(window, IDC_MINI_PRINT));
    EXPECT_TRUE(Enabled(window, IDC_MINI_DIP));
    EXPECT_TRUE(Enabled(window, IDC_MINI_CAPTURE));
}

TEST_F(MiniPanelTest, HeldZoomStartsAndStopsAndKeepsTheReadingTwoSeconds) {
    struct Case {
        int id;
        uint32_t start;
    };
    for (const Case& c : {Case{IDC_MINI_TELE, W(0x26, 5)}, Case{IDC_MINI_WIDE, W(0x26, 0xA)}}) {
        // irisShown is set first so the test sees a zoom press clear the iris reading.
        app.irisShown = 1;
        Press(window, c.id);
        EXPECT_TRUE(mini.Held(c.id));
        EXPECT_FALSE(control.Held(c.id));  // each panel holds its own flags
        EXPECT_EQ(TakeCommand(app), c.start);
        EXPECT_EQ(app.zoomShown, 1u);
        EXPECT_EQ(app.irisShown, 0u);
        Release(window, c.id);
        EXPECT_FALSE(mini.Held(c.id));
        // Release sends the same stop word for both zoom directions.
        EXPECT_EQ(TakeCommand(app), W(0x2F, 5));
        // The control panel's timer 2 clears the reading two seconds later.
        EXPECT_EQ(app.zoomShown, 1u);
        FireTimer(app.controlPanelWindow, zvp::ui::kZoomReadingTimer);
        EXPECT_EQ(app.zoomShown, 0u);
    }
    // Without firing the timer, a press and release leave the control panel's zoom-reading timer
    // running.
    Press(window, IDC_MINI_TELE);
    Release(window, IDC_MINI_TELE);
    EXPECT_TRUE(TimerWasRunning(app.controlPanelWindow, zvp::ui::kZoomReadingTimer));
}

TEST_F(MiniPanelTest, HideTimerHidesOnlyInTheScreenView) {
    ::ShowWindow(window, SW_SHOWNA);
    app.miniPanelShown = 1;
    // The full view keeps the panel shown when the hide timer fires; only the screen view hides it
    // and clears miniPanelShown.
    app.viewMode = kViewFull;
    FireTimer(window, zvp::ui::kMiniHideTimer);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(app.miniPanelShown, 1u);

    app.viewMode = kViewScreen;
    FireTimer(window, zvp::ui::kMiniHideTimer);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(app.miniPanelShown, 0u);
    // Other timers of this window do nothing.
    ::ShowWindow(window, SW_SHOWNA);
    // Timer id 2 is not the hide timer, so the panel stays visible.
    FireTimer(window, 2);
    EXPECT_TRUE(::IsWindowVisible(window));
}

TEST_F(MiniPanelTest, CaptureShowsTheStillAndStopsHiding) {
    // A nonzero delayTime is what lets the hide timer be rearmed on the return to live.
    app.delayTime = 3000;
    ::SetTimer(window, zvp::ui::kMiniHideTimer, 3000, nullptr);
    // Going to the still enables save and print, keeps capture enabled on both panels, stops the
    // hide timer and leaves timer 1 running on the main window.
    Click(window, IDC_MINI_CAPTURE);
    EXPECT_EQ(app.stillShown, 1u);
    EXPECT_TRUE(Enabled(window, IDC_MINI_SAVE));
    EXPECT_TRUE(Enabled(window, IDC_MINI_PRINT));
    EXPECT_TRUE(Enabled(window, IDC_MINI_CAPTURE));
    EXPECT_TRUE(Enabled(app.controlPanelWindow, IDC_CP_CAPTURE));
    EXPECT_FALSE(TimerWasRunning(window, zvp::ui::kMiniHideTimer));
    EXPECT_TRUE(TimerWasRunning(app.mainWindow, 1));

    // Back to live: hiding resumes, the still's buttons go.
    Click(window, IDC_MINI_CAPTURE);
    EXPECT_EQ(app.stillShown, 0u);
    EXPECT_FALSE(Enabled(window, IDC_MINI_SAVE));
    EXPECT_TRUE(TimerWasRunning(window, zvp::ui::kMiniHideTimer));

    // With a delay of 0 the panel is never armed to hide.
    app.delayTime = 0;
    Click(window, IDC_MINI_CAPTURE);
    Click(window, IDC_MINI_CAPTURE);
    EXPECT_FALSE(TimerWasRunning(window, zvp::ui::kMiniHideTimer));

    // When the live/still toggle fails, capture is disabled on both panels.
    log.toggleSucceeds = false;
    Click(window, IDC_MINI_CAPTURE);
    EXPECT_FALSE(Enabled(window, IDC_MINI_CAPTURE));
    EXPECT_FALSE(Enabled(app.controlPanelWindow, IDC_CP_CAPTURE));
}

TEST_F(MiniPanelTest, SaveAndPrintStopHidingUntilTheWorkerEnds) {
    app.delayTime = 2500;
    Click(window, IDC_MINI_CAPTURE);
    // Each worker start is checked from a freshly armed hide timer and an empty call log.
    for (int id : {IDC_MINI_SAVE, IDC_MINI_PRINT}) {
        ::SetTimer(window, zvp::ui::kMiniHideTimer, 2500, nullptr);
        log.calls.clear();
        Click(window, id);
        EXPECT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0], id == IDC_MINI_SAVE ? "startSave" : "startPrint");
        EXPECT_FALSE(Enabled(window, IDC_MINI_CAPTURE));
        EXPECT_FALSE(Enabled(window, IDC_MINI_SAVE));
        EXPECT_FALSE(TimerWasRunning(window, zvp::ui::kMiniHideTimer));
        // The re-enabling arrives as a posted message, so Pump must run before the buttons and the
        // hide timer come back.
        PostCaptureButtonsBack(app);
        Pump();
        EXPECT_TRUE(Enabled(window, IDC_MINI_CAPTURE));
        EXPECT_TRUE(Enabled(window, IDC_MINI_PRINT));
        EXPECT_TRUE(TimerWasRunning(window, zvp::ui::kMiniHideTimer));
    }
}

TEST_F(MiniPanelTest, AwcDipExitAndCtrl) {
    Click(window, IDC_MINI_AWC);
    EXPECT_EQ(TakeCommand(app), W(0x01, 5));
    Click(window, IDC_MINI_DIP);
    EXPECT_TRUE(::IsWindowVisible(app.dipWindow));
    // requestedViewMode is seeded with the screen view so the switch to the half view is visible.
    app.requestedViewMode = kViewScreen;
    Click(window, IDC_MINI_HALF);
    EXPECT_EQ(app.requestedViewMode, kViewHalf);
    EXPECT_EQ(log.calls.back(), "changeView");

    ::ShowWindow(window, SW_SHOWNA);
    app.miniPanelShown = 1;
    app.controlPanelShown = 0;
    // Ctrl swaps panels: the mini panel hides, the control panel shows, and both shown flags
    // follow.
    Click(window, IDC_MINI_CTRL);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(::IsWindowVisible(app.controlPanelWindow));
    EXPECT_EQ(app.controlPanelShown, 1u);
    EXPECT_EQ(app.miniPanelShown, 0u);
}

TEST_F(MiniPanelTest, LiveStillSwitch) {
    // The still state disables every camera button and the filter opener and enables only save and
    // print.
    mini.ShowLiveState(false);
    for (int id : {IDC_MINI_TELE, IDC_MINI_WIDE, IDC_MINI_AWC, IDC_MINI_HALF, IDC_MINI_CTRL,
                   IDC_MINI_CAPTURE, IDC_MINI_DIP}) {
        EXPECT_FALSE(Enabled(window, id)) << id;
    }
    EXPECT_TRUE(Enabled(window, IDC_MINI_SAVE));
    EXPECT_TRUE(Enabled(window, IDC_MINI_PRINT));
    mini.ShowLiveState(true);
    EXPECT_TRUE(Enabled(window, IDC_MINI_DIP));
    EXPECT_TRUE(Enabled(window, IDC_MINI_CAPTURE));
    EXPECT_FALSE(Enabled(window, IDC_MINI_SAVE));
    // A shown filter dialog keeps its opener off; USB 1.1 never offers it.
    ::ShowWindow(app.dipWindow, SW_SHOWNA);
    // The opener is disabled by hand first so the test sees ShowLiveState leave it off while the
    // filter dialog is visible.
    zvp::ui::EnableControl(window, IDC_MINI_DIP, false);
    mini.ShowLiveState(true);
    EXPECT_FALSE(Enabled(window, IDC_MINI_DIP));
    ::ShowWindow(app.dipWindow, SW_HIDE);
    // With highSpeed 0 the opener stays off even with the dialog hidden.
    app.highSpeed = 0;
    mini.ShowLiveState(true);
    EXPECT_FALSE(Enabled(window, IDC_MINI_DIP));
}

}  // namespace
