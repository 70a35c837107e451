// Presses on the camera's divided picture in the running program, in-process
// on the virtual camera: a press on an outer cell of the 3 × 3 grid reaches
// the control panel as that cell's command, the centre and points outside the
// grid send nothing. The control panel is stood in for by a window that
// records what it is sent.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/process_objects.h"
#include "device/camera_commands.h"
#include "device/camera_device.h"
#include "device/camera_port_choice.h"
#include "device/virtual_port.h"
#include "resources/resource_ids.h"
#include "tests/app/running_main_window.h"
#include "tests/support/wait.h"
#include "ui/message_box.h"

namespace {

std::vector<int> receivedCommands;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        receivedCommands.push_back(LOWORD(wParam));
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

struct Press {
    int x;
    int y;
    int command;  // 0: nothing is sent
};

TEST(DividedPicturePressTest, OuterCellsReachTheControlPanelInTheHalfView) {
    zvp::ui::ScopedMessageCapture messages;
    std::string error;
    ASSERT_TRUE(zvp::InstallCameraPort(TheCamera(), "usb2", &error)) << error;
    auto& port = static_cast<zvp::VirtualPort&>(TheCamera().port());

    // Picture at (45, 46); columns (44, 257], (257, 470], (470, 683].
    const Press presses[] = {
        {100, 100, 2042}, {300, 100, 2043}, {600, 500, 2049}, {100, 300, 2045},
        {300, 300, 0},    {300, 600, 0},    {690, 300, 0},
    };
    std::vector<std::vector<int>> received;
    bool divided = false;
    std::thread helper([&] {
        HWND main = WaitForRunningMainWindow();
        if (main == nullptr) {
            return;
        }
        // The camera shows its eight memories around the live picture.
        port.camera().Execute(zvp::CommandWord(zvp::CameraFunction::ImageDivide, zvp::kDivideAll));
        divided = test_support::WaitUntil([] { return (TheApp().status2 & 0x800) != 0; });

        const WNDCLASSW recorderClass{.lpfnWndProc = RecordingProc,
                                      .hInstance = ::GetModuleHandleW(nullptr),
                                      .lpszClassName = L"ZvpPanelStandIn"};
        ::RegisterClassW(&recorderClass);
        HWND standIn = ::CreateWindowW(L"ZvpPanelStandIn", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, ::GetModuleHandleW(nullptr), nullptr);
        const HWND controlPanel = TheApp().controlPanelWindow;
        TheApp().controlPanelWindow = standIn;
        for (const Press& press : presses) {
            receivedCommands.clear();
            // Sent, not posted, so it is handled before this returns; waiting
            // without SMTO_BLOCK lets this thread take the command the main
            // window sends meanwhile.
            DWORD_PTR ignored = 0;
            ::SendMessageTimeoutW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y),
                                  SMTO_NORMAL, 10000, &ignored);
            received.push_back(receivedCommands);
        }
        TheApp().controlPanelWindow = controlPanel;
        ::DestroyWindow(standIn);
        ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_MAIN_EXIT, 0), 0);
    });
    TheMainWindow().Run(::GetModuleHandleW(nullptr));
    helper.join();

    ASSERT_TRUE(divided);
    ASSERT_EQ(received.size(), std::size(presses));
    for (size_t i = 0; i < received.size(); ++i) {
        const std::vector<int> expected =
            presses[i].command ? std::vector<int>{presses[i].command} : std::vector<int>{};
        EXPECT_EQ(received[i], expected) << presses[i].x << "," << presses[i].y;
    }
}

}  // namespace
