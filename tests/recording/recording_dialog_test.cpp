// The Video Panel in-process on an application object of the test's own, with
// the file dialog, the volume queries and the recording toggle replaced.
#include "recording/recording_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleauto.h>

#include <memory>
#include <string>

#include "recording/avi_encoder_thread.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"
#include "ui/window_thread.h"
#include "tests/support/message_pump.h"
#include "tests/support/dialog_driver.h"

namespace {

using test_support::PumpFor;

class RecordingDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        RecordingDialog::Services services;
        services.chooseFile = [this](HWND, std::wstring& path) {
            ++fileDialogs;
            path = chosenFile;
            return !chosenFile.empty();
        };
        services.freeSpace = [this](const std::wstring& root, std::uint64_t& bytes) {
            queriedRoot = root;
            ++freeSpaceQueries;
            bytes = freeBytes;
            return true;
        };
        services.fileSystem = [this](const std::wstring&, std::wstring& name) {
            name = fileSystem;
            return true;
        };
        services.toggleRecording = [this] {
            ++toggles;
            app.recordingOn = app.recordingOn ? 0 : 1;
        };
        services.stopEndedWhole = [this] { return stopEndedWhole; };
        dialog = std::make_unique<RecordingDialog>(app, services);
        window = dialog->Create(GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window);
        SysFreeString(app.outputFileName);
        app.outputFileName = nullptr;
    }

    void Press(int id) { test_support::SendClick(window, id); }
    void Click(int id) { SendDlgItemMessageW(window, id, BM_CLICK, 0, 0); }
    // A press or release of an owner-drawn button: the drawing request the
    // system sends its owner when the button's selection changes.
    void Hold(int id, bool down) {
        test_support::SendDrawItem(window, id, ODA_SELECT, down ? ODS_SELECTED : 0);
    }
    void ClickAt(int x, int y) {
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    std::wstring Text(int id) const {
        wchar_t text[256] = {};
        GetDlgItemTextW(window, id, text, 256);
        return text;
    }
    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
    // A tick of one of the panel's timers, as the message loop delivers it.
    void Tick(UINT_PTR timer) { SendMessageW(window, WM_TIMER, timer, 0); }
    // Whether the panel has the timer set; asking kills it.
    bool TakeTimer(UINT_PTR timer) { return KillTimer(window, timer) != FALSE; }
    bool Checked(int id) const { return IsDlgButtonChecked(window, id) == BST_CHECKED; }

    ViewerApp app;
    std::unique_ptr<RecordingDialog> dialog;
    HWND window = nullptr;
    std::wstring chosenFile = L"C:\\clips\\lesson.avi";
    std::uint64_t freeBytes = 100ull << 30;
    std::wstring fileSystem = L"NTFS";
    bool stopEndedWhole = true;
    std::wstring queriedRoot;
    int fileDialogs = 0;
    int freeSpaceQueries = 0;
    int toggles = 0;
};

TEST_F(RecordingDialogTest, StartsWithTheDefaults) {
    EXPECT_EQ(app.recordWindow, window);
    EXPECT_EQ(app.compressionCode, 12);
    EXPECT_EQ(app.frameRate, 15);
    EXPECT_EQ(app.limitMinutes, 60u);
    EXPECT_EQ(app.limitEnabled, 0u);
    EXPECT_EQ(Text(IDC_REC_FRAME_RATE), L"15");
    EXPECT_EQ(Text(IDC_REC_LIMIT), L"60");
    EXPECT_EQ(Text(IDC_REC_ESTIMATE), L"예상 용량 : 780.00 Mbyte");
    EXPECT_EQ(app.estimatedSizeKB, 798720u);
    EXPECT_TRUE(Checked(IDC_REC_MPEG4_HIGH));
    EXPECT_FALSE(Enabled(IDC_REC_LIMIT_UP));
    EXPECT_FALSE(Enabled(IDC_REC_CAPTION));
    EXPECT_TRUE(dialog->Idle());
}

TEST_F(RecordingDialogTest, CompressionChoicesSetTheLimitAndTheEstimate) {
    Click(IDC_REC_NO_COMPRESSION);
    EXPECT_EQ(app.compressionCode, 1);
    EXPECT_EQ(Text(IDC_REC_LIMIT), L"3");
    EXPECT_EQ(Text(IDC_REC_ESTIMATE), L"예상 용량 : 2.47 Gbyte");
    // The label beside the low-quality button acts like the button.
    ClickAt(100, 400);
    EXPECT_TRUE(Checked(IDC_REC_MPEG4_LOW));
    EXPECT_EQ(app.compressionCode, 10);
    EXPECT_EQ(app.limitMinutes, 60u);
}

TEST_F(RecordingDialogTest, SteppingStopsAtTheBounds) {
    Hold(IDC_REC_FRAME_UP, true);
    Hold(IDC_REC_FRAME_UP, false);
    EXPECT_EQ(app.frameRate, 15);  // already at the top
    for (int i = 0; i < 5; ++i) {
        Hold(IDC_REC_FRAME_DOWN, true);
        Hold(IDC_REC_FRAME_DOWN, false);
    }
    EXPECT_EQ(app.frameRate, 10);
    EXPECT_EQ(Text(IDC_REC_FRAME_RATE), L"10");
    EXPECT_EQ(Text(IDC_REC_ESTIMATE), L"예상 용량 : 406.17 Mbyte");
    ClickAt(60, 280);  // the limit label switches the limit on
    EXPECT_TRUE(Checked(IDC_REC_LIMIT_ON));
    EXPECT_TRUE(Enabled(IDC_REC_LIMIT_UP));
    Hold(IDC_REC_LIMIT_UP, true);
    Hold(IDC_REC_LIMIT_UP, false);
    EXPECT_EQ(app.limitMinutes, 61u);
}

TEST_F(RecordingDialogTest, HeldCameraButtonsQueueTheirCommandsAndTheStop) {
    Hold(IDC_REC_TELE, true);
    EXPECT_EQ(app.pendingCommand, 0x260005u);
    EXPECT_EQ(app.zoomShown, 1u);
    Hold(IDC_REC_TELE, false);
    EXPECT_EQ(app.pendingCommand, 0x2F0005u);
    app.status1 = 0;
    app.pendingCommand = 0;
    Press(IDC_REC_LAMP_OFF);
    EXPECT_EQ(app.pendingCommand, 0u);  // no lamp lit
    app.status1 = 4;
    Press(IDC_REC_LAMP_OFF);
    EXPECT_EQ(app.pendingCommand, 0x03000Au);
}

TEST_F(RecordingDialogTest, CaptureProcessChecksTheSettingsBeforeRecording) {
    struct Case {
        const char* what;
        const wchar_t* rate;
        const wchar_t* caption;  // null: caption off
        bool limit;
        std::uint64_t freeBytes;
        const wchar_t* fileSystem;
        const wchar_t* file;
        const wchar_t* message;  // caption of the one message shown, or null
        bool records;
    };
    const Case cases[] = {
        {"frame rate too low", L"4", nullptr, false, 1ull << 40, L"NTFS", L"C:\\a.avi",
         L"Error (AVI00031)", false},
        {"50 bytes of caption", L"15", L"가나다라마바사아자차카타파하가나다라마바사아자차카", false,
         1ull << 40, L"NTFS", L"C:\\a.avi", nullptr, true},
        {"51 bytes of caption", L"15", L"가나다라마바사아자차카타파하가나다라마바사아자차카a",
         false, 1ull << 40, L"NTFS", L"C:\\a.avi", L"Error (AVI00001)", false},
        {"file dialog cancelled", L"15", nullptr, false, 1ull << 40, L"NTFS", L"", nullptr, false},
        {"limit on, no room", L"15", nullptr, true, 798720ull << 10, L"NTFS", L"D:\\a.avi",
         L"Error (AVI00002)", false},
        {"limit on, just enough room", L"15", nullptr, true, (798720ull + 1) << 10, L"NTFS",
         L"D:\\a.avi", nullptr, true},
        {"limit off, no check", L"15", nullptr, false, 0, L"NTFS", L"D:\\a.avi", nullptr, true},
        {"FAT32 warns and records", L"15", nullptr, false, 1ull << 40, L"FAT32", L"E:\\a.avi",
         L"Infomation", true},
        {"exFAT has no 4 GB cap", L"15", nullptr, false, 1ull << 40, L"exFAT", L"E:\\a.avi",
         nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zvp::ui::ScopedMessageCapture messages;
        app.recordingOn = 0;
        dialog->ShowRecordingState(false);
        toggles = 0;
        freeSpaceQueries = 0;
        SetDlgItemTextW(window, IDC_REC_FRAME_RATE, c.rate);
        CheckDlgButton(window, IDC_REC_CAPTION_ON, c.caption ? BST_CHECKED : BST_UNCHECKED);
        Press(IDC_REC_CAPTION_ON);
        if (c.caption) {
            SetDlgItemTextW(window, IDC_REC_CAPTION, c.caption);
        }
        CheckDlgButton(window, IDC_REC_LIMIT_ON, c.limit ? BST_CHECKED : BST_UNCHECKED);
        Press(IDC_REC_LIMIT_ON);
        freeBytes = c.freeBytes;
        fileSystem = c.fileSystem;
        chosenFile = c.file;

        dialog->CaptureProcess();

        const auto shown = messages.Messages();
        if (c.message == nullptr) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, c.message);
        }
        EXPECT_EQ(toggles, c.records ? 1 : 0);
        EXPECT_EQ(freeSpaceQueries, c.limit && *c.file ? 1 : 0);
        if (c.records) {
            EXPECT_EQ(std::wstring(app.outputFileName), c.file);
            EXPECT_FALSE(dialog->Idle());
            EXPECT_FALSE(Enabled(IDC_REC_MPEG4_LOW));
            EXPECT_TRUE(Enabled(IDC_REC_RECORD));
        }
    }
    EXPECT_EQ(queriedRoot, L"D:\\");
}

// The Record button's worker only checks and asks for the file: the panel
// starts the recording on its own thread, so the worker changes no window.
TEST_F(RecordingDialogTest, TheRecordButtonsWorkerLeavesTheStartToThePanel) {
    zvp::ui::ScopedWindowThreadRecord changes;
    Press(IDC_REC_RECORD);
    for (int i = 0; i < 500 && app.recordingOn == 0; ++i) {
        PumpFor(10);
    }
    EXPECT_EQ(app.recordingOn, 1u);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_FALSE(dialog->Idle());
    EXPECT_TRUE(Enabled(IDC_REC_RECORD));
    EXPECT_TRUE(changes.Violations().empty());
}

TEST_F(RecordingDialogTest, CaptionBytesAreKeptInTheKoreanCodePage) {
    CheckDlgButton(window, IDC_REC_CAPTION_ON, BST_CHECKED);
    Press(IDC_REC_CAPTION_ON);
    SetDlgItemTextW(window, IDC_REC_CAPTION, L"회의 A");
    dialog->CaptureProcess();
    EXPECT_STREQ(app.captionText, "\xC8\xB8\xC0\xC7 A");
    EXPECT_EQ(app.captionOn, 1u);
}

TEST_F(RecordingDialogTest, StopEndsWithTheSavedMessageAndUnlocksTheSettings) {
    dialog->CaptureProcess();
    ASSERT_EQ(app.recordingOn, 1u);
    EXPECT_FALSE(Enabled(IDC_REC_CLOSE));
    ClickAt(100, 360);  // labels do nothing while recording
    EXPECT_EQ(app.compressionCode, 12);
    zvp::ui::ScopedMessageCapture messages;
    Press(IDC_REC_RECORD);
    EXPECT_EQ(app.recordingOn, 0u);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, L"Capture Process");
    EXPECT_EQ(messages.Messages()[0].text, L"저장이 완료되었습니다.  ");
    EXPECT_TRUE(dialog->Idle());
    EXPECT_TRUE(Enabled(IDC_REC_CLOSE));
    EXPECT_FALSE(Enabled(IDC_REC_LIMIT_UP));
    EXPECT_EQ(Text(IDC_REC_CLOCK), L"00:00:00");
}

TEST_F(RecordingDialogTest, AStopThatDidNotEndWholeSaysNothingOfSaving) {
    // A recorder that failed while finishing, or whose failure box was still
    // open when the stop came, or that was given up on.
    dialog->CaptureProcess();
    ASSERT_EQ(app.recordingOn, 1u);
    stopEndedWhole = false;
    zvp::ui::ScopedMessageCapture messages;
    Press(IDC_REC_RECORD);
    EXPECT_EQ(app.recordingOn, 0u);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(dialog->Idle());
}

TEST_F(RecordingDialogTest, ARecorderFailureReturnsThePanelToIdle) {
    dialog->CaptureProcess();
    ASSERT_FALSE(dialog->Idle());
    EndRecordingAfterFailure(app);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_EQ(app.recordingOn, 0u);
    EXPECT_TRUE(dialog->Idle());
    EXPECT_TRUE(Enabled(IDC_REC_MPEG4_LOW));
    EXPECT_TRUE(Enabled(IDC_REC_RECORD));
}

// The recorder asks the panel for its clock; the timer then runs on the
// panel's own thread, and a request that comes after the stop starts nothing.
TEST_F(RecordingDialogTest, TheRecordersTimerRequestRunsTheClockOnlyWhileRecording) {
    const auto clockShows = [this](const std::wstring& text, DWORD timeoutMs) {
        const DWORD start = GetTickCount();
        do {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            if (Text(IDC_REC_CLOCK) == text) {
                return true;
            }
            Sleep(20);
        } while (GetTickCount() - start < timeoutMs);
        return false;
    };
    app.recordingOn = 1;
    app.recordStartTick = GetTickCount() - 3500;
    ASSERT_TRUE(PostMessageW(window, zvp::ui::kRecordingTimersMessage, 1, 0));
    EXPECT_TRUE(clockShows(L"00:00:04", 5000));
    ASSERT_TRUE(PostMessageW(window, zvp::ui::kRecordingTimersMessage, 0, 0));

    app.recordingOn = 0;
    SetDlgItemTextW(window, IDC_REC_CLOCK, L"00:00:00");
    ASSERT_TRUE(PostMessageW(window, zvp::ui::kRecordingTimersMessage, 1, 0));
    EXPECT_FALSE(clockShows(L"", 2500));  // pumps the panel meanwhile
    EXPECT_EQ(Text(IDC_REC_CLOCK), L"00:00:00");
}

// The panel's stepping timers: 3 and 4 for the frame rate, 5 and 6 for the limit.
constexpr UINT_PTR kFrameDelayTimer = 3;
constexpr UINT_PTR kFrameRepeatTimer = 4;
constexpr UINT_PTR kLimitDelayTimer = 5;
constexpr UINT_PTR kLimitRepeatTimer = 6;

struct HeldStepCase {
    const char* what;
    int button;
    UINT_PTR delayTimer;
    UINT_PTR repeatTimer;
    int step;   // +1 or -1 per tick
    int bound;  // where the repeats stop
    int boxId;
};

const HeldStepCase kHeldStepCases[] = {
    {"FR-", IDC_REC_FRAME_DOWN, kFrameDelayTimer, kFrameRepeatTimer, -1, 5, IDC_REC_FRAME_RATE},
    {"FR+", IDC_REC_FRAME_UP, kFrameDelayTimer, kFrameRepeatTimer, +1, 15, IDC_REC_FRAME_RATE},
    {"LT-", IDC_REC_LIMIT_DOWN, kLimitDelayTimer, kLimitRepeatTimer, -1, 1, IDC_REC_LIMIT},
    {"LT+", IDC_REC_LIMIT_UP, kLimitDelayTimer, kLimitRepeatTimer, +1, 720, IDC_REC_LIMIT},
};

// A held button steps once at once, waits for its delay timer, then steps on
// every tick of its repeat timer until released; the repeat timer then kills
// itself. Released before the delay, it steps once only.
TEST_F(RecordingDialogTest, HeldSteppingRepeatsAfterTheDelayUntilReleased) {
    CheckDlgButton(window, IDC_REC_LIMIT_ON, BST_CHECKED);
    Press(IDC_REC_LIMIT_ON);
    for (const HeldStepCase& c : kHeldStepCases) {
        SCOPED_TRACE(c.what);
        const bool frame = c.boxId == IDC_REC_FRAME_RATE;
        const auto value = [&] {
            return frame ? static_cast<int>(app.frameRate) : static_cast<int>(app.limitMinutes);
        };
        // Start in the middle of the range so that every step shows.
        if (frame) {
            app.frameRate = 10;
        } else {
            app.limitMinutes = 360;
        }
        const int start = value();

        Hold(c.button, true);
        EXPECT_EQ(value(), start + c.step);
        EXPECT_FALSE(TakeTimer(c.repeatTimer)) << "repeating before the delay";
        EXPECT_TRUE(TakeTimer(c.delayTimer));
        Tick(c.delayTimer);
        EXPECT_EQ(value(), start + c.step);
        EXPECT_FALSE(TakeTimer(c.delayTimer)) << "the delay must fire once";
        EXPECT_TRUE(TakeTimer(c.repeatTimer));
        for (int tick = 0; tick < 3; ++tick) {
            Tick(c.repeatTimer);
        }
        EXPECT_EQ(value(), start + 4 * c.step);
        EXPECT_EQ(Text(c.boxId), std::to_wstring(start + 4 * c.step));

        Hold(c.button, false);
        SetTimer(window, c.repeatTimer, 60'000, nullptr);
        Tick(c.repeatTimer);
        EXPECT_EQ(value(), start + 4 * c.step);
        EXPECT_FALSE(TakeTimer(c.repeatTimer)) << "the repeat outlived the release";

        // Released before the delay ran out: no repeat at all.
        Hold(c.button, true);
        Hold(c.button, false);
        Tick(c.delayTimer);
        EXPECT_FALSE(TakeTimer(c.repeatTimer));
        EXPECT_EQ(value(), start + 5 * c.step);
    }
}

TEST_F(RecordingDialogTest, HeldSteppingStopsAtTheBoundsWithTheEstimateShown) {
    CheckDlgButton(window, IDC_REC_LIMIT_ON, BST_CHECKED);
    Press(IDC_REC_LIMIT_ON);
    for (const HeldStepCase& c : kHeldStepCases) {
        SCOPED_TRACE(c.what);
        Hold(c.button, true);
        Tick(c.delayTimer);
        for (int tick = 0; tick < 720; ++tick) {
            Tick(c.repeatTimer);
        }
        Hold(c.button, false);
        Tick(c.repeatTimer);
        TakeTimer(c.delayTimer);
        TakeTimer(c.repeatTimer);
        EXPECT_EQ(Text(c.boxId), std::to_wstring(c.bound));
    }
    // Steps by repeat update the estimate as single steps do: 15 frames a
    // second of MPEG-4 for 720 minutes, then 5 for 1 minute.
    EXPECT_EQ(app.frameRate, 15);
    EXPECT_EQ(app.limitMinutes, 720u);
    EXPECT_EQ(Text(IDC_REC_ESTIMATE), L"예상 용량 : 9360.00 Mbyte");
    Hold(IDC_REC_FRAME_DOWN, true);
    Tick(kFrameDelayTimer);
    for (int tick = 0; tick < 20; ++tick) {
        Tick(kFrameRepeatTimer);
    }
    Hold(IDC_REC_FRAME_DOWN, false);
    Hold(IDC_REC_LIMIT_DOWN, true);
    Tick(kLimitDelayTimer);
    for (int tick = 0; tick < 800; ++tick) {
        Tick(kLimitRepeatTimer);
    }
    Hold(IDC_REC_LIMIT_DOWN, false);
    EXPECT_EQ(app.frameRate, 5);
    EXPECT_EQ(app.limitMinutes, 1u);
    EXPECT_EQ(Text(IDC_REC_FRAME_RATE), L"5");
    EXPECT_EQ(Text(IDC_REC_LIMIT), L"1");
    EXPECT_EQ(Text(IDC_REC_ESTIMATE), L"예상 용량 : 3.38 Mbyte");
    EXPECT_EQ(app.estimatedSizeKB, 3466u);
}

// The delays as the system's timers run them: nothing repeats before 700 ms;
// the frame rate then steps every 200 ms, the limit every 20 ms. Only lower
// bounds are timed, except that the limit must visibly outpace the frame rate.
TEST_F(RecordingDialogTest, HeldSteppingKeepsItsPace) {
    app.frameRate = 15;
    Hold(IDC_REC_FRAME_DOWN, true);
    const DWORD pressed = GetTickCount();
    PumpFor(550);
    EXPECT_EQ(app.frameRate, 14) << "repeated before the delay";
    DWORD firstRepeat = 0;
    DWORD secondRepeat = 0;
    while (GetTickCount() - pressed < 5000 && secondRepeat == 0) {
        PumpFor(1);
        if (app.frameRate == 13 && firstRepeat == 0) {
            firstRepeat = GetTickCount();
        } else if (app.frameRate == 12) {
            secondRepeat = GetTickCount();
        }
    }
    Hold(IDC_REC_FRAME_DOWN, false);
    ASSERT_NE(firstRepeat, 0u);
    ASSERT_NE(secondRepeat, 0u);
    EXPECT_GE(firstRepeat - pressed, 680u);
    EXPECT_GE(secondRepeat - firstRepeat, 180u);
    PumpFor(300);
    EXPECT_EQ(app.frameRate, 12) << "the repeat went on after the release";

    CheckDlgButton(window, IDC_REC_LIMIT_ON, BST_CHECKED);
    Press(IDC_REC_LIMIT_ON);
    app.limitMinutes = 60;
    Hold(IDC_REC_LIMIT_UP, true);
    const DWORD limitPressed = GetTickCount();
    PumpFor(550);
    EXPECT_EQ(app.limitMinutes, 61u) << "repeated before the delay";
    while (GetTickCount() - limitPressed < 5000 && app.limitMinutes == 61) {
        PumpFor(1);
    }
    EXPECT_GE(GetTickCount() - limitPressed, 680u);
    const std::uint32_t atFirstRepeat = app.limitMinutes;
    PumpFor(500);
    Hold(IDC_REC_LIMIT_UP, false);
    // A 200 ms repeat could give at most three more steps in that time.
    EXPECT_GE(app.limitMinutes - atFirstRepeat, 5u);
}

// While recording, each tick of timer 2 shows the time since the start and
// blinks the AVI icon; back to idle, the icon is lit and the clock reset.
TEST_F(RecordingDialogTest, TheClockTickShowsTheElapsedTimeAndBlinksTheIcon) {
    dialog->CaptureProcess();
    ASSERT_FALSE(dialog->Idle());
    EXPECT_TRUE(Enabled(IDC_REC_AVI_ICON));
    app.recordStartTick = GetTickCount() - (3600 + 2 * 60 + 3) * 1000 - 500;
    Tick(2);
    EXPECT_EQ(Text(IDC_REC_CLOCK), L"01:02:03");
    EXPECT_FALSE(Enabled(IDC_REC_AVI_ICON));
    Tick(2);
    EXPECT_TRUE(Enabled(IDC_REC_AVI_ICON));
    Tick(2);
    EXPECT_FALSE(Enabled(IDC_REC_AVI_ICON));
    app.recordStartTick = GetTickCount() - 59 * 1000 - 100;
    Tick(2);
    EXPECT_EQ(Text(IDC_REC_CLOCK), L"00:00:59");

    app.recordingOn = 0;
    dialog->ShowRecordingState(false);
    EXPECT_TRUE(Enabled(IDC_REC_AVI_ICON));
    EXPECT_EQ(Text(IDC_REC_CLOCK), L"00:00:00");
    // A new recording blinks from lit again.
    dialog->CaptureProcess();
    Tick(2);
    EXPECT_FALSE(Enabled(IDC_REC_AVI_ICON));
}

TEST_F(RecordingDialogTest, ShowsItsSkin) {
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.right - frame.left, 245);
    EXPECT_EQ(frame.bottom - frame.top, 652);
    if (const char* hold = std::getenv("ZVP_HOLD_PANEL_MS")) {
        const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
        while (GetTickCount() < until) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            Sleep(20);
        }
    }
}

}  // namespace
