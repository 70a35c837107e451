// The live pipeline on the program's own services — CameraDevice on the
// virtual camera, the camera exchange and its coded failure reports — with
// the messages captured: a failed recovery ends live with "Error (ABK00005)"
// or "Error (ABK00006)", a data pipe that does not open with
// "ERROR (AEP00003)", each shown once.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/live_control.h"
#include "app/live_services_win32.h"
#include "app/process_objects.h"
#include "app/viewer_app.h"
#include "device/camera_device.h"
#include "device/virtual_port.h"
#include "imaging/image_processor.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"
#include "ui/window_thread.h"

namespace {

// The program's services, with the status exchange left out: these tests
// count the camera's data requests and the reports, not its status words.
class TestProgramServices : public ProgramLiveServices {
public:
    using ProgramLiveServices::ProgramLiveServices;
    void ExchangeStatus() override {}
    void DrawUsb2(const BITMAPINFO&, const BYTE*, int, int, bool) override { ++drawn; }
    void DrawUsb1(const BITMAPINFO&, const BYTE*, int, int, bool) override { ++drawn; }
    std::atomic<int> drawn{0};
};

struct Rig {
    zvp::ui::ScopedMessageCapture messages;
    ViewerApp app;
    std::unique_ptr<zvp::CameraDevice> camera;
    std::unique_ptr<TestProgramServices> services;

    explicit Rig(const std::string& options) {
        zvp::VirtualCameraOptions parsed;
        std::string error;
        EXPECT_TRUE(zvp::ParseVirtualCameraOptions(options, &parsed, &error)) << error;
        camera =
            std::make_unique<zvp::CameraDevice>(std::make_unique<zvp::VirtualPort>(parsed), 60000);
        EXPECT_EQ(camera->FindDeviceByBaseName("ZVP4170KRA"), 1);
        services = std::make_unique<TestProgramServices>(app, *camera, TheImageProcessor());
        app.highSpeed = parsed.highSpeed ? 1 : 0;
        app.viewMode = kViewHalf;
        app.areaWidth = 640;
        app.areaHeight = 512;
    }
    ~Rig() {
        if (app.liveRunning) {
            ToggleLive(app, *services);
        }
        if (app.readerThread) {
            WaitForSingleObject(app.readerThread, 30000);
            CloseHandle(app.readerThread);
            app.readerThread = nullptr;
        }
        while (services->statusThreadsRunning.load() != 0) {
            Sleep(5);
        }
    }
    std::vector<std::wstring> Captions() const { return messages.Captions(); }
};

struct FailureCase {
    const char* name;
    const char* options;
    const wchar_t* caption;
};

class FailedRecoveryReports : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedRecoveryReports, OneCodedMessageAndLiveEnds) {
    // The fifth read fails; the recovery's resolution command (the second
    // vendor request) fails too, as every request after the first does.
    Rig rig(GetParam().options);
    ASSERT_TRUE(ToggleLive(rig.app, *rig.services));
    ASSERT_EQ(WaitForSingleObject(rig.app.readerThread, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(rig.app.liveRunning, 0u);
    EXPECT_EQ(rig.Captions(), (std::vector<std::wstring>{GetParam().caption}));
    EXPECT_EQ(rig.app.errorReportArmed, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Live, FailedRecoveryReports,
    testing::Values(
        FailureCase{"Usb2", "usb2,bus=0,failread=5,ctlerror=31,ctlafter=1", L"Error (ABK00005)"},
        FailureCase{"Usb1", "usb1,bus=0,failread=5,ctlerror=31,ctlafter=1", L"Error (ABK00006)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramLiveServices, ADataPipeThatDoesNotOpenReportsAep00003) {
    // The camera goes away at the first vendor request and stays away, so
    // the stream cannot be opened when live starts.
    Rig rig("usb1,bus=0,vanish=1,absent=600000");
    rig.services->SendCommand(0x00610000);
    EXPECT_FALSE(ToggleLive(rig.app, *rig.services));
    EXPECT_EQ(rig.app.controlError, 33u);
    EXPECT_EQ(rig.Captions(), (std::vector<std::wstring>{L"ERROR (AEP00003)"}));
    EXPECT_EQ(rig.services->drawn.load(), 0);
}

TEST(ProgramLiveServices, RunsAndStopsOnTheVirtualCamera) {
    Rig rig("usb2,bus=0");
    ASSERT_TRUE(ToggleLive(rig.app, *rig.services));
    for (int i = 0; i < 400 && rig.services->drawn.load() < 5; ++i) {
        Sleep(10);
    }
    ASSERT_TRUE(ToggleLive(rig.app, *rig.services));
    EXPECT_GE(rig.services->drawn.load(), 5);
    EXPECT_TRUE(rig.Captions().empty());
    EXPECT_EQ(rig.app.stillShown, 1u);
}

// A pipeline thread that meets a fatal failure leaves every window change to
// the main window's thread: it posts, and changes and shows nothing itself.
TEST(ProgramLiveServices, AWorkersFailureIsHandedToTheMainWindow) {
    struct Case {
        const char* what;
        std::function<void(LiveServices&)> call;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"disable", [](LiveServices& s) { s.DisableAllControls(); },
         zvp::ui::kDisableAllControlsMessage, 0},
        {"stream", [](LiveServices& s) { s.ReportStreamError(); }, zvp::ui::kReportFailureMessage,
         zvp::ui::kStreamFailure},
        {"control", [](LiveServices& s) { s.ReportControlError(); }, zvp::ui::kReportFailureMessage,
         zvp::ui::kControlFailure},
        {"recording", [](LiveServices& s) { s.ToggleRecording(); }, zvp::ui::kStopRecordingMessage,
         0},
    };
    HWND mainWindow = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 100, 100, nullptr,
                                      nullptr, nullptr, nullptr);
    ASSERT_NE(mainWindow, nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD, 0, 0, 10, 10, mainWindow, nullptr,
                                  nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig("usb2,bus=0");
        rig.app.mainWindow = mainWindow;
        rig.app.streamError = kStreamReadFailedUsb2;
        rig.app.controlError = kControlRequestFailed;
        zvp::ui::ScopedWindowThreadRecord changes;
        std::thread([&] { c.call(*rig.services); }).join();
        EXPECT_TRUE(changes.Violations().empty());
        EXPECT_TRUE(rig.Captions().empty());
        EXPECT_TRUE(IsWindowEnabled(button));
        MSG posted{};
        ASSERT_TRUE(PeekMessageW(&posted, mainWindow, c.message, c.message, PM_REMOVE));
        EXPECT_EQ(posted.wParam, c.wParam);
        rig.app.mainWindow = nullptr;
    }
    DestroyWindow(mainWindow);
}

}  // namespace
