// A second copy of the viewer started while the first is still closing is
// refused: this process runs the first copy's main window and holds its
// shut-down at the camera's end-of-use command while the real program is
// started as the second copy.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "device/driver_port.h"
#include "device/virtual_camera_options.h"
#include "tests/app/in_process_viewer.h"
#include "tools/harness/harness.h"

namespace {

using namespace zvp::harness;

constexpr uint16_t kEndOfUseFunction = 0x33;
constexpr uint16_t kEndOfUseParameter = 5;

// The virtual camera, except that the end-of-use command waits at the door
// until the test lets it through.
class EndOfUseGate : public zvp::DriverPort {
public:
    EndOfUseGate(std::unique_ptr<zvp::VirtualPort> camera, HANDLE reached, HANDLE open)
        : camera_(std::move(camera)), reached_(reached), open_(open) {}

    zvp::PortHandle Open(const char* deviceName) override { return camera_->Open(deviceName); }
    void Close(zvp::PortHandle handle) override { camera_->Close(handle); }
    zvp::ControlResult Control(zvp::PortHandle handle, uint32_t code, const void* input,
                               uint32_t inputSize, void* output, uint32_t outputSize,
                               uint32_t* bytesReturned) override {
        if (code == zvp::kIoctlVendorRequest && inputSize == sizeof(zvp::VendorRequestBlock)) {
            const auto* block = static_cast<const zvp::VendorRequestBlock*>(input);
            if (block->value == kEndOfUseFunction && block->index == kEndOfUseParameter) {
                ::SetEvent(reached_);
                ::WaitForSingleObject(open_, 60000);
            }
        }
        return camera_->Control(handle, code, input, inputSize, output, outputSize, bytesReturned);
    }

private:
    std::unique_ptr<zvp::VirtualPort> camera_;
    HANDLE reached_;
    HANDLE open_;
};

const std::wstring kAlreadyRunningText =
    L"프로그램이 이미 실행중이거나 종료중입니다. \n잠시후에 다시 시도해 보세요. \n다른 ZVP "
    L"프로그램 시리즈가 실행중이면 프로그램을 종료하시기 바라며 \n프로그램이 비정상적으로 "
    L"종료된 경우, USB 코드를 뽑았다가 다시 연결해보시기 바랍니다.   ";

// Whether some process holds the program's single-instance mutex.
bool InstanceMutexHeld() {
    HANDLE probe = ::CreateMutexW(nullptr, FALSE, L"4170A_RAVOZARER");
    const bool held = ::GetLastError() == ERROR_ALREADY_EXISTS;
    ::CloseHandle(probe);
    return held;
}

TEST(ClosingCopy, ASecondCopyStartedWhileTheFirstIsClosingIsRefused) {
    ASSERT_FALSE(InstanceMutexHeld()) << "another copy runs";
    // As the program's entry does before the main window.
    TheApp().instanceMutex = ::CreateMutexW(nullptr, FALSE, L"4170A_RAVOZARER");
    ASSERT_NE(TheApp().instanceMutex, nullptr);

    HANDLE reached = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE open = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    zvp::VirtualCameraOptions options;
    std::string error;
    ASSERT_TRUE(zvp::ParseVirtualCameraOptions("usb2", &options, &error)) << error;
    TheCamera().UsePort(
        std::make_unique<EndOfUseGate>(std::make_unique<zvp::VirtualPort>(options), reached, open));

    ASSERT_TRUE(in_process::RunMainWindow([&](HWND main) {
        ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_MAIN_EXIT, BN_CLICKED), 0);
        const bool closing = ::WaitForSingleObject(reached, 20000) == WAIT_OBJECT_0;
        EXPECT_TRUE(closing) << "shut-down never sent the end of use";
        if (closing) {
            ProgramUnderTest second;
            ASSERT_TRUE(second.Start(WindowsPathFromBuildPath(ZVP_VIEWER_PATH),
                                     {.virtualCamera = L"usb2"}));
            HWND box = WaitForMessageBox(second.ProcessId(), L"Error (AWN00001)");
            EXPECT_NE(box, nullptr) << DescribeWindows(second.ProcessId());
            if (box != nullptr) {
                EXPECT_EQ(MessageBoxText(box), kAlreadyRunningText);
                EXPECT_EQ(MessageBoxIconOf(box), MessageBoxIcon::Stop);
                EXPECT_TRUE(AnswerMessageBox(box));
            }
            EXPECT_TRUE(second.WaitForExit());
            EXPECT_EQ(second.ExitCode(), 0u);
        }
        ::SetEvent(open);
    }));
    // Shut-down ends by letting the mutex go.
    EXPECT_FALSE(InstanceMutexHeld());
    EXPECT_EQ(TheApp().instanceMutex, nullptr);
    ::CloseHandle(reached);
    ::CloseHandle(open);
}

}  // namespace
