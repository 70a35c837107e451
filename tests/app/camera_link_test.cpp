/*
 * Tests the viewer's link to its camera driver: SendCommand and SendCommandOnce, the
 * ExchangeStatus poll that alternates status queries and hands changed words to a panel, the
 * one-shot failure reports, and DisableAllControls. Two rigs build a CameraDevice over either a
 * ScriptedPort, which replies from a queue of answers, or a VirtualPort set up from an option
 * string. Each rig keeps a raw pointer to its port so it can inspect the port after the camera
 * owns it. RecordingPanel stands in for the panel and logs each handover. The report tests capture
 * message boxes instead of showing them, and pump a probe window to watch for the end-program
 * timer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "app/camera_link.h"
#include "app/viewer_app.h"
#include "device/camera_commands.h"
#include "device/virtual_port.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"
#include "tests/support/message_pump.h"

namespace {

using zvp::CameraDevice;

// A driver that answers vendor requests from a script, for replies no
// camera would give on its own (e.g. a status word with every low bit set).
constexpr zvp::ControlResult kOk{true, 0};

// Answers only vendor requests. It logs each one, can run a hook while the request is in progress,
// and replies with the next scripted answer.
class ScriptedPort : public zvp::DriverPort {
public:
    struct Answer {
        zvp::ControlResult result;
        uint32_t reply;
    };
    std::deque<Answer> script;
    std::vector<uint32_t> commands;
    // Runs after the request is logged and before it is answered, so a test can act while the
    // device lock is held.
    std::function<void()> duringRequest;

    zvp::PortHandle Open(const char* path) override {
        // Only the index-0 device path opens. Handle 1 is just a non-null token, because Close and
        // Control here ignore the handle.
        return std::string(path) == "\\\\.\\ZVP4170KRA-0" ? reinterpret_cast<zvp::PortHandle>(1)
                                                          : nullptr;
    }
    void Close(zvp::PortHandle) override {}
    zvp::ControlResult Control(zvp::PortHandle, uint32_t code, const void* input, uint32_t,
                               void* output, uint32_t, uint32_t* returned) override {
        if (code != zvp::kIoctlVendorRequest) {
            return zvp::ControlResult::Failure(zvp::kErrorInvalidParameter);
        }
        const auto* block = static_cast<const zvp::VendorRequestBlock*>(input);
        // The request's value goes in the high half and its index in the low half, so value 0x0003
        // with index 0x0005 logs as 0x00030005.
        commands.push_back((static_cast<uint32_t>(block->value) << 16) | block->index);
        if (duringRequest) {
            duringRequest();
        }
        // Once the script runs out, every request succeeds with 0x61800000.
        Answer answer{kOk, 0x61800000};
        if (!script.empty()) {
            answer = script.front();
            script.pop_front();
        }
        zvp::StoreReply(answer.reply, static_cast<uint8_t*>(output));
        *returned = 4;
        return answer.result;
    }
};

// Logs which handover callback ran. For status 1 it also records the app's lastStatus1 at the
// moment of the call, so a test can see what the panel saw during the update.
class RecordingPanel : public StatusHandOver {
public:
    std::vector<std::string> calls;
    std::vector<uint32_t> seenLast1;
    ViewerApp* app = nullptr;
    void UpdateStatus1() override {
        calls.push_back("1");
        seenLast1.push_back(app->lastStatus1);
    }
    void UpdateStatus2() override { calls.push_back("2"); }
    void UpdateStatus2Live() override { calls.push_back("2live"); }
};

struct ScriptedRig {
    // This must stay declared before camera. Members are initialised in order, so a port declared
    // later would have its nullptr initialiser overwrite the pointer Make has just stored.
    ScriptedPort* port = nullptr;
    CameraDevice camera;
    ViewerApp app;
    RecordingPanel panel;

    // The no-op sleeper makes the camera's waits return at once. FindDevice runs first, because a
    // camera that was never searched answers 0xFFFFFFFF (see SendCommandOnce).
    ScriptedRig() : camera(Make(&port), 1000) {
        camera.SetSleeper([](DWORD) {});
        camera.FindDevice();
        panel.app = &app;
    }
    // Stores the raw pointer before ownership of the port moves into the camera.
    static std::unique_ptr<zvp::DriverPort> Make(ScriptedPort** raw) {
        auto port = std::make_unique<ScriptedPort>();
        *raw = port.get();
        return port;
    }
    void Exchange() { ExchangeStatus(app, camera, &panel); }
};

struct VirtualRig {
    // Declared before camera for the same reason as ScriptedRig::port.
    zvp::VirtualPort* port = nullptr;
    CameraDevice camera;
    ViewerApp app;
    RecordingPanel panel;

    explicit VirtualRig(const std::string& options) : camera(Make(options, &port), 1000) {
        camera.SetSleeper([](DWORD) {});
        camera.FindDevice();
        panel.app = &app;
    }
    static std::unique_ptr<zvp::DriverPort> Make(const std::string& text, zvp::VirtualPort** raw) {
        zvp::VirtualCameraOptions options;
        std::string error;
        // Bad option text fails the running test, but a port is still built from whatever the
        // options hold.
        EXPECT_TRUE(zvp::ParseVirtualCameraOptions(text, &options, &error)) << error;
        options.busMBps = 0;
        auto port = std::make_unique<zvp::VirtualPort>(options);
        *raw = port.get();
        return port;
    }
    void Exchange() { ExchangeStatus(app, camera, &panel); }
};

TEST(SendCommand, ReplyWordOrFailureMark) {
    VirtualRig rig("");
    EXPECT_EQ(SendCommand(rig.app, rig.camera, 0x00030005), 0x03800000u);
    EXPECT_EQ(SendCommand(rig.app, rig.camera, kStatus1Query), 0x61800004u);
    VirtualRig failing("ctlerror=31");
    EXPECT_EQ(SendCommand(failing.app, failing.camera, kStatus1Query), 0xFFFFFFFFu);
    // One failing SendCommand made five vendor requests before returning the failure mark
    // 0xFFFFFFFF.
    EXPECT_EQ(failing.port->vendorRequests(), 5u);
}

// SendCommandOnce makes exactly one request. On failure it returns a small code tied to the error,
// so 31, 1167 and 50 give 1, 2 and 3.
TEST(SendCommandOnce, ReplyOrTheRequestsOwnResult) {
    const struct {
        const char* options;
        uint32_t expected;
    } cases[] = {
        {"", 0x61800000u},
        {"ctlerror=31", 1u},
        {"ctlerror=1167", 2u},
        {"ctlerror=50", 3u},
    };
    for (const auto& c : cases) {
        VirtualRig rig(c.options);
        EXPECT_EQ(SendCommandOnce(rig.app, rig.camera, kStatus1Query), c.expected) << c.options;
        EXPECT_EQ(rig.port->vendorRequests(), 1u);
    }
    VirtualRig busy("ready=600000");
    // A camera that is not yet ready still yields a reply word. It differs from the idle word
    // 0x61800000 only in bit 0x00400000.
    EXPECT_EQ(SendCommandOnce(busy.app, busy.camera, kStatus1Query), 0x61C00000u);
    zvp::VirtualPort* raw = nullptr;
    CameraDevice nowhere(VirtualRig::Make("index=4", &raw), 1000);
    ViewerApp app;
    EXPECT_EQ(SendCommandOnce(app, nowhere, kStatus1Query), 0xFFFFFFFFu);  // never searched
}

// Another thread tries to take deviceLock in the middle of a request. It must still be blocked 50
// ms later, and it gets in once SendCommand has returned.
TEST(SendCommand, HoldsTheDeviceLockForTheWholeRequest) {
    ScriptedRig rig;
    std::atomic<bool> entered{false};
    std::thread other;
    rig.port->duringRequest = [&] {
        other = std::thread([&] {
            zvp::ui::CriticalSectionLock lock(rig.app.deviceLock);
            entered = true;
        });
        Sleep(50);
        EXPECT_FALSE(entered);
    };
    SendCommand(rig.app, rig.camera, kStatus1Query);
    // Joined only after SendCommand returns, so the waiting thread can finish by taking the
    // released lock.
    other.join();
    EXPECT_TRUE(entered);
}

// Each queued command replaces the one before. Sending it uses up a whole exchange, leaves
// pollPhase at 0 and hands nothing to the panel. The status-1 query follows on the next exchange.
TEST(ExchangeStatus, OnlyTheLatestQueuedCommandIsSentAndItTakesAWholeExchange) {
    VirtualRig rig("");
    rig.app.QueueCommand(0x00030005);
    rig.app.QueueCommand(0x00030008);
    rig.Exchange();
    EXPECT_EQ(rig.port->commandLog(), (std::vector<uint32_t>{0x00030008}));
    EXPECT_EQ(rig.app.pollPhase, 0u);
    EXPECT_EQ(rig.app.commandPending, 0u);
    EXPECT_TRUE(rig.panel.calls.empty());
    rig.Exchange();
    EXPECT_EQ(rig.port->commandLog().back(), kStatus1Query);
    EXPECT_EQ(rig.app.status1 & zvp::status1::kLowerLamp, zvp::status1::kLowerLamp);
}

TEST(ExchangeStatus, TeleReleasedBetweenExchangesSendsOnlyTheStop) {
    VirtualRig rig("");
    rig.app.QueueCommand(0x00260005);
    rig.app.QueueCommand(0x002F0005);
    rig.Exchange();
    EXPECT_EQ(rig.port->commandLog(), (std::vector<uint32_t>{0x002F0005}));
    // The later word replaced the earlier one, so the zoom never moved.
    EXPECT_EQ(rig.port->camera().ZoomPosition(), 0);
}

TEST(ExchangeStatus, AlternatesAndAsksForReadingsWhileShown) {
    VirtualRig rig("");
    rig.Exchange();
    rig.Exchange();
    rig.app.zoomShown = 1;
    rig.Exchange();
    rig.Exchange();
    rig.app.zoomShown = 0;
    rig.app.irisShown = 1;
    rig.Exchange();
    rig.Exchange();
    // Shown zoom takes the status-1 turn, and shown iris takes the status-2 turn. Exchanges three
    // to six therefore log zoom, status 2, status 1, iris.
    EXPECT_EQ(rig.port->commandLog(),
              (std::vector<uint32_t>{kStatus1Query, kStatus2Query, kZoomQuery, kStatus2Query,
                                     kStatus1Query, kIrisQuery}));
    EXPECT_EQ(rig.app.zoomReply, 0x69800000u);
    EXPECT_EQ(rig.app.irisReply, 0x65800000u | zvp::VirtualCamera::kIrisStart);
}

// While the zoom is shown, four exchanges never send the status-1 query, so a lamp change goes
// unseen. Hiding the zoom puts the next exchange back on a status-1 turn.
TEST(ExchangeStatus, Status1IsNotRefreshedWhileTheZoomIsShown) {
    VirtualRig rig("");
    rig.Exchange();
    rig.Exchange();
    const uint32_t before = rig.app.status1;
    rig.port->camera().Execute(0x00030005);  // the lamp changes meanwhile
    rig.app.zoomShown = 1;
    rig.port->camera().Execute(0x00260005);
    for (int i = 0; i < 4; ++i) {
        rig.Exchange();
    }
    EXPECT_EQ(rig.app.status1, before);
    rig.app.zoomShown = 0;
    rig.Exchange();
    EXPECT_NE(rig.app.status1, before);
}

// Exchanges alternate status 1 and status 2. A changed status 2 with no still shown produces both
// "2" and "2live". The same status 2 change made while a still is shown produces only "2".
TEST(ExchangeStatus, FirstAcceptedWordIsHandedOverEvenWithEveryLowBitSet) {
    ScriptedRig rig;
    rig.port->script = {{kOk, 0x6180FFFF}, {kOk, 0x6280FFFF}, {kOk, 0x6180FFFF}, {kOk, 0x62800000}};
    rig.Exchange();
    rig.Exchange();
    EXPECT_EQ(rig.panel.calls, (std::vector<std::string>{"1", "2", "2live"}));
    // The panel sees the previous word in lastStatus1 while it updates.
    EXPECT_EQ(rig.panel.seenLast1, (std::vector<uint32_t>{~0x6180FFFFu}));
    EXPECT_EQ(rig.app.lastStatus1, 0x6180FFFFu);
    rig.Exchange();  // same word: nothing new
    rig.app.stillShown = 1;
    rig.Exchange();  // status 2 changes while a still is shown: no live-only update
    EXPECT_EQ(rig.panel.calls, (std::vector<std::string>{"1", "2", "2live", "2"}));
}

TEST(ExchangeStatus, OnlyTheLowHalfCountsAndUnacceptedRepliesAreStoredNotHandedOver) {
    ScriptedRig rig;
    rig.port->script = {{kOk, 0x61800004}, {kOk, 0x00000000}, {kOk, 0x61C00004},
                        {kOk, 0x22800001}, {kOk, 0x61000008}, {kOk, 0x62800001}};
    for (int i = 0; i < 6; ++i) {
        rig.Exchange();
    }
    // Status 1: first word handed over; the busy bit (upper half) is no change;
    // 0x61000008 lacks its valid bit. Status 2: only the last is a status word.
    EXPECT_EQ(rig.panel.calls, (std::vector<std::string>{"1", "2", "2live"}));
    // The last reply is stored in status1 even though it was not handed over.
    EXPECT_EQ(rig.app.status1, 0x61000008u);
    EXPECT_EQ(rig.app.lastStatus1, 0x61800004u);
    EXPECT_EQ(rig.app.lastStatus2, 0x62800001u);
}

// With no panel nothing is handed over, so lastStatus1 keeps kNothingHandedOver. The third
// exchange is the next status-1 turn, and it hands the word to the panel that is now present.
TEST(ExchangeStatus, WithoutAPanelChangedWordsWaitForOne) {
    ScriptedRig rig;
    ExchangeStatus(rig.app, rig.camera, nullptr);
    EXPECT_EQ(rig.app.status1, 0x61800000u);
    EXPECT_EQ(rig.app.lastStatus1, kNothingHandedOver);
    rig.Exchange();
    rig.Exchange();
    EXPECT_EQ(rig.panel.calls.front(), "1");
}

// Error 1167 on a plain status query or a queued command records kControlRequestFailed. On the
// zoom query it records kControlQueryFailed. In every case the phase and the panel are left
// untouched.
TEST(ExchangeStatus, FailuresRecordTheirCodeAndKeepThePhase) {
    const struct {
        bool zoom;
        bool queued;
        uint32_t expected;
    } cases[] = {{false, false, kControlRequestFailed},
                 {true, false, kControlQueryFailed},
                 {false, true, kControlRequestFailed}};
    for (const auto& c : cases) {
        VirtualRig rig("ctlerror=1167");
        rig.app.zoomShown = c.zoom;
        if (c.queued) {
            rig.app.QueueCommand(0x00120005);
        }
        rig.Exchange();
        EXPECT_EQ(rig.app.controlError, c.expected);
        EXPECT_EQ(rig.app.pollPhase, 0u);
        EXPECT_EQ(rig.app.commandPending, 0u);  // a failed command is dropped
        EXPECT_TRUE(rig.panel.calls.empty());
    }
}

// The options make the virtual camera go away and come back as device 3. After two exchanges the
// camera is found again under that name and no error is recorded.
TEST(ExchangeStatus, ReconnectsToACameraReplugged) {
    VirtualRig rig("vanish=2,reindex=3");
    rig.Exchange();
    rig.Exchange();
    EXPECT_EQ(rig.app.controlError, 0u);
    EXPECT_STREQ(rig.camera.deviceName(), "ZVP4170KRA-3");
}

// --- Failure reports ---

struct ReportCase {
    bool stream;
    uint32_t code;
    const zvp::ui::CodedMessage* message;
};

// Stream and control codes each map to one message. Unknown codes show nothing and leave
// errorReportArmed at 1. After a message is shown the report is disarmed, so later failures of
// either kind are silent.
TEST(FailureReports, EachCodeShowsItsMessageOnce) {
    const ReportCase cases[] = {
        {true, 49, &kStreamReadFailedUsb2Message},
        {true, 50, &kStreamReadFailedUsb1Message},
        {true, 65, &kFilterFailedMessage},
        {true, 66, &kAllocFailedMessage},
        {false, 33, &kControlRequestFailedMessage},
        {false, 34, &kControlQueryFailedMessage},
        {true, 7, nullptr},
        {false, 66, &kAllocFailedMessage},  // reader A's buffer, said like reader B's
        {false, 3, nullptr},
    };
    for (const ReportCase& c : cases) {
        zvp::ui::ScopedMessageCapture capture;
        ViewerApp app;
        (c.stream ? app.streamError : app.controlError) = c.code;
        c.stream ? ReportStreamError(app) : ReportControlError(app);
        const auto shown = capture.Messages();
        if (c.message == nullptr) {
            EXPECT_TRUE(shown.empty()) << c.code;
            EXPECT_EQ(app.errorReportArmed, 1u) << c.code;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.code;
        EXPECT_EQ(shown[0].caption, c.message->caption);
        EXPECT_EQ(shown[0].text, c.message->text);
        EXPECT_EQ(shown[0].icon, c.message->icon);
        EXPECT_EQ(app.errorReportArmed, 0u);
        // A second failure, from any side, shows nothing more.
        app.controlError = kControlRequestFailed;
        app.streamError = kStreamReadFailedUsb2;
        ReportControlError(app);
        ReportStreamError(app);
        EXPECT_EQ(capture.Messages().size(), 1u);
    }
}

TEST(FailureReports, TheTextsAreExact) {
    EXPECT_EQ(kUsbProblemText,
              L"USB\uD1B5\uC2E0\uC5D0 \uBB38\uC81C\uAC00 \uBC1C\uC0DD\uD558\uC5EC "
              L"\uD504\uB85C\uADF8\uB7A8\uC744 \uC885\uB8CC\uD569\uB2C8\uB2E4.\n"
              L"USB\uCF00\uC774\uBE14\uC774 \uBE60\uC84C\uAC70\uB098 \uC138\uD2B8 "
              L"\uC804\uC6D0\uC774 \uAEBC\uC838\uC788\uB294\uC9C0 "
              L"\uD655\uC778\uD574\uBCF4\uC138\uC694!  ");
    EXPECT_EQ(kFilterFailedMessage.text, L"\uBE44\uD2B8\uB9F5 \uBCC0\uD658 \uC2E4\uD328");
}

// A window of the calling thread that counts its timer-2 messages.
struct TimerWindow {
    // Static, because the window procedure has no instance to count in. Each test resets it before
    // use.
    static inline std::atomic<int> endTimers{0};
    HWND window = nullptr;
    TimerWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZvpTimerProbe";
        RegisterClassW(&wc);
        window = CreateWindowW(L"ZvpTimerProbe", L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                               nullptr, wc.hInstance, nullptr);
        for (int i = 0; i < 3; ++i) {
            // Three child buttons, so DisableAllControls has children to disable.
            CreateWindowW(L"BUTTON", L"b", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, window, nullptr,
                          wc.hInstance, nullptr);
        }
    }
    ~TimerWindow() { DestroyWindow(window); }
    static LRESULT CALLBACK Procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_TIMER && wp == zvp::ui::kEndProgramTimer) {
            // The timer is killed on its first arrival, so a repeating timer counts only once.
            KillTimer(w, zvp::ui::kEndProgramTimer);
            ++endTimers;
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    // Pumps messages until timer 2 came or the (generous) limit passed.
    void PumpUntilEndTimer() {
        // Stops after about five seconds (500 rounds of 10 ms) if the timer never comes.
        for (int i = 0; i < 500 && endTimers == 0; ++i) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&msg);
            }
            Sleep(10);
        }
    }
};

// The report is made from the test thread and then from a worker. Either way the end timer must
// reach the main window, and the captured message must be owned by that window.
TEST(FailureReports, ArmTheEndTimerFromAnyThread) {
    for (bool fromWorker : {false, true}) {
        zvp::ui::ScopedMessageCapture capture;
        TimerWindow probe;
        TimerWindow::endTimers = 0;
        ViewerApp app;
        app.mainWindow = probe.window;
        app.streamError = kStreamReadFailedUsb1;
        if (fromWorker) {
            std::thread([&] { ReportStreamError(app); }).join();
        } else {
            ReportStreamError(app);
        }
        probe.PumpUntilEndTimer();
        EXPECT_EQ(TimerWindow::endTimers, 1) << fromWorker;
        EXPECT_EQ(capture.Messages().at(0).owner, probe.window);
    }
    // A report that is no longer armed arms no timer either.
    TimerWindow probe;
    TimerWindow::endTimers = 0;
    ViewerApp app;
    app.mainWindow = probe.window;
    app.errorReportArmed = 0;
    app.controlError = kControlRequestFailed;
    ReportControlError(app);
    // Waits 250 ms and then pumps, so a timer armed by mistake would have fired and been counted.
    Sleep(250);
    test_support::Pump();
    EXPECT_EQ(TimerWindow::endTimers, 0);
}

// Two threads report different failures at the same moment, and only one message may result.
TEST(FailureReports, TwoThreadsFailingAtOnceShowOneMessage) {
    zvp::ui::ScopedMessageCapture capture;
    ViewerApp app;
    app.streamError = kStreamReadFailedUsb2;
    app.controlError = kControlRequestFailed;
    std::thread a([&] { ReportStreamError(app); });
    std::thread b([&] { ReportControlError(app); });
    a.join();
    b.join();
    EXPECT_EQ(capture.Messages().size(), 1u);
}

// Each of the three children of both windows must end up disabled.
TEST(DisableAllControls, EveryChildOfEveryWindowIsDisabled) {
    TimerWindow main, panel;
    ViewerApp app;
    app.mainWindow = main.window;
    app.controlPanelWindow = panel.window;
    DisableAllControls(app);
    int enabled = 0;
    for (HWND parent : {main.window, panel.window}) {
        for (HWND child = GetWindow(parent, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            enabled += IsWindowEnabled(child) ? 1 : 0;
        }
    }
    EXPECT_EQ(enabled, 0);
    EXPECT_TRUE(IsWindowEnabled(main.window));  // the windows themselves stay usable
}

}  // namespace
