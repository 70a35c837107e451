// The keyboard shortcuts belong to the viewer's own skinned windows: a
// message box or a system dialog the program opens is answered from the
// keyboard like any other, and F2 starts no Quick Save from inside one.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

const std::wstring kSaveFailedCaption = L"Error (AIG00004)";
// Wine's title of the shell's folder browser.
const std::wstring kFolderBrowserTitle = L"Browse for Folder";

using Keys = ViewerScenario;

struct AnswerKey {
    const char* name;
    WORD key;
};

void PrintTo(const AnswerKey& key, std::ostream* out) {
    *out << key.name;
}

class KeysAnsweringAMessageBox : public ViewerScenario,
                                 public testing::WithParamInterface<AnswerKey> {};

// The Quick Save folder's parent is a file, so Quick Save fails with its
// message box, shown on the thread that runs the keyboard hook.
TEST_P(KeysAnsweringAMessageBox, CloseIt) {
    ScratchDirectory scratch;
    const std::filesystem::path blocker = scratch.Path() / L"not-a-folder";
    std::ofstream(blocker) << "a file where a folder would be";
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", (blocker / L"QuickCap").wstring()));
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true, kStartTimeout));
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_QUICK)));
    const HWND box = WaitForMessageBox(viewer_.ProcessId(), kSaveFailedCaption);
    ASSERT_NE(box, nullptr) << DescribeWindows(viewer_.ProcessId());
    ASSERT_TRUE(PressKeys(box, {GetParam().key}));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(box); })) << "the box is still up";
    if (::IsWindow(box)) {
        ASSERT_TRUE(AnswerMessageBox(box, IDOK));
    }
    EndThroughExit();
}

INSTANTIATE_TEST_SUITE_P(EnterEscAndSpace, KeysAnsweringAMessageBox,
                         testing::Values(AnswerKey{"Enter", VK_RETURN}, AnswerKey{"Esc", VK_ESCAPE},
                                         AnswerKey{"Space", VK_SPACE}),
                         [](const testing::TestParamInfo<AnswerKey>& info) {
                             return std::string(info.param.name);
                         });

// The folder browser of the Options dialog runs on the user-interface
// thread: F2 there must not save, and Esc must close it.
TEST_F(Keys, F2InTheFolderBrowserSavesNothingAndEscClosesIt) {
    ScratchDirectory folder;
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", folder.Path().wstring()));
    StartViewer({.virtualCamera = L"usb2"});
    WaitForMainWindow();
    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true, kStartTimeout));
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_OPTIONS)));
    const HWND options = WaitForWindowOf(viewer_.ProcessId(), {.controlId = IDC_OPT_SKIN_KOREAN});
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(Click(Control(options, IDC_OPT_CHANGE)));
    const HWND browser = WaitForDialog(viewer_.ProcessId(), kFolderBrowserTitle);
    ASSERT_NE(browser, nullptr) << DescribeWindows(viewer_.ProcessId());
    Screenshot(L"folder-browser");

    ASSERT_TRUE(PressKeys(browser, {VK_F2}));
    EXPECT_FALSE(WaitFor([&] { return !FilesIn(folder.Path()).empty(); }, Duration{2000}))
        << "F2 saved a picture from inside the folder browser";

    ASSERT_TRUE(PressKeys(browser, {VK_ESCAPE}));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(browser); })) << "Esc did not close it";
    if (::IsWindow(browser)) {
        ASSERT_TRUE(AnswerDialog(browser, IDCANCEL));
    }
    // The viewer's own windows still have their shortcut.
    ASSERT_TRUE(PressKeys(main_, {VK_F2}));
    EXPECT_TRUE(WaitFor([&] { return !FilesIn(folder.Path(), L".jpg").empty(); }))
        << "F2 on the main window saved nothing";
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
