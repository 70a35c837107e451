// The end of the program in-process, on the virtual camera: whether the
// camera hears its end-of-use command (0x33, 5), which it must only after a
// run without errors, for each way the main window ends.
//
// The program's own process-wide objects are used, so each case needs a
// process of its own (ctest runs every case alone).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/camera_link.h"
#include "app/main_window.h"
#include "app/process_objects.h"
#include "app/startup_rules.h"
#include "device/virtual_port.h"
#include "resources/resource_ids.h"
#include "tests/app/in_process_viewer.h"
#include "ui/message_box.h"

namespace {

class ShutDownTest : public testing::Test {
protected:
    void SetUp() override { UseCamera("usb2"); }

    void UseCamera(const char* options) {
        port_ = in_process::UseVirtualCamera(options);
        ASSERT_NE(port_, nullptr);
    }

    bool EndOfUseSent() const {
        const std::vector<uint32_t> log = port_->commandLog();
        return std::find(log.begin(), log.end(), kEndOfUse) != log.end();
    }

    std::vector<std::wstring> Captions() const { return messages_.Captions(); }

    zvp::ui::ScopedMessageCapture messages_;
    zvp::VirtualPort* port_ = nullptr;
};

TEST_F(ShutDownTest, ExitSendsEndOfUse) {
    ASSERT_TRUE(in_process::RunMainWindow(
        [](HWND main) { ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_MAIN_EXIT, 0), 0); }));
    EXPECT_TRUE(EndOfUseSent());
    EXPECT_EQ(port_->commandLog().back(), kEndOfUse) << "end of use is the last word";
    EXPECT_TRUE(Captions().empty());
    // Every window the start-up made is gone and forgotten.
    const ViewerApp& app = TheApp();
    for (HWND window : {app.miniPanelWindow, app.controlPanelWindow, app.dipWindow, app.aboutWindow,
                        app.optionsWindow, app.recordWindow}) {
        EXPECT_EQ(window, nullptr);
    }
    EXPECT_EQ(app.keyboardHook, nullptr);
    EXPECT_EQ(app.mouseHook, nullptr);
    EXPECT_EQ(app.liveRunning, 0u);
}

TEST_F(ShutDownTest, CloseButtonSendsEndOfUse) {
    ASSERT_TRUE(in_process::RunMainWindow(
        [](HWND main) { ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_MAIN_CLOSE, 0), 0); }));
    EXPECT_TRUE(EndOfUseSent());
}

// A fatal failure is reported; timer 2 then ends the program, and the camera
// is not told that its use ended normally.
TEST_F(ShutDownTest, FatalStreamErrorEndsThroughTimer2WithoutEndOfUse) {
    ASSERT_TRUE(in_process::RunMainWindow([](HWND) {
        TheApp().streamError = kStreamReadFailedUsb2;
        ReportStreamError(TheApp());
    }));
    EXPECT_FALSE(EndOfUseSent());
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"Error (ABK00005)"});
}

TEST_F(ShutDownTest, FatalControlErrorEndsThroughTimer2WithoutEndOfUse) {
    ASSERT_TRUE(in_process::RunMainWindow([](HWND) {
        TheApp().controlError = kControlRequestFailed;
        ReportControlError(TheApp());
    }));
    EXPECT_FALSE(EndOfUseSent());
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"ERROR (AEP00003)"});
}

// A camera that stays busy past the ready wait was never in use: start-up
// reports it and ends, and the camera hears no end of use.
TEST_F(ShutDownTest, CameraNeverReadyGetsNoEndOfUse) {
    UseCamera("usb2,ready=600000");
    // The whole ready wait, with its polls 10 ms apart instead of 100 ms.
    ASSERT_EQ(_putenv_s(kReadyPollVariable, "10"), 0);
    TheMainWindow().Run(::GetModuleHandleW(nullptr));
    EXPECT_EQ(TheApp().controlError, kControlNotReady);
    EXPECT_FALSE(EndOfUseSent());
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"Error (AWN00003)"});
}

}  // namespace
