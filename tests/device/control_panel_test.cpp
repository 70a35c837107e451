// The control panel in-process: created from its template through the window
// layer on a test application object, driven by the messages a user's
// presses, releases and clicks produce, checked through the command mailbox,
// ViewerApp's flags and the controls' state.
#include "device/control_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/camera_link.h"
#include "device/camera_device.h"
#include "device/mini_panel.h"
#include "device/panel_rules.h"
#include "device/virtual_camera_options.h"
#include "device/virtual_port.h"
#include "tests/device/panel_test_support.h"
#include "ui/program_messages.h"
#include "ui/window_layout.h"

namespace {

using namespace panel_test;

// The command each held button's release is expected to leave in the mailbox, whatever start
// command its rule names.
constexpr uint32_t kStop = W(0x2F, 5);

// Each test gets a fresh ViewerApp and four modeless windows: main, filter (dip), mini panel and
// control panel. The control panel is created last, so app already holds the other three handles
// when it starts. Its clicks later show, hide, enable and disable those other windows.
class ControlPanelTest : public ::testing::Test {
protected:
    // SetUp builds at high speed, so a plain test sees the USB 2.0 layout, with the filter button
    // enabled.
    void SetUp() override { Build(true); }
    void TearDown() override { Destroy(); }

    void Build(bool highSpeed) {
        app = std::make_unique<ViewerApp>();
        app->highSpeed = highSpeed ? 1 : 0;
        // The service log gets a pointer to this app, so services it records can act on the same
        // object the panel uses.
        log.app = app.get();
        app->mainWindow = main.CreateModeless(Module(), IDD_MAIN, nullptr);
        app->dipWindow = dip.CreateModeless(Module(), IDD_DIP, nullptr);
        mini = std::make_unique<MiniPanel>(*app, log.Services());
        app->miniPanelWindow = mini->Create(Module(), nullptr);
        panel = std::make_unique<ControlPanel>(*app, log.Services());
        window = panel->Create(Module(), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void Destroy() {
        // The control panel is destroyed first, then the mini, filter and main windows. Null
        // handles are skipped, so a build that failed part way still tears down. The unique_ptrs
        // are reset only after their windows are gone.
        for (HWND w : {window, app->miniPanelWindow, app->dipWindow, app->mainWindow}) {
            if (w != nullptr) {
                ::DestroyWindow(w);
            }
        }
        window = nullptr;
        // The app object is kept here; the next Build replaces it with a new one.
        panel.reset();
        mini.reset();
    }
    // Used when a test needs the other bus speed. The whole set of windows is recreated, because
    // the speed only takes effect at creation.
    void Rebuild(bool highSpeed) {
        Destroy();
        Build(highSpeed);
    }

    // Records the service calls the panel makes (calls) and decides whether a capture toggle
    // succeeds (toggleSucceeds).
    ServiceLog log;
    std::unique_ptr<ViewerApp> app;
    // Own the plain main and filter dialogs whose handles go into app.
    PlainDialog main;
    PlainDialog dip;
    std::unique_ptr<MiniPanel> mini;
    std::unique_ptr<ControlPanel> panel;
    // The control panel's own window; other windows are reached through app.
    HWND window = nullptr;
};

TEST_F(ControlPanelTest, CreationPlacesTitlesAndDisables) {
    wchar_t title[64] = {};
    ::GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Control Panel");
    RECT r{};
    ::GetWindowRect(window, &r);
    // The expected rectangle puts a 975 by 758 box at the screen centre, with the panel 730 pixels
    // in from its left edge. On a 1920 by 1080 screen: left = (1920 - 975) / 2 + 730 = 472 + 730 =
    // 1202, and top = (1080 - 758) / 2 = 161.
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(r.left, (sw - 975) / 2 + 730);
    EXPECT_EQ(r.top, (sh - 758) / 2);
    EXPECT_EQ(r.right - r.left, 245);
    EXPECT_EQ(r.bottom - r.top, 652);
    EXPECT_EQ(app->controlPanelWindow, window);

    // Before any status word arrives, the state indicators, hints and speed strip start hidden.
    for (int id : {IDC_CP_APER_ON, IDC_CP_HZ75, IDC_CP_LAMP_LOWER, IDC_CP_LAMP_NONE,
                   IDC_CP_HINT_IMAGE_SAVE, IDC_CP_DIVIDED, IDC_CP_RECALLED, IDC_CP_USB11}) {
        EXPECT_FALSE(Shown(window, id)) << id;
    }
    // These defaults show instead: the empty message strip, the upper lamp and aperture off.
    for (int id : {IDC_CP_STRIP_EMPTY, IDC_CP_LAMP_UPPER, IDC_CP_APER_OFF}) {
        EXPECT_TRUE(Shown(window, id)) << id;
    }
    // Number, function and still buttons start disabled; only the filter opener and capture can be
    // used before status is known.
    for (int id : {IDC_CP_NUMBER1, IDC_CP_NUMBER8, IDC_CP_FREE, IDC_CP_SHIFT, IDC_CP_MINI,
                   IDC_CP_HALF, IDC_CP_FILE_SAVE, IDC_CP_PRINT}) {
        EXPECT_FALSE(Enabled(window, id)) << id;
    }
    EXPECT_TRUE(Enabled(window, IDC_CP_DIP));
    EXPECT_TRUE(Enabled(window, IDC_CP_CAPTURE));

    // At USB 1.1 the title strip says so and the filter dialog is not offered.
    Rebuild(false);
    EXPECT_TRUE(Shown(window, IDC_CP_USB11));
    EXPECT_FALSE(Enabled(window, IDC_CP_DIP));
}

// Every rule in the held-button table is checked the same way. Both reading flags are cleared at
// the start of each pass, because the previous rule's press leaves its own reading on.
TEST_F(ControlPanelTest, HeldButtonsQueueStartWhilePressedAndStopOnRelease) {
    for (const zvp::HeldButtonRule& rule : zvp::ControlPanelHeldButtons()) {
        SCOPED_TRACE(rule.controlId);
        app->zoomShown = 0;
        app->irisShown = 0;
        Press(window, rule.controlId);
        EXPECT_TRUE(panel->Held(rule.controlId));
        // TakeCommand empties the mailbox, so each check sees only what the last step queued.
        EXPECT_EQ(TakeCommand(*app), rule.startCommand);
        // A press turns on exactly the reading its rule names (zoom, iris or none) and leaves the
        // other one off.
        EXPECT_EQ(app->zoomShown != 0, rule.reading == zvp::HeldReading::Zoom);
        EXPECT_EQ(app->irisShown != 0, rule.reading == zvp::HeldReading::Iris);

        // A repaint while held queues the stop, then the start again: the
        // mailbox keeps only the start and the button stays held.
        RepaintHeld(window, rule.controlId);
        // The stop and the restart both go into the same mailbox. The later start overwrites the
        // stop, so the camera never sees a gap while the button stays down.
        EXPECT_EQ(TakeCommand(*app), rule.startCommand);
        EXPECT_TRUE(panel->Held(rule.controlId));

        Release(window, rule.controlId);
        EXPECT_FALSE(panel->Held(rule.controlId));
        // Release leaves the stop command in the mailbox, whichever button was held.
        EXPECT_EQ(TakeCommand(*app), kStop);
        // A second unselected draw (a later repaint) sends nothing more.
        Release(window, rule.controlId);
        // The stop is sent only on the change from held to released, not on each redraw of a
        // released button.
        EXPECT_EQ(TakeCommand(*app), std::nullopt);
    }
}

TEST_F(ControlPanelTest, ZoomReadingStaysTwoSecondsAfterReleaseThenGoes) {
    Press(window, IDC_CP_TELE);
    Release(window, IDC_CP_TELE);
    // The reading stays on after release; only the reading timer's expiry turns it off.
    EXPECT_EQ(app->zoomShown, 1u);
    // Timer 2 (2000 ms) runs; its expiry clears the reading.
    FireTimer(window, zvp::ui::kZoomReadingTimer);
    EXPECT_EQ(app->zoomShown, 0u);
    // The timer is killed when it fires, so it does not fire again later.
    EXPECT_FALSE(TimerWasRunning(window, zvp::ui::kZoomReadingTimer));

    Press(window, IDC_CP_IRIS_PLUS);
    Release(window, IDC_CP_IRIS_PLUS);
    EXPECT_EQ(app->irisShown, 1u);
    EXPECT_EQ(app->zoomShown, 0u);
    // A zoom press before the iris reading expires takes over the overlay.
    Press(window, IDC_CP_WIDE);
    // A zoom press clears the iris flag at once instead of waiting for the iris timer.
    EXPECT_EQ(app->zoomShown, 1u);
    EXPECT_EQ(app->irisShown, 0u);
    Release(window, IDC_CP_WIDE);
    EXPECT_TRUE(TimerWasRunning(window, zvp::ui::kZoomReadingTimer));
    // Only the iris flag was cleared; the iris timer is still armed next to the new zoom timer.
    EXPECT_TRUE(TimerWasRunning(window, zvp::ui::kIrisReadingTimer));
}

TEST_F(ControlPanelTest, PressedTeleReachesTheCameraAndTheExchangeAsksForTheZoom) {
    zvp::VirtualCameraOptions options;
    std::string error;
    ASSERT_TRUE(zvp::ParseVirtualCameraOptions("usb2", &options, &error)) << error;
    // The options come from the "usb2" preset, with busMBps then set to zero before the port is
    // built.
    options.busMBps = 0;
    auto port = std::make_unique<zvp::VirtualPort>(options);
    zvp::VirtualPort* camera = port.get();
    zvp::CameraDevice device(std::move(port), 1000);
    // The sleeper is a no-op, so the device's waits return at once and the test runs at full
    // speed.
    device.SetSleeper([](DWORD) {});
    ASSERT_TRUE(device.FindDevice());
    const uint16_t before = camera->camera().ZoomPosition();

    Press(window, IDC_CP_TELE);
    ExchangeStatus(*app, device, panel.get());  // sends (0x26, 5)
    // The exchange took the start command out of the mailbox, so nothing is left pending.
    EXPECT_EQ(app->commandPending, 0u);
    ::Sleep(300);
    // The 300 ms sleep gives the virtual camera time to move the zoom while the button is down.
    Release(window, IDC_CP_TELE);
    ExchangeStatus(*app, device, panel.get());  // sends (0x2F, 5)
    const uint16_t stopped = camera->camera().ZoomPosition();
    EXPECT_GT(stopped, before);
    ::Sleep(100);
    // After the stop, the position stays the same 100 ms later, so the camera really stopped.
    EXPECT_EQ(camera->camera().ZoomPosition(), stopped);

    // While the reading is on, the exchange asks for it instead of status word 1.
    app->pollPhase = 0;
    // The phase is reset to the point where status word 1 would be read. zoomShown is still 1 from
    // the press, so the exchange fetches the zoom reply and status1 is never filled.
    ExchangeStatus(*app, device, panel.get());
    EXPECT_EQ(zvp::ReplyData(app->zoomReply), stopped);
    EXPECT_EQ(app->status1, 0u);
}

TEST_F(ControlPanelTest, EveryClickButtonQueuesItsCommand) {
    // Both status words are set before any click. The table below gives the single command each
    // click must queue under these words.
    app->status1 = 0x61800000u | (1u << 10) | (1u << 6);
    app->status2 = 0x62800000u | (1u << 13);
    struct Case {
        int id;
        uint32_t command;
    };
    const Case cases[] = {
        {IDC_CP_AF, W(0x02, 5)},       {IDC_CP_AWC, W(0x01, 5)},       {IDC_CP_LAMP_UP, W(0x03, 5)},
        {IDC_CP_LAMP_LOW, W(0x03, 8)}, {IDC_CP_LAMP_OFF, W(0x03, 10)}, {IDC_CP_NEGA, W(0x05, 10)},
        {IDC_CP_APER, W(0x09, 5)},     {IDC_CP_FREEZE, W(0x12, 5)},    {IDC_CP_SOURCE, W(0x04, 10)},
        {IDC_CP_MODE, W(0x06, 8)},     {IDC_CP_ROTATE, W(0x11, 0xD)},  {IDC_CP_SHIFT, W(0x16, 5)},
        {IDC_CP_DIV9, W(0x15, 9)},     {IDC_CP_FREQ, W(0x0A, 10)},     {IDC_CP_FREE, W(0x1F, 5)},
    };
    for (const Case& c : cases) {
        Click(window, c.id);
        // Each click is checked on its own, since TakeCommand leaves the mailbox empty for the
        // next case.
        EXPECT_EQ(TakeCommand(*app), c.command) << c.id;
    }
    EXPECT_EQ(app->resendMode, 0u);  // USB 2.0 never re-sends the picture size
}

TEST_F(ControlPanelTest, AtFullSpeedFormatChangingCommandsAskForTheSizeAgain) {
    Rebuild(false);
    // resendMode is cleared before each click, so a 1 afterwards comes from that click alone.
    for (int id : {IDC_CP_DIV9, IDC_CP_FREE}) {
        app->resendMode = 0;
        Click(window, id);
        EXPECT_EQ(app->resendMode, 1u) << id;
    }
    app->resendMode = 0;
    Click(window, IDC_CP_AF);
    EXPECT_EQ(app->resendMode, 0u);
    // A recall is a two-click choice. The command (0x14, 3) is only queued with the number, and
    // that is also when the picture size is asked for again.
    Click(window, IDC_CP_RECALL);
    Click(window, IDC_CP_NUMBER3);
    EXPECT_EQ(TakeCommand(*app), W(0x14, 3));
    EXPECT_EQ(app->resendMode, 1u);
}

TEST_F(ControlPanelTest, SaveThenSevenQueuesImageSaveSeven) {
    Click(window, IDC_CP_IMAGE_SAVE);
    // Clicking a function group records it in panelFunction and opens the number choice, with its
    // hint shown and number buttons enabled.
    EXPECT_EQ(app->panelFunction, zvp::kFunctionImageSave);
    EXPECT_TRUE(Shown(window, IDC_CP_HINT_IMAGE_SAVE));
    EXPECT_TRUE(Enabled(window, IDC_CP_NUMBER7));
    Click(window, IDC_CP_NUMBER7);
    EXPECT_EQ(TakeCommand(*app), W(0x13, 7));
    // The choice closes and the hint leaves the strip; the group stays chosen.
    EXPECT_FALSE(Shown(window, IDC_CP_HINT_IMAGE_SAVE));
    // The numbers are disabled again and the choice timer is stopped, but panelFunction still
    // names image save. This is what lets later grid numbers act without reopening the group.
    EXPECT_FALSE(Enabled(window, IDC_CP_NUMBER1));
    EXPECT_EQ(app->panelFunction, zvp::kFunctionImageSave);
    EXPECT_FALSE(TimerWasRunning(window, zvp::ui::kNumberChoiceTimer));
}

TEST_F(ControlPanelTest, PresetExecuteTakesOnlyOneToFour) {
    Click(window, IDC_CP_PRESET_EXE);
    EXPECT_TRUE(Shown(window, IDC_CP_HINT_PRESET_EXE));
    // Preset execute enables only numbers 1 to 4; numbers 5 to 8 stay disabled.
    for (int id = IDC_CP_NUMBER1; id <= IDC_CP_NUMBER4; ++id) {
        EXPECT_TRUE(Enabled(window, id)) << id;
    }
    for (int id = IDC_CP_NUMBER5; id <= IDC_CP_NUMBER8; ++id) {
        EXPECT_FALSE(Enabled(window, id)) << id;
    }
    // A 7 from the picture grid arrives as a command anyway: nothing is queued.
    Click(window, IDC_CP_NUMBER7);
    // Click sends the command even to a disabled button. The panel checks the number against the
    // group itself and queues nothing for 7.
    EXPECT_EQ(TakeCommand(*app), std::nullopt);
    Click(window, IDC_CP_PRESET_SAVE);
    Click(window, IDC_CP_NUMBER2);
    // Preset save accepts 2 and queues (0x17, 2).
    EXPECT_EQ(TakeCommand(*app), W(0x17, 2));
}

TEST_F(ControlPanelTest, PictureGridNumbersUseTheGroupChosenEarlier) {
    Click(window, IDC_CP_DIV2);
    Click(window, IDC_CP_NUMBER3);
    EXPECT_EQ(TakeCommand(*app), W(0x15, 3));
    // The choice is closed; the grid's cell 5 still divides.
    EXPECT_FALSE(Enabled(window, IDC_CP_NUMBER5));
    Click(window, IDC_CP_NUMBER5);
    EXPECT_EQ(TakeCommand(*app), W(0x15, 5));
}

TEST_F(ControlPanelTest, NumberChoiceTimesOutAfterFiveSeconds) {
    Click(window, IDC_CP_IMAGE_SAVE);
    // Opening a choice arms the number-choice timer.
    EXPECT_TRUE(TimerWasRunning(window, zvp::ui::kNumberChoiceTimer));
    Click(window, IDC_CP_IMAGE_SAVE);
    // FireTimer delivers the expiry by hand; the test only checks the state once it has run.
    FireTimer(window, zvp::ui::kNumberChoiceTimer);
    EXPECT_FALSE(Shown(window, IDC_CP_HINT_IMAGE_SAVE));
    for (int id = IDC_CP_NUMBER1; id <= IDC_CP_NUMBER8; ++id) {
        EXPECT_FALSE(Enabled(window, id)) << id;
    }
    // The timeout, unlike a number choice, also clears panelFunction, so a later number queues
    // nothing.
    EXPECT_EQ(app->panelFunction, zvp::kFunctionNone);
    Click(window, IDC_CP_NUMBER2);
    EXPECT_EQ(TakeCommand(*app), std::nullopt);
}

TEST_F(ControlPanelTest, RecallSelectionOpensTheChoiceWithoutTimeout) {
    app->status2 = 0x62800000u | (1u << 11);
    // UpdateStatus2Live is called directly on the test thread; no posting round trip is needed
    // here.
    panel->UpdateStatus2Live();
    EXPECT_EQ(app->panelFunction, zvp::kFunctionImageRecall);
    EXPECT_TRUE(Shown(window, IDC_CP_HINT_IMAGE_RECALL));
    EXPECT_TRUE(Enabled(window, IDC_CP_NUMBER8));
    // A choice opened by the camera's status has no timeout, unlike one opened by a click.
    EXPECT_FALSE(TimerWasRunning(window, zvp::ui::kNumberChoiceTimer));

    // With the picture recalled as well, the choice closes at once.
    app->status2 = 0x62800000u | (1u << 11) | (1u << 15);
    // Bit 15 together with bit 11 closes the choice at once.
    panel->UpdateStatus2Live();
    EXPECT_FALSE(Shown(window, IDC_CP_HINT_IMAGE_RECALL));
    EXPECT_FALSE(Enabled(window, IDC_CP_NUMBER1));
}

TEST_F(ControlPanelTest, Status2RulesEnableTheButtons) {
    // The patterns cover no bits, each bit on its own, all six bits of 0xFC00, and one mixed pair.
    // The enabled state of every governed button must match the rule function for that pattern.
    for (uint32_t bits :
         {0u, 1u << 10, 1u << 11, 1u << 12, 1u << 14, 1u << 15, 0xFC00u, (1u << 10) | (1u << 14)}) {
        app->status2 = 0x62800000u | bits;
        panel->UpdateStatus2Live();
        for (int id : zvp::Status2GovernedButtons()) {
            EXPECT_EQ(Enabled(window, id), zvp::EnabledByStatus2(id, bits)) << id << " " << bits;
        }
    }
}

TEST_F(ControlPanelTest, Status1IndicatorsFollowTheWord) {
    // The first word handed over is compared with its complement, as the
    // exchange does, so that every group is drawn.
    app->status1 = 0x61800000u | 1u | (1u << 6) | (1u << 3) | (1u << 11);
    // Taking the complement makes every bit differ from the last word, so every indicator group is
    // redrawn.
    app->lastStatus1 = ~app->status1;
    panel->UpdateStatus1();
    EXPECT_TRUE(Shown(window, IDC_CP_XGA));
    EXPECT_FALSE(Shown(window, IDC_CP_SXGA));
    EXPECT_TRUE(Shown(window, IDC_CP_SOURCE_EXT1));
    EXPECT_FALSE(Shown(window, IDC_CP_SOURCE_INT));
    EXPECT_TRUE(Shown(window, IDC_CP_LAMP_LOWER));
    EXPECT_FALSE(Shown(window, IDC_CP_LAMP_UPPER));
    EXPECT_TRUE(Shown(window, IDC_CP_HZ75));
    EXPECT_TRUE(Shown(window, IDC_CP_APER_ON));
    EXPECT_FALSE(Shown(window, IDC_CP_APER_OFF));
    // The test stores the last word itself, as the exchange would, so the next update compares
    // against this word.
    app->lastStatus1 = app->status1.load();

    // Only groups whose bits changed are redrawn: a hand-made indicator in an
    // unchanged group stays as it is.
    ::ShowWindow(::GetDlgItem(window, IDC_CP_XGA), SW_HIDE);
    // XGA was hidden by hand just before this. Only bit 11 changes, so only its group is redrawn
    // and XGA stays hidden.
    app->status1 = app->status1 & ~(1u << 11);
    panel->UpdateStatus1();
    EXPECT_FALSE(Shown(window, IDC_CP_HZ75));
    EXPECT_FALSE(Shown(window, IDC_CP_XGA));
}

TEST_F(ControlPanelTest, Status2StripShowsRotationFreezeAndMemory) {
    // The rotation is written as a 2 in the field starting at bit 12; the test expects the 180
    // indicator for it.
    app->status2 = 0x62800000u | (2u << 12) | (1u << 14);
    app->lastStatus2 = ~app->status2;
    panel->UpdateStatus2();
    EXPECT_TRUE(Shown(window, IDC_CP_ROT180));
    EXPECT_FALSE(Shown(window, IDC_CP_ROT90));
    EXPECT_TRUE(Shown(window, IDC_CP_FREEZE_ON));
    EXPECT_FALSE(Shown(window, IDC_CP_FREEZE_OFF));
    app->lastStatus2 = app->status2.load();

    // Bit 15 alone turns the rotation indicator off and shows the recalled indicator and freeze
    // off.
    app->status2 = 0x62800000u | (1u << 15);
    panel->UpdateStatus2();
    EXPECT_FALSE(Shown(window, IDC_CP_ROT180));
    EXPECT_TRUE(Shown(window, IDC_CP_RECALLED));
    EXPECT_TRUE(Shown(window, IDC_CP_FREEZE_OFF));
    app->lastStatus2 = app->status2.load();

    app->status2 = 0x62800000u;
    panel->UpdateStatus2();
    for (int id : zvp::MessageStripControls()) {
        EXPECT_FALSE(Shown(window, id)) << id;
    }
    // When no message bits are set, every strip control is hidden and only the empty strip shows.
    EXPECT_TRUE(Shown(window, IDC_CP_STRIP_EMPTY));
}

TEST_F(ControlPanelTest, StatusFromAnotherThreadIsAppliedOnThePanelsThread) {
    app->status1 = 0x61800000u | 1u;
    app->lastStatus1 = ~app->status1;
    app->status2 = 0x62800000u | (1u << 11);
    // The three updates run on another thread and return without touching the controls. join makes
    // sure everything they queued is in before the checks.
    std::thread status([&] {
        panel->UpdateStatus1();
        panel->UpdateStatus2();
        panel->UpdateStatus2Live();
    });
    status.join();
    // Nothing changed before the panel's own thread ran its messages.
    EXPECT_FALSE(Shown(window, IDC_CP_XGA));
    // Pump runs the window's messages on the test thread, which applies the queued updates.
    Pump();
    EXPECT_TRUE(Shown(window, IDC_CP_XGA));
    EXPECT_TRUE(Shown(window, IDC_CP_HINT_IMAGE_RECALL));
    EXPECT_EQ(app->panelFunction, zvp::kFunctionImageRecall);
}

TEST_F(ControlPanelTest, CaptureAndReleaseSwitchTheStillButtons) {
    // Capture sets stillShown, enables save and print, and keeps both capture buttons usable (as
    // Release) on the control panel and mini panel.
    Click(window, IDC_CP_CAPTURE);
    EXPECT_EQ(app->stillShown, 1u);
    EXPECT_TRUE(Enabled(window, IDC_CP_FILE_SAVE));
    EXPECT_TRUE(Enabled(window, IDC_CP_PRINT));
    EXPECT_TRUE(Enabled(window, IDC_CP_CAPTURE));
    EXPECT_TRUE(Enabled(app->miniPanelWindow, IDC_MINI_CAPTURE));
    // The main window's timer 1 is expected to be running once a still is shown.
    EXPECT_TRUE(TimerWasRunning(app->mainWindow, 1));

    ::SetTimer(app->mainWindow, zvp::ui::kMainStillTimer, zvp::ui::kMainStillTimerPeriodMs,
               nullptr);
    // The still timer was armed by hand just before this release. Its absence afterwards shows
    // that the release kills it, not that it never ran.
    Click(window, IDC_CP_CAPTURE);
    EXPECT_EQ(app->stillShown, 0u);
    EXPECT_FALSE(Enabled(window, IDC_CP_FILE_SAVE));
    EXPECT_FALSE(Enabled(window, IDC_CP_PRINT));
    EXPECT_FALSE(TimerWasRunning(app->mainWindow, 1));

    // A failed toggle is being reported: both Cap buttons stay off.
    log.toggleSucceeds = false;
    // With the toggle failing, both capture buttons end up disabled, not just the one clicked.
    Click(window, IDC_CP_CAPTURE);
    EXPECT_FALSE(Enabled(window, IDC_CP_CAPTURE));
    EXPECT_FALSE(Enabled(app->miniPanelWindow, IDC_MINI_CAPTURE));
}

TEST_F(ControlPanelTest, SaveAndPrintStartTheirWorkerAndGetTheButtonsBack) {
    Click(window, IDC_CP_CAPTURE);
    for (int id : {IDC_CP_FILE_SAVE, IDC_CP_PRINT}) {
        // The log is cleared on each pass, so the check sees only the service this click started.
        log.calls.clear();
        Click(window, id);
        EXPECT_EQ(log.calls,
                  std::vector<std::string>{id == IDC_CP_PRINT ? "startPrint" : "startSave"});
        // While the worker runs, capture, save and print are all disabled, so a second job cannot
        // start.
        for (int off : {IDC_CP_CAPTURE, IDC_CP_FILE_SAVE, IDC_CP_PRINT}) {
            EXPECT_FALSE(Enabled(window, off)) << off;
        }
        // The worker's end is simulated by posting the message; Pump then delivers it, and the
        // three buttons come back.
        PostCaptureButtonsBack(*app);
        Pump();
        for (int on : {IDC_CP_CAPTURE, IDC_CP_FILE_SAVE, IDC_CP_PRINT}) {
            EXPECT_TRUE(Enabled(window, on)) << on;
        }
    }
}

// A worker that ends after a fatal failure gives nothing back: the report
// disabled every control and the program is closing.
TEST_F(ControlPanelTest, AWorkerEndingAfterAFatalFailureGivesNoButtonsBack) {
    Click(window, IDC_CP_CAPTURE);
    Click(window, IDC_CP_FILE_SAVE);
    // With controlError set, the posted end-of-work message must not re-enable anything. The three
    // control panel buttons and the three mini panel buttons stay off.
    app->controlError = kControlRequestFailed;
    DisableAllControls(*app);
    PostCaptureButtonsBack(*app);
    Pump();
    for (int off : {IDC_CP_CAPTURE, IDC_CP_FILE_SAVE, IDC_CP_PRINT}) {
        EXPECT_FALSE(Enabled(window, off)) << off;
    }
    for (int off : {IDC_MINI_CAPTURE, IDC_MINI_SAVE, IDC_MINI_PRINT}) {
        EXPECT_FALSE(Enabled(app->miniPanelWindow, off)) << off;
    }
}

TEST_F(ControlPanelTest, LiveStillSwitch) {
    app->status2 = 0x62800000u;
    // A still is shown and the image-save choice is open when the panel switches to its still
    // state.
    app->stillShown = 1;
    Click(window, IDC_CP_IMAGE_SAVE);
    // ShowLiveState(false) disables every camera control and closes the open hint. Save stays
    // enabled because a still is shown, while capture, the filter opener and the main window's
    // view buttons are turned off.
    panel->ShowLiveState(false);
    for (int id : zvp::CameraControls()) {
        EXPECT_FALSE(Enabled(window, id)) << id;
    }
    EXPECT_FALSE(Shown(window, IDC_CP_HINT_IMAGE_SAVE));
    EXPECT_TRUE(Enabled(window, IDC_CP_FILE_SAVE));
    EXPECT_FALSE(Enabled(window, IDC_CP_CAPTURE));
    EXPECT_FALSE(Enabled(window, IDC_CP_DIP));
    for (int id : {IDC_MAIN_QUAR, IDC_MAIN_HALF, IDC_MAIN_FULL, IDC_MAIN_SCREEN, IDC_MAIN_QUICK}) {
        EXPECT_FALSE(Enabled(app->mainWindow, id)) << id;
    }

    app->stillShown = 0;
    // Back in live state, the governed buttons follow the status2 rules for no bits. Print stays
    // off because stillShown is now 0.
    panel->ShowLiveState(true);
    for (int id : zvp::Status2GovernedButtons()) {
        EXPECT_EQ(Enabled(window, id), zvp::EnabledByStatus2(id, 0)) << id;
    }
    EXPECT_TRUE(Enabled(window, IDC_CP_CAPTURE));
    EXPECT_TRUE(Enabled(window, IDC_CP_DIP));
    EXPECT_FALSE(Enabled(window, IDC_CP_PRINT));
    EXPECT_TRUE(Enabled(app->mainWindow, IDC_MAIN_QUICK));

    // The recording dialog keeps the view buttons for itself; a shown filter
    // dialog keeps its opener off.
    app->recordPanelShown = 1;
    ::ShowWindow(app->dipWindow, SW_SHOWNA);
    // Both controls are disabled before the switch, so the checks show that ShowLiveState(true)
    // leaves them off while the recording dialog or filter dialog is shown.
    zvp::ui::EnableControl(app->mainWindow, IDC_MAIN_FULL, false);
    zvp::ui::EnableControl(window, IDC_CP_DIP, false);
    panel->ShowLiveState(true);
    EXPECT_FALSE(Enabled(app->mainWindow, IDC_MAIN_FULL));
    EXPECT_FALSE(Enabled(window, IDC_CP_DIP));
}

TEST_F(ControlPanelTest, MiniHalfDipAndCloseButtons) {
    // A 3000 ms delay makes the mini panel arm its hide timer when the control panel hands over to
    // it.
    app->delayTime = 3000;
    Click(window, IDC_CP_MINI);
    EXPECT_EQ(app->controlPanelShown, 0u);
    EXPECT_TRUE(::IsWindowVisible(app->miniPanelWindow));
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(TimerWasRunning(app->miniPanelWindow, zvp::ui::kMiniHideTimer));

    // "Never hide" is never armed as a zero-length timer.
    app->delayTime = 0;
    // A zero delay leaves the hide timer off, so the mini panel stays up.
    Click(window, IDC_CP_MINI);
    EXPECT_FALSE(TimerWasRunning(app->miniPanelWindow, zvp::ui::kMiniHideTimer));

    // The requested mode starts as Screen, so the change to Half can only come from the click.
    app->requestedViewMode = kViewScreen;
    Click(window, IDC_CP_HALF);
    EXPECT_EQ(app->requestedViewMode, kViewHalf);
    // The Half click also asks for the view change through the service log.
    EXPECT_EQ(log.calls.back(), "changeView");

    Click(window, IDC_CP_DIP);
    EXPECT_TRUE(::IsWindowVisible(app->dipWindow));

    // Close in the Half view hides the panel only; in the Full view the mini
    // panel takes over.
    ::ShowWindow(app->miniPanelWindow, SW_HIDE);
    ::ShowWindow(window, SW_SHOWNA);
    // With the control panel visible, the main window's Ctrl button is off.
    EXPECT_FALSE(Enabled(app->mainWindow, IDC_MAIN_CTRL));  // shown: "Ctrl" is off
    app->controlPanelShown = 1;
    // viewMode is not Full here. Close hides the panel, re-enables Ctrl and leaves
    // controlPanelShown at 1.
    Click(window, IDC_CP_CLOSE);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_FALSE(::IsWindowVisible(app->miniPanelWindow));
    EXPECT_TRUE(Enabled(app->mainWindow, IDC_MAIN_CTRL));
    EXPECT_EQ(app->controlPanelShown, 1u);

    app->viewMode = kViewFull;
    ::ShowWindow(window, SW_SHOWNA);
    // In the Full view, Close shows the mini panel and moves the shown flags from the control
    // panel to the mini panel.
    Click(window, IDC_CP_CLOSE);
    EXPECT_TRUE(::IsWindowVisible(app->miniPanelWindow));
    EXPECT_EQ(app->miniPanelShown, 1u);
    EXPECT_EQ(app->controlPanelShown, 0u);
}

}  // namespace

namespace {

// Samples of what a window shows over a control, and of a bitmap resource.
std::vector<COLORREF> OnScreen(HWND window, int controlId) {
    // Sampling starts one pixel in and takes every fourth pixel. A 20 by 10 client area gives x =
    // 1, 5, 9, 13, 17 and y = 1, 5, 9, so 15 samples, row by row. The pixels are read through the
    // control's window DC, so the window must be on top and painted first.
    HWND control = ::GetDlgItem(window, controlId);
    RECT r{};
    ::GetClientRect(control, &r);
    HDC dc = ::GetDC(control);
    std::vector<COLORREF> pixels;
    for (int y = 1; y < r.bottom; y += 4) {
        for (int x = 1; x < r.right; x += 4) {
            pixels.push_back(::GetPixel(dc, x, y));
        }
    }
    ::ReleaseDC(control, dc);
    return pixels;
}

// The same grid is taken from the bitmap resource, sized by the control's client rectangle, so the
// two vectors line up index by index with OnScreen's.
std::vector<COLORREF> InBitmap(int bitmapId, HWND window, int controlId) {
    RECT r{};
    ::GetClientRect(::GetDlgItem(window, controlId), &r);
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageW(Module(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, 0));
    // The memory DC holds the bitmap only for the sampling. The old object is put back before the
    // DC and bitmap are deleted.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 1; y < r.bottom; y += 4) {
        for (int x = 1; x < r.right; x += 4) {
            pixels.push_back(::GetPixel(dc, x, y));
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    return pixels;
}

// With ZVP_PANEL_DEMO_MS set the panels stay up that long for a screenshot.
void HoldForScreenshot() {
    // If the variable is unset, the test goes on at once; if set, its value in milliseconds is how
    // long messages are pumped.
    if (const char* hold = std::getenv("ZVP_PANEL_DEMO_MS")) {
        PumpFor(static_cast<DWORD>(std::atoi(hold)));
    }
}

TEST_F(ControlPanelTest, PanelsDrawEachButtonInItsState) {
    ::SetWindowPos(app->miniPanelWindow, HWND_TOP, 1000, 10, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetWindowPos(window, HWND_TOP, 700, 10, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // Both windows were put on top at fixed places first, so the screen samples show them and
    // nothing covering them. Each status word is compared against its complement, so every
    // indicator group is drawn.
    app->status1 = 0x61800000u | (1u << 3) | (1u << 6) | (1u << 11);
    app->lastStatus1 = ~app->status1;
    app->status2 = 0x62800000u | (1u << 12);
    app->lastStatus2 = ~app->status2;
    panel->UpdateStatus1();
    panel->UpdateStatus2();
    // The image-save choice is opened so its hint is on screen. PumpFor(300) lets the painting
    // finish before any pixel is read.
    Click(window, IDC_CP_IMAGE_SAVE);
    PumpFor(300);

    EXPECT_EQ(OnScreen(window, IDC_CP_TELE), InBitmap(IDB_CP_TELE, window, IDC_CP_TELE));
    // Shift is disabled at this point, so it must show its disabled bitmap.
    EXPECT_EQ(OnScreen(window, IDC_CP_SHIFT),
              InBitmap(IDB_CP_SHIFT_DISABLED, window, IDC_CP_SHIFT));
    EXPECT_EQ(OnScreen(window, IDC_CP_HINT_IMAGE_SAVE),
              InBitmap(IDB_CP_HINT_IMAGE_SAVE, window, IDC_CP_HINT_IMAGE_SAVE));
    EXPECT_EQ(OnScreen(window, IDC_CP_CAPTURE), InBitmap(IDB_CP_CAPTURE, window, IDC_CP_CAPTURE));
    Press(window, IDC_CP_TELE);
    // A held button draws its pressed bitmap; Release follows so later checks start from the
    // unpressed state.
    EXPECT_EQ(OnScreen(window, IDC_CP_TELE), InBitmap(IDB_CP_TELE_PRESSED, window, IDC_CP_TELE));
    Release(window, IDC_CP_TELE);
    Press(app->miniPanelWindow, IDC_MINI_WIDE);
    EXPECT_EQ(OnScreen(app->miniPanelWindow, IDC_MINI_WIDE),
              InBitmap(IDB_MINI_WIDE_PRESSED, app->miniPanelWindow, IDC_MINI_WIDE));
    Release(app->miniPanelWindow, IDC_MINI_WIDE);

    // Capture turns both Cap buttons into Release buttons.
    Click(window, IDC_CP_CAPTURE);
    PumpFor(200);
    // After capture, the control panel's capture button draws the Release bitmap.
    EXPECT_EQ(OnScreen(window, IDC_CP_CAPTURE), InBitmap(IDB_CP_RELEASE, window, IDC_CP_CAPTURE));
    ::InvalidateRect(app->miniPanelWindow, nullptr, TRUE);
    // The mini panel is redrawn by hand before sampling, so its capture button shows the Release
    // bitmap too.
    PumpFor(200);
    EXPECT_EQ(OnScreen(app->miniPanelWindow, IDC_MINI_CAPTURE),
              InBitmap(IDB_MINI_RELEASE, app->miniPanelWindow, IDC_MINI_CAPTURE));
    // Print is enabled by the capture, so it draws its normal bitmap.
    EXPECT_EQ(OnScreen(window, IDC_CP_PRINT), InBitmap(IDB_CP_PRINT, window, IDC_CP_PRINT));
    HoldForScreenshot();
}

}  // namespace
