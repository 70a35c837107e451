// The views, the keyboard shortcuts, the mini panel on mouse moves in the
// Screen view and Quick Save, in the running viewer with the virtual camera.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

struct JpegSize {
    int width = 0;
    int height = 0;
};

// The size in a JPEG file's start-of-frame segment.
JpegSize SizeOfJpeg(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    for (size_t i = 2; i + 9 < bytes.size();) {
        if (bytes[i] != 0xFF) {
            break;
        }
        const uint8_t marker = bytes[i + 1];
        const size_t length = (bytes[i + 2] << 8) | bytes[i + 3];
        if (marker >= 0xC0 && marker <= 0xC2) {
            return {(bytes[i + 7] << 8) | bytes[i + 8], (bytes[i + 5] << 8) | bytes[i + 6]};
        }
        i += 2 + length;
    }
    return {};
}

class ViewsScenario : public ViewerScenario {
protected:
    bool InScreenView() {
        const RECT rect = ScreenRect(main_);
        return rect.left == 0 && rect.top == 0 &&
               rect.right - rect.left == ::GetSystemMetrics(SM_CXSCREEN) + 8;
    }
    bool InHalfView() {
        const RECT rect = ScreenRect(main_);
        return rect.left == 152 && rect.top == 133 && rect.right - rect.left == 730 &&
               IsShown(MainControl(IDC_MAIN_EXIT));
    }
    // Told by its "Half" button: the number of its "Ctrl" is also a control
    // panel indicator's.
    HWND MiniPanel() {
        return WaitForWindowOf(viewer_.ProcessId(),
                               {.controlId = IDC_MINI_HALF, .visibleOnly = false});
    }
    // Quick Save with F2 into a folder of the test; the file written.
    std::filesystem::path QuickSaveWithF2(const ScratchDirectory& folder) {
        EXPECT_TRUE(PressKeys(main_, {VK_F2}));
        std::filesystem::path written;
        WaitFor([&] {
            const auto files = FilesIn(folder.Path(), L".jpg");
            if (files.empty()) {
                return false;
            }
            written = files.front();
            return true;
        });
        EXPECT_FALSE(written.empty()) << "no JPEG in the Quick Save folder";
        if (!written.empty()) {
            EXPECT_TRUE(WaitForFile(written));
        }
        return written;
    }
};

TEST_F(ViewsScenario, AltEnterGoesToTheScreenViewAndEscBackToHalf) {
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    ASSERT_TRUE(WaitFor([&] { return InHalfView(); }));

    // Esc in the Half view while live runs changes nothing.
    ASSERT_TRUE(PressKeys(main_, {VK_ESCAPE}));
    EXPECT_FALSE(WaitFor([&] { return !InHalfView(); }, Duration{1500}));

    ASSERT_TRUE(PressKeys(main_, {VK_MENU, VK_RETURN}));
    ASSERT_TRUE(WaitFor([&] { return InScreenView(); })) << DescribeWindows(viewer_.ProcessId());
    EXPECT_TRUE(WaitForShown(MainControl(IDC_MAIN_EXIT), false));
    HWND mini = MiniPanel();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(WaitForShown(mini, true));
    // Live runs again, now at 1280 × 1024.
    EXPECT_TRUE(ScreenWatch({400, 300, 800, 700}).WaitForChange());
    Screenshot(L"screen");

    ASSERT_TRUE(PressKeys(main_, {VK_ESCAPE}));
    ASSERT_TRUE(WaitFor([&] { return InHalfView(); })) << DescribeWindows(viewer_.ProcessId());
    EXPECT_TRUE(WaitForShown(mini, false));
    EXPECT_TRUE(ScreenWatch({250, 250, 600, 500}).WaitForChange());
    Screenshot(L"half-again");
    EndThroughExit();
}

TEST_F(ViewsScenario, TheMiniPanelHidesAfterItsDelayAndComesBackOnATwoPixelMove) {
    // The shortest delay (1 s) keeps the waits short.
    ASSERT_TRUE(WriteRegistryDword(kSettingsKey, L"DelayTime", 1000));
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    // The hook remembers where the pointer was before the Screen view.
    ASSERT_TRUE(MoveMouseTo({600, 500}));
    ASSERT_TRUE(PressKeys(main_, {VK_MENU, VK_RETURN}));
    ASSERT_TRUE(WaitFor([&] { return InScreenView(); }));
    HWND mini = MiniPanel();
    ASSERT_NE(mini, nullptr);
    // Shown on entering the view, hidden once the delay has passed untouched.
    // The window takes its Screen place before the mini panel comes up, so
    // it is seen up first: otherwise the panel still hidden from the Half
    // view would pass for one that has already hidden again.
    ASSERT_TRUE(WaitForShown(mini, true));
    ASSERT_TRUE(WaitForShown(mini, false, Duration{20000}));

    ASSERT_TRUE(MoveMouseTo({601, 501}));
    EXPECT_FALSE(WaitForShown(mini, true, Duration{1500})) << "one pixel of jitter";
    ASSERT_TRUE(MoveMouseTo({603, 501}));
    EXPECT_TRUE(WaitForShown(mini, true)) << "two pixels";
    Screenshot(L"mini-back");
    // And it goes again after the delay.
    EXPECT_TRUE(WaitForShown(mini, false, Duration{20000}));

    ASSERT_TRUE(PressKeys(main_, {VK_ESCAPE}));
    ASSERT_TRUE(WaitFor([&] { return InHalfView(); })) << DescribeWindows(viewer_.ProcessId());
    EndThroughExit();
}

TEST_F(ViewsScenario, EscOnAStillResumesLiveInsteadOfLeavingTheView) {
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    const HWND panel = WaitForControlPanel();
    ASSERT_NE(panel, nullptr) << DescribeWindows(viewer_.ProcessId());
    ASSERT_NO_FATAL_FAILURE(ShowAStill(panel));
    ASSERT_TRUE(PressKeys(main_, {VK_ESCAPE}));
    EXPECT_TRUE(WaitForEnabled(Control(panel, IDC_CP_FILE_SAVE), false));
    EXPECT_TRUE(WaitForEnabled(Control(panel, IDC_CP_PRINT), false));
    EXPECT_TRUE(ScreenWatch(ScreenRectOfClientArea(main_, {45, 46, 685, 558})).WaitForChange());
    // Still the Half view: Esc on a still does not change the view.
    EXPECT_TRUE(InHalfView());
    EndThroughExit();
}

TEST_F(ViewsScenario, QuickSaveWritesTheHalfViewPictureNamedByTheTime) {
    ScratchDirectory folder;
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", folder.Path().wstring()));
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    const std::filesystem::path file = QuickSaveWithF2(folder);
    ASSERT_FALSE(file.empty());
    // yyyymmdd_hhmmss.jpg
    EXPECT_EQ(file.filename().wstring().size(), 19u);
    const JpegSize size = SizeOfJpeg(file);
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 512);
    // Live resumes afterwards: the view buttons are given back.
    EXPECT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_FULL), true));
    EndThroughExit();
}

TEST_F(ViewsScenario, QuickSaveWithAlwaysFullWritesTheFullPicture) {
    ScratchDirectory folder;
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", folder.Path().wstring()));
    ASSERT_TRUE(WriteRegistryDword(kSettingsKey, L"AlwaysFull", 1));
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    const std::filesystem::path file = QuickSaveWithF2(folder);
    ASSERT_FALSE(file.empty());
    const JpegSize size = SizeOfJpeg(file);
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(size.height, 1024);
    EndThroughExit();
}

TEST_F(ViewsScenario, F2AtFullSpeedSavesNothing) {
    ScratchDirectory folder;
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", folder.Path().wstring()));
    StartViewer({.virtualCamera = L"usb1"});
    WaitForMainWindow();
    ASSERT_TRUE(PressKeys(main_, {VK_F2}));
    EXPECT_FALSE(WaitFor([&] { return !FilesIn(folder.Path()).empty(); }, Duration{2000}));
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
