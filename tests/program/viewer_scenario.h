// The fixture of whole-program scenarios: a clean start (no settings in the
// registry), the viewer started with a chosen virtual camera, its main window
// found, and screenshots kept under the build folder for review.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "resources/resource_ids.h"
#include "tests/harness/harness.h"

namespace zvp::harness {

inline const wchar_t kSettingsKey[] = L"Software\\QMT_4170KrA";
inline const std::wstring kHighSpeedTitle = L"ZVP View Panel - USB2.0 High Speed Mode";
inline const std::wstring kFullSpeedTitle = L"ZVP View Panel - USB1.1 Full Speed Mode";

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

}  // namespace zvp::harness
