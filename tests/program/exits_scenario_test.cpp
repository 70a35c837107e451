// How the running viewer ends when something is still under way: a
// full-resolution capture that fails during a Quick Save, and "Exit" while a
// Save As dialog is still open on the still.
#include <windows.h>

#include <dlgs.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tools/harness/bitmap_file.h"
#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

using ExitsScenario = LiveScenario;

// With "AlwaysFull" a Quick Save reads the picture afresh at full resolution.
// When that read fails the Quick Save has nothing to save: the failure is the
// one message, the controls it disabled stay so, and the program ends without
// saving the older live picture or starting live again.
TEST_F(ExitsScenario, AFailedFullResolutionQuickSaveSavesNothingAndEndsWithOneMessage) {
    ScratchDirectory folder;
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", folder.Path().wstring()));
    ASSERT_TRUE(WriteRegistryDword(kSettingsKey, L"AlwaysFull", 1));
    // Live reads half-size frames; only the capture's full-size reads fail.
    StartLive(L"usb2,failfullread=1");

    ASSERT_TRUE(Click(MainControl(IDC_MAIN_QUICK)));
    const HWND box = WaitForMessageBox(viewer_.ProcessId(), L"Error (ABK00005)");
    ASSERT_NE(box, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_EQ(MessageBoxText(box), kUsbProblemText);
    EXPECT_FALSE(IsEnabled(MainControl(IDC_MAIN_QUICK)));
    EXPECT_FALSE(IsEnabled(Control(panel_, IDC_CP_FILE_SAVE)));
    Screenshot(L"failed-full-capture");
    ASSERT_TRUE(AnswerMessageBox(box));

    bool secondMessage = false;
    EXPECT_TRUE(WaitFor(
        [&] {
            secondMessage = secondMessage || FindAnyMessageBox(viewer_.ProcessId()) != nullptr;
            return !viewer_.IsRunning();
        },
        kEndTimeout))
        << DescribeWindows(viewer_.ProcessId());
    EXPECT_FALSE(secondMessage);
    EXPECT_EQ(viewer_.ExitCode(), 0u);
    EXPECT_TRUE(FilesIn(folder.Path(), L".jpg").empty()) << "the older picture was saved";
}

// "Exit" while the Save As dialog is open: the program waits for the save to
// finish before it lets the still go, and the file is the picture shown.
TEST_F(ExitsScenario, ExitWaitsForAnOpenSaveAsDialogAndSavesTheStill) {
    ScratchDirectory scratch;
    StartLive(L"usb2");
    ASSERT_NO_FATAL_FAILURE(ShowAStill(panel_));
    EXPECT_TRUE(
        WaitFor([&] { return ScreenWatch(PictureOnScreen()).StaysUnchanged(Duration{1500}); }));
    const std::optional<Picture> shown = CaptureScreenArea(PictureOnScreen());
    ASSERT_TRUE(shown.has_value());

    ASSERT_TRUE(Click(Control(panel_, IDC_CP_FILE_SAVE)));
    const HWND dialog = WaitForDialog(viewer_.ProcessId(), kSaveDialogTitle);
    ASSERT_NE(dialog, nullptr) << DescribeWindows(viewer_.ProcessId());
    // The save dialog keeps the main window disabled: the exit comes as the
    // end-program timer's would, as a command.
    ASSERT_TRUE(PostCommand(main_, IDC_MAIN_EXIT));
    EXPECT_FALSE(viewer_.WaitForExit(Duration{2000})) << "the program ended under the dialog";
    Screenshot(L"exit-during-save-as");

    // The user can still answer the dialog from the keyboard meanwhile.
    const std::filesystem::path file = scratch.Path() / L"at-exit.bmp";
    const int nameId = ::GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
    ASSERT_TRUE(SetControlText(dialog, nameId, file.wstring()));
    ASSERT_TRUE(PressKeys(dialog, {VK_RETURN}));
    ASSERT_TRUE(viewer_.WaitForExit(kEndTimeout)) << DescribeWindows(viewer_.ProcessId());
    EXPECT_EQ(viewer_.ExitCode(), 0u);
    ASSERT_TRUE(WaitForFile(file));
    const std::optional<Picture> saved = ReadBmpFile(file);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width, 640);
    EXPECT_EQ(saved->height, 512);
    EXPECT_TRUE(saved->bgr == shown->bgr) << "the file is not the picture on screen";
}

}  // namespace
}  // namespace zvp::harness
