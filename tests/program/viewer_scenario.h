// The fixture of whole-program scenarios: a clean start (no settings in the
// registry), the viewer started with a chosen virtual camera, its main window
// found, and screenshots kept under the build folder for review.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "resources/resource_ids.h"
#include "tools/harness/harness.h"

namespace zvp::harness {

inline const wchar_t kSettingsKey[] = L"Software\\QMT_4170KrA";
inline const std::wstring kHighSpeedTitle = L"ZVP View Panel - USB2.0 High Speed Mode";
inline const std::wstring kFullSpeedTitle = L"ZVP View Panel - USB1.1 Full Speed Mode";
// The message of a camera that cannot be reached or stops answering.
inline const std::wstring kUsbProblemText =
    L"USB통신에 문제가 발생하여 프로그램을 종료합니다.\nUSB케이블이 빠졌거나 세트 전원이 "
    L"꺼져있는지 확인해보세요!  ";

// The picture of the Half view in the main window's client area: placed at
// (45, 46) and drawn from the even column below.
inline constexpr RECT kHalfPicture{44, 46, 44 + 640, 46 + 512};

// An end that stops live video, a recording or workers first.
inline constexpr Duration kEndTimeout{30000};

// A cold start under Wine, the splash and the camera's ready wait (up to
// about 10 s) come before the main window.
inline constexpr Duration kStartTimeout{30000};

inline std::wstring ViewerPath() {
    return WindowsPathFromBuildPath(ZVP_VIEWER_PATH);
}

class ViewerScenario : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DeleteRegistryKey(kSettingsKey)); }

    // Starts the viewer; the scenario stops here if it cannot.
    void StartViewer(const LaunchOptions& options = {}) {
        ASSERT_TRUE(viewer_.Start(ViewerPath(), options));
    }

    // Waits for the main window (dialog 129, told by its skin background).
    // A message box with no main window fails the scenario at once, with its
    // caption and text, rather than after the whole start time-out.
    void WaitForMainWindow() {
        HWND box = nullptr;
        WaitFor(
            [&] {
                main_ = FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_MAIN_SKIN});
                box = FindAnyMessageBox(viewer_.ProcessId());
                return main_ != nullptr || box != nullptr;
            },
            kStartTimeout);
        ASSERT_TRUE(main_ != nullptr || box == nullptr)
            << "the program reported \"" << WindowText(box) << "\": \"" << MessageBoxText(box)
            << "\"";
        ASSERT_NE(main_, nullptr) << "the main window did not appear; windows:\n"
                                  << DescribeWindows(viewer_.ProcessId());
        ASSERT_TRUE(viewer_.WaitUntilSettled()) << DescribeWindows(viewer_.ProcessId());
    }

    HWND MainControl(int id) const { return Control(main_, id); }

    // The control panel of the started viewer, once it is there; null when
    // it did not come within the start time-out.
    HWND WaitForControlPanel() const {
        return WaitForWindowOf(viewer_.ProcessId(), {.title = L"Control Panel"}, kStartTimeout);
    }

    // Holds a still with the control panel's Capture; the still's Save comes
    // up with it. Call through ASSERT_NO_FATAL_FAILURE.
    void ShowAStill(HWND panel) {
        ASSERT_TRUE(WaitForEnabled(Control(panel, IDC_CP_CAPTURE), true, kStartTimeout));
        ASSERT_TRUE(Click(Control(panel, IDC_CP_CAPTURE)));
        ASSERT_TRUE(WaitForEnabled(Control(panel, IDC_CP_FILE_SAVE), true));
    }

    // Ends the viewer as a user does, with "Exit", and checks that it went
    // cleanly: within the time-out and with exit code 0.
    void EndThroughExit(Duration timeout = kDefaultTimeout) {
        ASSERT_TRUE(Click(MainControl(IDC_MAIN_EXIT)));
        ASSERT_TRUE(viewer_.WaitForExit(timeout)) << DescribeWindows(viewer_.ProcessId());
        EXPECT_EQ(viewer_.ExitCode(), 0u);
    }

    // Saves the desktop as <build>/tests/program/screenshots/<Suite>.<Test>-<name>.bmp
    // and returns the file's path (empty if it could not be written).
    std::filesystem::path Screenshot(const std::wstring& name) const {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder = WindowsPathFromBuildPath(ZVP_SCREENSHOT_DIR);
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        // Parameterised tests have slashes in their names.
        std::wstring stem = std::filesystem::path(test->test_suite_name()).wstring() + L"." +
                            std::filesystem::path(test->name()).wstring() + L"-" + name;
        std::replace(stem.begin(), stem.end(), L'/', L'_');
        const std::filesystem::path file = folder / (stem + L".bmp");
        return SaveDesktopScreenshot(file) ? file : std::filesystem::path{};
    }

    ProgramUnderTest viewer_;
    HWND main_ = nullptr;
};

// Scenarios that start from live video in the Half view with the control
// panel up.
class LiveScenario : public ViewerScenario {
protected:
    // Starts the viewer on `camera` and waits until the control panel is up,
    // Quick is given (live runs) and the picture moves. Call through
    // ASSERT_NO_FATAL_FAILURE.
    void StartLive(const wchar_t* camera = L"usb2") {
        StartViewer({.virtualCamera = camera});
        WaitForMainWindow();
        panel_ = WaitForControlPanel();
        ASSERT_NE(panel_, nullptr) << DescribeWindows(viewer_.ProcessId());
        ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true, kStartTimeout));
        ASSERT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange());
    }
    RECT PictureOnScreen() const { return ScreenRectOfClientArea(main_, kHalfPicture); }
    HWND PanelControl(int id) const { return Control(panel_, id); }

    HWND panel_ = nullptr;
};

}  // namespace zvp::harness
