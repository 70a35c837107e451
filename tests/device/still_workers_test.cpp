// The Save As worker on its own thread: the save dialog it shows is answered
// by a helper, the file is written, the busy flag clears and both panels get
// their capture buttons back.
#include "device/still_workers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "device/control_panel.h"
#include "device/mini_panel.h"
#include "tests/device/panel_test_support.h"
#include "tools/harness/common_dialogs.h"
#include "ui/window_layout.h"

namespace {

using namespace panel_test;
namespace fs = std::filesystem;

TEST(StillWorkers, SaveAsWritesTheStillAndGivesTheButtonsBack) {
    ViewerApp app;
    app.highSpeed = 1;
    ServiceLog log;
    log.app = &app;
    MiniPanel mini(app, log.Services());
    ControlPanel control(app, log.Services());
    ASSERT_NE(mini.Create(Module(), nullptr), nullptr);
    ASSERT_NE(control.Create(Module(), nullptr), nullptr);

    BYTE bits[4 * 2 * 3] = {0x10, 0x20, 0x30};
    app.stillInfo.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 2, 1, 24, BI_RGB, 24, 0, 0, 0, 0};
    app.stillBits = bits;
    app.stillShown = 1;

    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const fs::path file =
        fs::path(temp) / (L"zvp-worker-" + std::to_wstring(::GetCurrentProcessId()) + L".bmp");
    fs::remove(file);
    const fs::path folder = fs::current_path();

    // The button presses that started the worker left these off.
    zvp::ui::EnableControl(app.controlPanelWindow, IDC_CP_CAPTURE, false);
    zvp::ui::EnableControl(app.controlPanelWindow, IDC_CP_FILE_SAVE, false);
    zvp::ui::EnableControl(mini.window(), IDC_MINI_SAVE, false);

    auto answer = std::async(std::launch::async, [&file] {
        const HWND dialog =
            zvp::harness::WaitForDialog(::GetCurrentProcessId(), zvp::harness::kSaveDialogTitle);
        return dialog != nullptr && zvp::harness::AnswerSaveDialog(dialog, file.wstring());
    });
    StartSaveWorker(app);
    EXPECT_EQ(app.saveBusy, 1u);
    EXPECT_TRUE(answer.get());
    // The worker ends on its own; its message reaches the panels' thread.
    for (int i = 0; i < 500 && app.saveBusy; ++i) {
        ::Sleep(10);
    }
    EXPECT_EQ(app.saveBusy, 0u);
    Pump();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 54u);
    EXPECT_TRUE(Enabled(app.controlPanelWindow, IDC_CP_CAPTURE));
    EXPECT_TRUE(Enabled(app.controlPanelWindow, IDC_CP_FILE_SAVE));
    EXPECT_TRUE(Enabled(mini.window(), IDC_MINI_SAVE));

    fs::current_path(folder);
    fs::remove(file);
    ::DestroyWindow(control.window());
    ::DestroyWindow(mini.window());
}

// The end of the program waits for a busy worker, and serves what the
// worker's dialogs send the main window meanwhile; a wait that only slept
// would leave such a worker blocked and run out of time.
TEST(StillWorkers, TheEndWaitsForABusyWorkerAndServesWhatItSends) {
    for (Flag ViewerApp::*busy : {&ViewerApp::saveBusy, &ViewerApp::printBusy}) {
        ViewerApp app;
        app.*busy = 1;
        const HWND owner = ::CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                           Module(), nullptr);
        ASSERT_NE(owner, nullptr);
        std::thread worker([&] {
            ::SendMessageW(owner, WM_ENABLE, TRUE, 0);
            app.*busy = 0;
        });
        EXPECT_TRUE(AwaitStillWorkers(app, 20000));
        worker.join();
        ::DestroyWindow(owner);
    }
}

TEST(StillWorkers, TheEndGivesUpOnAWorkerThatOutlivesTheWait) {
    ViewerApp app;
    app.printBusy = 1;
    EXPECT_FALSE(AwaitStillWorkers(app, 50));
    app.printBusy = 0;
    EXPECT_TRUE(AwaitStillWorkers(app, 0));
}

}  // namespace
