// Start-up, the single-instance guard and shut-down of the whole program.
#include <gtest/gtest.h>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

const std::wstring kAlreadyRunningText =
    L"프로그램이 이미 실행중이거나 종료중입니다. \n잠시후에 다시 시도해 보세요. \n다른 ZVP "
    L"프로그램 시리즈가 실행중이면 프로그램을 종료하시기 바라며 \n프로그램이 비정상적으로 "
    L"종료된 경우, USB 코드를 뽑았다가 다시 연결해보시기 바랍니다.   ";
const std::wstring kUsbProblemText =
    L"USB통신에 문제가 발생하여 프로그램을 종료합니다.\nUSB케이블이 빠졌거나 세트 전원이 "
    L"꺼져있는지 확인해보세요!  ";

using Startup = ViewerScenario;

TEST_F(Startup, ShowsTheMainWindowAndEndsCleanlyThroughExit) {
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);

    const std::filesystem::path shot = Screenshot(L"main");
    ASSERT_FALSE(shot.empty());
    const std::optional<Picture> picture = ReadBmpFile(shot);
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->DistinctColours(), 1u) << "the screen is blank";

    ASSERT_TRUE(Click(MainControl(IDC_MAIN_EXIT)));
    ASSERT_TRUE(viewer_.WaitForExit());
    EXPECT_EQ(viewer_.ExitCode(), 0u);
    EXPECT_FALSE(IsWindow(main_));
}

// Waits for the camera's ready answer and bus speed (title), then lays out
// the Half view.
TEST_F(Startup, DISABLED_AtHighSpeedIsTitledSoAndCentresTheHalfView) {
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    EXPECT_TRUE(WaitForText(main_, kHighSpeedTitle)) << WindowText(main_);
    const HWND byTitle = WaitForWindowOf(viewer_.ProcessId(), {.title = kHighSpeedTitle});
    EXPECT_EQ(byTitle, main_);

    // The Half layout, centred for the screen of the test run.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const RECT rect = ScreenRect(main_);
    EXPECT_EQ(rect.left, (screenWidth - 975) / 2);
    EXPECT_EQ(rect.top, (screenHeight - 758) / 2);
    EXPECT_EQ(rect.right - rect.left, 730);
    EXPECT_EQ(rect.bottom - rect.top, 652);
    Screenshot(L"half");

    ASSERT_TRUE(Click(MainControl(IDC_MAIN_EXIT)));
    ASSERT_TRUE(viewer_.WaitForExit());
    EXPECT_EQ(viewer_.ExitCode(), 0u);
}

TEST_F(Startup, DISABLED_AtFullSpeedKeepsQuickSaveAndRecordingOffAndClosesThroughX) {
    StartViewer({.virtualCamera = L"usb1"});
    WaitForMainWindow();
    EXPECT_TRUE(WaitForText(main_, kFullSpeedTitle));
    EXPECT_FALSE(IsEnabled(MainControl(IDC_MAIN_QUICK)));
    EXPECT_FALSE(IsEnabled(MainControl(IDC_MAIN_AVI)));
    EXPECT_TRUE(IsEnabled(MainControl(IDC_MAIN_HALF)));
    EXPECT_FALSE(Click(MainControl(IDC_MAIN_QUICK)));

    ASSERT_TRUE(Click(MainControl(IDC_MAIN_CLOSE)));
    ASSERT_TRUE(viewer_.WaitForExit());
    EXPECT_EQ(viewer_.ExitCode(), 0u);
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
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_EXIT)));
    ASSERT_TRUE(viewer_.WaitForExit());

    // Once the first copy has gone, the guard lets the next one start.
    ProgramUnderTest third;
    ASSERT_TRUE(third.Start(ViewerPath(), {.virtualCamera = L"usb2"}));
    EXPECT_NE(WaitForWindowOf(third.ProcessId(), {.controlId = IDC_MAIN_SKIN}, kStartTimeout),
              nullptr);
    EXPECT_EQ(FindAnyMessageBox(third.ProcessId()), nullptr);
}

// Start-up failures: a message box with the code, then the program ends
// without ever showing its main window.
struct FailedStart {
    const char* what;
    std::optional<std::wstring> camera;
    std::wstring caption;
};

void PrintTo(const FailedStart& start, std::ostream* out) {
    *out << start.what;
}

class StartupFailure : public ViewerScenario, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(StartupFailure, IsReportedWithItsCodeAndEndsTheProgram) {
    StartViewer({.virtualCamera = GetParam().camera});
    HWND box = WaitForMessageBox(viewer_.ProcessId(), GetParam().caption, kStartTimeout);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), kUsbProblemText);
    EXPECT_EQ(FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_MAIN_SKIN}), nullptr);
    Screenshot(L"report");
    ASSERT_TRUE(AnswerMessageBox(box));
    ASSERT_TRUE(viewer_.WaitForExit());
    EXPECT_EQ(viewer_.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    DISABLED_Cases, StartupFailure,
    ::testing::Values(FailedStart{"NoCamera", std::nullopt, L"Error (AHL00001)"},
                      FailedStart{"NeverReady", L"usb2,ready=600000", L"Error (AWN00003)"}),
    [](const ::testing::TestParamInfo<FailedStart>& info) { return info.param.what; });

}  // namespace
}  // namespace zvp::harness
