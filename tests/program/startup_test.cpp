// Start-up, the single-instance guard and shut-down of the whole program.
#include <gtest/gtest.h>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

const std::wstring kAlreadyRunningText =
    L"프로그램이 이미 실행중이거나 종료중입니다. \n잠시후에 다시 시도해 보세요. \n다른 ZVP "
    L"프로그램 시리즈가 실행중이면 프로그램을 종료하시기 바라며 \n프로그램이 비정상적으로 "
    L"종료된 경우, USB 코드를 뽑았다가 다시 연결해보시기 바랍니다.   ";

using Startup = ViewerScenario;

TEST_F(Startup, ShowsTheMainWindowAndEndsCleanlyThroughExit) {
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    // The title names the bus speed once the camera has answered.
    const std::wstring title = WindowText(main_);
    EXPECT_TRUE(title.starts_with(L"ZVP View Panel")) << title;
    EXPECT_EQ(FindWindowOf(viewer_.ProcessId(), {.title = title}), main_);

    // Found is not yet painted: wait for the skin before the screenshot.
    EXPECT_TRUE(WaitFor([&] {
        const std::optional<Picture> window = CaptureWindow(main_);
        return window && window->DistinctColours() > 1;
    })) << "the main window stays blank";
    const std::filesystem::path shot = Screenshot(L"main");
    ASSERT_FALSE(shot.empty());
    const std::optional<Picture> picture = ReadBmpFile(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, GetSystemMetrics(SM_CXSCREEN));

    EndThroughExit();
    EXPECT_FALSE(IsWindow(main_));
}

TEST_F(Startup, ASecondCopyIsRefusedAndTheFirstRunsOnUntouched) {
    StartViewer();
    WaitForMainWindow();

    ProgramUnderTest second;
    ASSERT_TRUE(second.Start(ViewerPath(), {.virtualCamera = L"usb2"}));
    HWND box = WaitForMessageBox(second.ProcessId(), L"Error (AWN00001)", kStartTimeout);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), kAlreadyRunningText);
    Screenshot(L"second-copy");
    EXPECT_EQ(FindWindowOf(second.ProcessId(), {.controlId = IDC_MAIN_SKIN}), nullptr);
    ASSERT_TRUE(AnswerMessageBox(box));
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.ExitCode(), 0u);

    EXPECT_TRUE(viewer_.IsRunning());
    EXPECT_TRUE(IsShown(main_));
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    EndThroughExit();

    // Once the first copy has gone, the guard lets the next one start.
    ProgramUnderTest third;
    ASSERT_TRUE(third.Start(ViewerPath(), {.virtualCamera = L"usb2"}));
    EXPECT_NE(WaitForWindowOf(third.ProcessId(), {.controlId = IDC_MAIN_SKIN}, kStartTimeout),
              nullptr);
    EXPECT_EQ(FindAnyMessageBox(third.ProcessId()), nullptr);
}

}  // namespace
}  // namespace zvp::harness
