// The program on screens smaller than its skinned windows: below 1024 × 720 it
// refuses to start, below 1280 × 1024 it starts with a warning. Each case runs
// the viewer on a Wine virtual desktop of the size under test, so the
// program's own screen metrics are that size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "resources/resource_ids.h"
#include "tools/harness/bitmap_file.h"
#include "tools/harness/harness.h"

namespace zvp::harness {
namespace {

std::wstring ViewerPath() {
    return WindowsPathFromBuildPath(ZVP_VIEWER_PATH);
}

bool StartOnScreen(ProgramUnderTest& viewer, const wchar_t* name, int width, int height) {
    return viewer.Start(ViewerPath(),
                        {.virtualCamera = L"usb2", .desktop = VirtualDesktop{name, width, height}});
}

const std::wstring kScreenTooSmallText =
    L"프로그램이 실행되기 위해서는 최소 1024x720 이상의 해상도가 필요합니다. ";

TEST(ScreenSize, SmallerThan1024x720IsRefused) {
    struct Case {
        const wchar_t* name;
        int width;
        int height;
    };
    for (const Case& c : {Case{L"zvp1023x768", 1023, 768}, Case{L"zvp1280x719", 1280, 719}}) {
        ProgramUnderTest viewer;
        ASSERT_TRUE(StartOnScreen(viewer, c.name, c.width, c.height));
        HWND box = WaitForMessageBox(viewer.ProcessId(), L"ERROR (AWN00002)");
        ASSERT_NE(box, nullptr) << c.width << " x " << c.height << "\n"
                                << std::string(DescribeWindows(viewer.ProcessId()).begin(),
                                               DescribeWindows(viewer.ProcessId()).end());
        EXPECT_EQ(MessageBoxText(box), kScreenTooSmallText);
        EXPECT_EQ(MessageBoxIconOf(box), MessageBoxIcon::Stop);
        EXPECT_EQ(FindWindowOf(viewer.ProcessId(), {.controlId = IDC_MAIN_SKIN}), nullptr);
        ASSERT_TRUE(AnswerMessageBox(box));
        EXPECT_TRUE(viewer.WaitForExit());
        EXPECT_EQ(viewer.ExitCode(), 0u);
    }
}

TEST(ScreenSize, Exactly1024x720StartsWithTheWarning) {
    ProgramUnderTest viewer;
    ASSERT_TRUE(StartOnScreen(viewer, L"zvp1024x720", 1024, 720));
    HWND box = WaitForMessageBox(viewer.ProcessId(), L"WARNING (AWN00001)");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxIconOf(box), MessageBoxIcon::Exclamation);
    EXPECT_EQ(MessageBoxText(box),
              L"전체 화면 보기에서 영상의 일부분이 보이지 않습니다.\n전체 영상을 보기 위해서는 "
              L"최소 1280x1024 이상의 해상도가 필요합니다. ");
    // The warning comes once the main window is up, and the program runs on.
    HWND main = FindWindowOf(viewer.ProcessId(), {.controlId = IDC_MAIN_SKIN});
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(main), L"ZVP View Panel - USB2.0 High Speed Mode");
    const RECT rect = ScreenRect(main);
    EXPECT_EQ(rect.left, (1024 - 975) / 2);
    EXPECT_EQ(rect.top, (720 - 758) / 2);
    ASSERT_TRUE(AnswerMessageBox(box));
    EXPECT_TRUE(IsShown(main));

    ASSERT_TRUE(PostCommand(main, IDC_MAIN_EXIT));
    EXPECT_TRUE(viewer.WaitForExit());
    EXPECT_EQ(viewer.ExitCode(), 0u);
}

// On a 1024 × 768 screen the Screen view still covers the whole screen; the
// picture is cut at its right and bottom, as the start-up warning says.
TEST(ScreenSize, TheScreenViewCoversA1024x768Screen) {
    ProgramUnderTest viewer;
    ASSERT_TRUE(StartOnScreen(viewer, L"zvp1024x768", 1024, 768));
    HWND box = WaitForMessageBox(viewer.ProcessId(), L"WARNING (AWN00001)");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(AnswerMessageBox(box));
    HWND main = FindWindowOf(viewer.ProcessId(), {.controlId = IDC_MAIN_SKIN});
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForEnabled(Control(main, IDC_MAIN_SCREEN), true));
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_SCREEN)));
    ASSERT_TRUE(WaitFor([&] {
        const RECT rect = ScreenRect(main);
        return rect.left == 0 && rect.top == 0 && rect.right == 1024 + 8 && rect.bottom == 768 + 8;
    }));
    // The screenshot is taken on that desktop: the test's own screen is not it.
    const std::filesystem::path folder = WindowsPathFromBuildPath(ZVP_SCREENSHOT_DIR);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path shot = folder / L"ScreenSize.ScreenView-1024x768.bmp";
    std::filesystem::remove(shot, ignored);
    ProgramUnderTest snap;
    ASSERT_TRUE(snap.Start(WindowsPathFromBuildPath(ZVP_SNAP_PATH),
                           {.arguments = L"\"" + shot.wstring() + L"\"",
                            .desktop = VirtualDesktop{L"zvp1024x768", 1024, 768}}));
    ASSERT_TRUE(snap.WaitForExit());
    EXPECT_EQ(snap.ExitCode(), 0u);
    const std::optional<Picture> picture = ReadBmpFile(shot);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 1024);
    EXPECT_EQ(picture->height, 768);
    EXPECT_GT(picture->DistinctColours(), 16u) << "the camera's picture, not a blank";

    ASSERT_TRUE(PostCommand(main, IDC_MAIN_EXIT));
    EXPECT_TRUE(viewer.WaitForExit());
    EXPECT_EQ(viewer.ExitCode(), 0u);
}

// Resizes the desktop `name` (made by a program already running on it).
bool ResizeDesktop(const wchar_t* name, int width, int height) {
    ProgramUnderTest tool;
    return tool.Start(WindowsPathFromBuildPath(ZVP_SCREEN_MODE_PATH),
                      {.arguments = std::to_wstring(width) + L" " + std::to_wstring(height),
                       .desktop = VirtualDesktop{name, 1280, 1024}}) &&
           tool.WaitForExit() && tool.ExitCode() == 0u;
}

// A screen that shrinks below 1280 x 1024 while live runs is told by the
// painters; the warning comes from the main window's own thread and the
// pipeline runs on under it, so a press of "Cap" stops live as usual.
TEST(ScreenSize, AScreenShrinkingDuringLiveWarnsWhileTheViewerGoesOn) {
    const wchar_t kDesktop[] = L"zvpshrink";
    ProgramUnderTest viewer;
    ASSERT_TRUE(StartOnScreen(viewer, kDesktop, 1280, 1024));
    HWND main = WaitForWindowOf(viewer.ProcessId(), {.controlId = IDC_MAIN_SKIN});
    ASSERT_NE(main, nullptr);
    HWND panel = WaitForWindowOf(viewer.ProcessId(), {.title = L"Control Panel"});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitForEnabled(Control(panel, IDC_CP_CAPTURE), true));

    ASSERT_TRUE(ResizeDesktop(kDesktop, 1024, 768));
    HWND box = WaitForMessageBox(viewer.ProcessId(), L"WARNING (AWN00001)");
    ASSERT_NE(box, nullptr) << std::string(DescribeWindows(viewer.ProcessId()).begin(),
                                           DescribeWindows(viewer.ProcessId()).end());
    EXPECT_EQ(MessageBoxIconOf(box), MessageBoxIcon::Exclamation);
    EXPECT_EQ(::GetWindowThreadProcessId(box, nullptr), ::GetWindowThreadProcessId(main, nullptr))
        << "shown by a thread other than the main window's";

    // With the warning still up, "Cap" stops live and holds the picture.
    ASSERT_TRUE(Click(Control(panel, IDC_CP_CAPTURE)));
    EXPECT_TRUE(WaitForEnabled(Control(panel, IDC_CP_FILE_SAVE), true));
    EXPECT_EQ(FindWindowOf(viewer.ProcessId(), {.title = L"Error (ABK00005)"}), nullptr);
    ASSERT_TRUE(AnswerMessageBox(box));

    // The desktop is given its size back before it goes with the program.
    EXPECT_TRUE(ResizeDesktop(kDesktop, 1280, 1024));
    ASSERT_TRUE(PostCommand(main, IDC_MAIN_EXIT));
    EXPECT_TRUE(viewer.WaitForExit());
    EXPECT_EQ(viewer.ExitCode(), 0u);
}

// On a screen larger than the picture the Full view's captioned window is
// centred and its client area holds exactly the 1280 x 1024 picture.
TEST(ScreenSize, TheFullViewOnALargerScreenHoldsExactlyThePicture) {
    ProgramUnderTest viewer;
    ASSERT_TRUE(StartOnScreen(viewer, L"zvp1600x1200", 1600, 1200));
    HWND main = WaitForWindowOf(viewer.ProcessId(), {.controlId = IDC_MAIN_SKIN});
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForEnabled(Control(main, IDC_MAIN_FULL), true));
    ASSERT_TRUE(Click(Control(main, IDC_MAIN_FULL)));
    ASSERT_TRUE(WaitForShown(Control(main, IDC_MAIN_EXIT), false));
    RECT client{};
    ASSERT_TRUE(WaitFor([&] {
        ::GetClientRect(main, &client);
        return client.right == 1280 && client.bottom == 1024;
    })) << "client "
        << client.right << " x " << client.bottom;
    POINT corner{0, 0};
    ::ClientToScreen(main, &corner);
    EXPECT_EQ(ScreenRect(main).left, (1600 - 1280) / 2);
    EXPECT_EQ(corner.x, (1600 - 1280) / 2 + 4) << "a four-pixel side frame";

    ASSERT_TRUE(PostCommand(main, IDC_MAIN_EXIT));
    EXPECT_TRUE(viewer.WaitForExit());
    EXPECT_EQ(viewer.ExitCode(), 0u);
}

}  // namespace
}  // namespace zvp::harness
