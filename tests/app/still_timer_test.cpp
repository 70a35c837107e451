// The main window's timer 1 in the running program: while a still is shown
// and live video (with its own exchanges) is stopped, the timer keeps the
// camera's status current, and a control failure met there disables the
// controls, is reported and ends the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "device/driver_port.h"
#include "device/virtual_camera_options.h"
#include "tests/app/in_process_viewer.h"
#include "ui/message_box.h"

namespace {

using in_process::ClickOn;
using in_process::RunMainWindow;
using in_process::WaitUntil;

// The virtual camera behind a switch that makes every further vendor request
// fail as an unplugged camera's would.
class SwitchablePort : public zvp::DriverPort {
public:
    SwitchablePort(std::unique_ptr<zvp::VirtualPort> camera, std::atomic<bool>& failing)
        : camera_(std::move(camera)), failing_(failing) {}

    zvp::PortHandle Open(const char* deviceName) override { return camera_->Open(deviceName); }
    void Close(zvp::PortHandle handle) override { camera_->Close(handle); }
    zvp::ControlResult Control(zvp::PortHandle handle, uint32_t code, const void* input,
                               uint32_t inputSize, void* output, uint32_t outputSize,
                               uint32_t* bytesReturned) override {
        if (code == zvp::kIoctlVendorRequest && failing_) {
            return zvp::ControlResult::Failure(zvp::kErrorDeviceNotConnected);
        }
        return camera_->Control(handle, code, input, inputSize, output, outputSize, bytesReturned);
    }

private:
    std::unique_ptr<zvp::VirtualPort> camera_;
    std::atomic<bool>& failing_;
};

constexpr uint32_t kStatus1Query = 0x00610000;
constexpr uint32_t kStatus2Query = 0x00620000;

class StillTimerTest : public testing::Test {
protected:
    void SetUp() override {
        zvp::VirtualCameraOptions options;
        std::string error;
        ASSERT_TRUE(zvp::ParseVirtualCameraOptions("usb2", &options, &error)) << error;
        auto camera = std::make_unique<zvp::VirtualPort>(options);
        camera_ = camera.get();
        TheCamera().UsePort(std::make_unique<SwitchablePort>(std::move(camera), failing_));
    }

    size_t StatusQueries() const {
        const std::vector<uint32_t> log = camera_->commandLog();
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](uint32_t word) {
            return word == kStatus1Query || word == kStatus2Query;
        }));
    }

    // Shows a still through the control panel's Cap, as a user does.
    static bool ShowStill() {
        ClickOn(TheApp().controlPanelWindow, IDC_CP_CAPTURE);
        return TheApp().stillShown != 0 && TheApp().liveRunning == 0;
    }

    std::vector<std::wstring> Captions() const { return messages_.Captions(); }

    zvp::ui::ScopedMessageCapture messages_;
    std::atomic<bool> failing_{false};
    zvp::VirtualPort* camera_ = nullptr;
};

TEST_F(StillTimerTest, KeepsTheStatusCurrentWhileAStillIsShownButNotWhileItPrints) {
    ASSERT_TRUE(RunMainWindow([this](HWND main) {
        ASSERT_TRUE(ShowStill());
        const uint32_t reads = camera_->reads();
        const size_t before = StatusQueries();
        // A tick every 100 ms: five exchanges come well within the time-out.
        EXPECT_TRUE(WaitUntil([&] { return StatusQueries() >= before + 5; }, 5000));
        EXPECT_EQ(camera_->reads(), reads) << "live video ran while the still was shown";

        // While a print runs the timer still ticks but leaves the camera alone.
        TheApp().printBusy = 1;
        ::SendMessageW(main, WM_NULL, 0, 0);  // a tick under way has ended
        const size_t printing = StatusQueries();
        ::Sleep(600);
        EXPECT_EQ(StatusQueries(), printing);
        TheApp().printBusy = 0;
        EXPECT_TRUE(WaitUntil([&] { return StatusQueries() > printing; }, 5000))
            << "the timer stopped during the print";
    }));
    EXPECT_EQ(TheApp().controlError, 0u);
    EXPECT_TRUE(Captions().empty());
}

TEST_F(StillTimerTest, AControlFailureDisablesTheControlsReportsAndEndsTheProgram) {
    ASSERT_TRUE(RunMainWindow([this](HWND main) {
        ASSERT_TRUE(ShowStill());
        const size_t before = StatusQueries();
        ASSERT_TRUE(WaitUntil([&] { return StatusQueries() > before; }, 5000));

        HWND exit = ::GetDlgItem(main, IDC_MAIN_EXIT);
        HWND capture = ::GetDlgItem(TheApp().controlPanelWindow, IDC_CP_CAPTURE);
        failing_ = true;
        // Seen disabled while the windows still exist: the end comes 100 ms
        // after the report.
        EXPECT_TRUE(WaitUntil([&] {
            return ::IsWindow(exit) && !::IsWindowEnabled(exit) && ::IsWindow(capture) &&
                   !::IsWindowEnabled(capture);
        }));
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(main); }))
            << "the program did not end after the failure";
    }));
    EXPECT_EQ(TheApp().controlError, static_cast<uint32_t>(kControlRequestFailed));
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"ERROR (AEP00003)"});
}

}  // namespace
