// Start-up, the main window and shut-down of the whole program with the
// virtual camera: titles by bus speed, the refusals with their exact messages,
// the panel switch, the About box, and the ways the program ends.
#include <gtest/gtest.h>

#include <string>

#include "resources/resource_ids.h"
#include "tools/harness/harness.h"

namespace zvp::harness {
namespace {

const std::wstring kHighSpeedTitle = L"ZVP View Panel - USB2.0 High Speed Mode";
const std::wstring kFullSpeedTitle = L"ZVP View Panel - USB1.1 Full Speed Mode";
const std::wstring kUsbProblemText =
    L"USB통신에 문제가 발생하여 프로그램을 종료합니다.\nUSB케이블이 빠졌거나 세트 전원이 "
    L"꺼져있는지 확인해보세요!  ";
const std::wstring kAlreadyRunningText =
    L"프로그램이 이미 실행중이거나 종료중입니다. \n잠시후에 다시 시도해 보세요. \n다른 ZVP "
    L"프로그램 시리즈가 실행중이면 프로그램을 종료하시기 바라며 \n프로그램이 비정상적으로 "
    L"종료된 경우, USB 코드를 뽑았다가 다시 연결해보시기 바랍니다.   ";

// The ready wait polls 101 times 100 ms apart; a camera busy for longer is
// given up after about ten seconds, plus Wine's start.
constexpr Duration kReadyWaitLimit{25000};

std::wstring ViewerPath() {
    return WindowsPathFromBuildPath(ZVP_VIEWER_PATH);
}

// Screenshots are kept in the build folder for people to look at.
std::filesystem::path ScreenshotPath(const wchar_t* name) {
    const std::filesystem::path folder = WindowsPathFromBuildPath(ZVP_SCREENSHOT_DIR);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder / name;
}

HWND WaitForMainWindow(const ProgramUnderTest& viewer, Duration timeout = kDefaultTimeout) {
    return WaitForWindowOf(viewer.ProcessId(), {.controlId = IDC_MAIN_SKIN}, timeout);
}

// A window of the program that may be hidden: a panel, told by a control that
// only its template has.
HWND PanelOf(const ProgramUnderTest& viewer, int controlId) {
    return WaitForWindowOf(viewer.ProcessId(), {.controlId = controlId, .visibleOnly = false});
}

class MainWindowScenario : public testing::Test {
protected:
    // Starts the viewer and waits for its main window; fails the test if
    // the window does not come or a message box is in its way.
    HWND Start(const wchar_t* camera) {
        EXPECT_TRUE(viewer_.Start(ViewerPath(), {.virtualCamera = camera}));
        HWND main = WaitForMainWindow(viewer_);
        EXPECT_NE(main, nullptr);
        EXPECT_TRUE(main != nullptr && viewer_.WaitUntilSettled());
        return main;
    }

    void ExpectEndsCleanly() {
        EXPECT_TRUE(viewer_.WaitForExit());
        EXPECT_EQ(viewer_.ExitCode(), 0u);
    }

    ProgramUnderTest viewer_;
};

TEST_F(MainWindowScenario, HighSpeedCameraStartsInTheHalfView) {
    HWND main = Start(L"usb2");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(main), kHighSpeedTitle);
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);

    // Centred with the panel on the 1280 × 1024 display: ((1280 − 975) / 2,
    // (1024 − 758) / 2), 730 × 652.
    const RECT rect = ScreenRect(main);
    EXPECT_EQ(rect.left, 152);
    EXPECT_EQ(rect.top, 133);
    EXPECT_EQ(rect.right - rect.left, 730);
    EXPECT_EQ(rect.bottom - rect.top, 652);

    for (int id : {IDC_MAIN_QUAR, IDC_MAIN_HALF, IDC_MAIN_FULL, IDC_MAIN_SCREEN, IDC_MAIN_QUICK,
                   IDC_MAIN_AVI, IDC_MAIN_CTRL, IDC_MAIN_EXIT, IDC_MAIN_MINIMIZE, IDC_MAIN_CLOSE,
                   IDC_MAIN_OPTIONS, IDC_MAIN_ABOUT}) {
        EXPECT_TRUE(IsShown(Control(main, id))) << id;
        // "Ctrl" is off while the control panel it brings back is up.
        EXPECT_EQ(IsEnabled(Control(main, id)), id != IDC_MAIN_CTRL) << id;
    }
    EXPECT_TRUE(IsShown(Control(main, IDC_MAIN_SKIN)));
    EXPECT_FALSE(IsShown(Control(main, IDC_MAIN_BACKGROUND)));

    // The control panel is the one panel shown; the others wait hidden.
    EXPECT_TRUE(IsShown(PanelOf(viewer_, IDC_CP_NEGA)));
    for (int id :
         {IDC_REC_ESTIMATE, IDC_DIP_RESET, IDC_MINI_HALF, IDC_ABOUT_SKIN, IDC_OPT_FOLDER}) {
        HWND panel = PanelOf(viewer_, id);
        EXPECT_NE(panel, nullptr) << id;
        EXPECT_FALSE(IsShown(panel)) << id;
    }
    EXPECT_EQ(FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_SPLASH_PICTURE}), nullptr)
        << "the splash (or a visible mini panel) is still up";

    EXPECT_TRUE(SaveDesktopScreenshot(ScreenshotPath(L"main_window_usb2.bmp")));
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_EXIT)));
    ExpectEndsCleanly();
}

TEST_F(MainWindowScenario, FullSpeedCameraKeepsQuickAndAviDisabled) {
    HWND main = Start(L"usb1");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(main), kFullSpeedTitle);
    EXPECT_FALSE(IsEnabled(Control(main, IDC_MAIN_QUICK)));
    EXPECT_FALSE(IsEnabled(Control(main, IDC_MAIN_AVI)));
    HWND mini = PanelOf(viewer_, IDC_MINI_HALF);
    ASSERT_NE(mini, nullptr);
    EXPECT_FALSE(IsEnabled(Control(mini, IDC_MINI_DIP)));

    // Showing the control panel again enables the view buttons, never these.
    // ("Ctrl" itself is off while the control panel is up, so its command is
    // posted.)
    ASSERT_TRUE(PostCommand(main, IDC_MAIN_CTRL));
    ASSERT_TRUE(WaitUntilIdle(main));
    EXPECT_TRUE(IsEnabled(Control(main, IDC_MAIN_HALF)));
    EXPECT_FALSE(IsEnabled(Control(main, IDC_MAIN_QUICK)));
    EXPECT_FALSE(IsEnabled(Control(main, IDC_MAIN_AVI)));

    EXPECT_TRUE(SaveDesktopScreenshot(ScreenshotPath(L"main_window_usb1.bmp")));
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_CLOSE)));
    ExpectEndsCleanly();
}

TEST_F(MainWindowScenario, PanelSwitchBetweenControlPanelAndRecordingDialog) {
    HWND main = Start(L"usb2");
    ASSERT_NE(main, nullptr);
    HWND controlPanel = PanelOf(viewer_, IDC_CP_NEGA);
    HWND recording = PanelOf(viewer_, IDC_REC_ESTIMATE);
    ASSERT_NE(controlPanel, nullptr);
    ASSERT_NE(recording, nullptr);

    ASSERT_TRUE(Click(Control(main, IDC_MAIN_AVI)));
    ASSERT_TRUE(WaitUntilIdle(main));
    EXPECT_TRUE(WaitForShown(recording, true));
    EXPECT_TRUE(WaitForShown(controlPanel, false));
    EXPECT_FALSE(IsEnabled(Control(main, IDC_MAIN_AVI)));
    EXPECT_TRUE(IsEnabled(Control(main, IDC_MAIN_CTRL)));
    for (int id : {IDC_MAIN_QUAR, IDC_MAIN_HALF, IDC_MAIN_FULL, IDC_MAIN_SCREEN, IDC_MAIN_QUICK}) {
        EXPECT_FALSE(IsEnabled(Control(main, id))) << id;
    }

    ASSERT_TRUE(Click(Control(main, IDC_MAIN_CTRL)));
    ASSERT_TRUE(WaitUntilIdle(main));
    EXPECT_TRUE(WaitForShown(controlPanel, true));
    EXPECT_TRUE(WaitForShown(recording, false));
    EXPECT_TRUE(IsEnabled(Control(main, IDC_MAIN_AVI)));
    EXPECT_FALSE(IsEnabled(Control(main, IDC_MAIN_CTRL)));
    for (int id : {IDC_MAIN_QUAR, IDC_MAIN_HALF, IDC_MAIN_FULL, IDC_MAIN_SCREEN, IDC_MAIN_QUICK}) {
        EXPECT_TRUE(IsEnabled(Control(main, id))) << id;
    }

    ASSERT_TRUE(Click(Control(main, IDC_MAIN_EXIT)));
    ExpectEndsCleanly();
}

TEST_F(MainWindowScenario, AboutBoxOpensCentredAndOkHidesIt) {
    HWND main = Start(L"usb2");
    ASSERT_NE(main, nullptr);
    HWND about = PanelOf(viewer_, IDC_ABOUT_SKIN);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(WindowText(Control(about, IDC_ABOUT_BUILD_TIME)).rfind(L"Build Time: ", 0), 0u);
    EXPECT_EQ(WindowText(Control(about, IDC_ABOUT_VERSION)).rfind(L"Version : 1.0.2.8", 0), 0u);

    ASSERT_TRUE(Click(Control(main, IDC_MAIN_ABOUT)));
    ASSERT_TRUE(WaitForShown(about, true));
    RECT rect = ScreenRect(about);
    EXPECT_EQ(rect.left, 465);
    EXPECT_EQ(rect.top, 449);
    EXPECT_EQ(rect.right - rect.left, 350);
    EXPECT_EQ(rect.bottom - rect.top, 126);
    EXPECT_TRUE(SaveDesktopScreenshot(ScreenshotPath(L"about_box.bmp")));

    // Moved away (as by a drag) and hidden with OK, it comes back centred.
    ASSERT_TRUE(::SetWindowPos(about, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    ASSERT_TRUE(Click(Control(about, IDC_ABOUT_OK)));
    EXPECT_TRUE(WaitForShown(about, false));
    EXPECT_TRUE(::IsWindow(about)) << "OK must hide the box, not destroy it";
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_ABOUT)));
    ASSERT_TRUE(WaitForShown(about, true));
    rect = ScreenRect(about);
    EXPECT_EQ(rect.left, 465);
    EXPECT_EQ(rect.top, 449);

    ASSERT_TRUE(Click(Control(about, IDC_ABOUT_OK)));
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_EXIT)));
    ExpectEndsCleanly();
}

TEST_F(MainWindowScenario, MinimiseButtonMinimisesTheMainWindow) {
    HWND main = Start(L"usb2");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_MINIMIZE)));
    EXPECT_TRUE(WaitFor([main] { return ::IsIconic(main) != FALSE; }));
    ASSERT_TRUE(PostCommand(main, IDC_MAIN_EXIT));
    ExpectEndsCleanly();
}

// Exit and X both end the program; the mutex goes with it, so a new copy
// starts at once.
TEST_F(MainWindowScenario, ExitAndCloseEndTheProgramAndFreeTheMutex) {
    for (int button : {IDC_MAIN_EXIT, IDC_MAIN_CLOSE}) {
        ProgramUnderTest viewer;
        ASSERT_TRUE(viewer.Start(ViewerPath(), {.virtualCamera = L"usb2"}));
        HWND main = WaitForMainWindow(viewer);
        ASSERT_NE(main, nullptr) << button;
        ASSERT_TRUE(Click(Control(main, button))) << button;
        EXPECT_TRUE(viewer.WaitForExit()) << button;
        EXPECT_EQ(viewer.ExitCode(), 0u) << button;
    }
}

TEST_F(MainWindowScenario, SecondCopyIsRefusedAndTheFirstRunsOn) {
    HWND main = Start(L"usb2");
    ASSERT_NE(main, nullptr);

    ProgramUnderTest second;
    ASSERT_TRUE(second.Start(ViewerPath(), {.virtualCamera = L"usb2"}));
    HWND box = WaitForMessageBox(second.ProcessId(), L"Error (AWN00001)");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), kAlreadyRunningText);
    EXPECT_EQ(MessageBoxIconOf(box), MessageBoxIcon::Stop);
    EXPECT_EQ(WaitForMainWindow(second, Duration{0}), nullptr);
    ASSERT_TRUE(AnswerMessageBox(box));
    EXPECT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.ExitCode(), 0u);

    EXPECT_TRUE(::IsWindow(main));
    EXPECT_TRUE(IsShown(main));
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_EXIT)));
    ExpectEndsCleanly();
}

// A refusal at start-up: the message with its caption and text, no main
// window, and a clean end once it is answered.
void ExpectRefusal(ProgramUnderTest& viewer, const std::wstring& caption, const std::wstring& text,
                   MessageBoxIcon icon, Duration timeout = kDefaultTimeout) {
    HWND box = WaitForMessageBox(viewer.ProcessId(), caption, timeout);
    ASSERT_NE(box, nullptr) << "no \"" << std::string(caption.begin(), caption.end()) << "\"";
    EXPECT_EQ(MessageBoxText(box), text);
    EXPECT_EQ(MessageBoxIconOf(box), icon);
    EXPECT_EQ(FindWindowOf(viewer.ProcessId(), {.controlId = IDC_MAIN_SKIN}), nullptr);
    ASSERT_TRUE(AnswerMessageBox(box));
    EXPECT_TRUE(viewer.WaitForExit());
    EXPECT_EQ(viewer.ExitCode(), 0u);
    EXPECT_TRUE(FindWindowOf(viewer.ProcessId(), {}) == nullptr);
}

TEST_F(MainWindowScenario, NoCameraIsReportedAsAhl00001) {
    ASSERT_TRUE(viewer_.Start(ViewerPath(), {.virtualCamera = std::nullopt}));
    ExpectRefusal(viewer_, L"Error (AHL00001)", kUsbProblemText, MessageBoxIcon::Exclamation);
}

TEST_F(MainWindowScenario, CameraOnAnotherIndexIsFound) {
    HWND main = Start(L"usb2,index=3");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(main), kHighSpeedTitle);
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_EXIT)));
    ExpectEndsCleanly();
}

TEST_F(MainWindowScenario, SplashShowsWhileTheCameraIsBusy) {
    ASSERT_TRUE(viewer_.Start(ViewerPath(), {.virtualCamera = L"usb2,ready=4000"}));
    HWND splash = WaitForWindowOf(viewer_.ProcessId(), {.controlId = IDC_SPLASH_PICTURE});
    ASSERT_NE(splash, nullptr);
    const RECT rect = ScreenRect(splash);
    EXPECT_EQ(rect.right - rect.left, 550);
    EXPECT_EQ(rect.bottom - rect.top, 250);
    EXPECT_EQ(rect.left, (::GetSystemMetrics(SM_CXFULLSCREEN) - 550) / 2);
    EXPECT_EQ(rect.top, (::GetSystemMetrics(SM_CYFULLSCREEN) - 250) / 2);
    EXPECT_EQ(FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_MAIN_SKIN}), nullptr)
        << "the main window hides while the splash is up";
    EXPECT_TRUE(SaveDesktopScreenshot(ScreenshotPath(L"splash.bmp")));

    HWND main = WaitForMainWindow(viewer_, kReadyWaitLimit);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(main), kHighSpeedTitle);
    EXPECT_FALSE(::IsWindow(splash));
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_EXIT)));
    ExpectEndsCleanly();
}

TEST_F(MainWindowScenario, CameraBusyPastTheReadyWaitIsReportedAsAwn00003) {
    // 101 polls 10 ms apart instead of 100 ms: the same wait, a tenth as long.
    ASSERT_TRUE(viewer_.Start(ViewerPath(), {.virtualCamera = L"usb2,ready=60000",
                                             .environment = {{L"ZVP_READY_POLL_MS", L"10"}}}));
    ExpectRefusal(viewer_, L"Error (AWN00003)", kUsbProblemText, MessageBoxIcon::Exclamation,
                  kReadyWaitLimit);
}

TEST_F(MainWindowScenario, CameraFailingTheReadyPollIsReportedAsAwn00003) {
    // Error 1167: the camera is gone; the wait ends at the first poll.
    ASSERT_TRUE(viewer_.Start(ViewerPath(), {.virtualCamera = L"usb2,ctlerror=1167"}));
    ExpectRefusal(viewer_, L"Error (AWN00003)", kUsbProblemText, MessageBoxIcon::Exclamation);
}

}  // namespace
}  // namespace zvp::harness
