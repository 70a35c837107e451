// Starting, finding, answering and ending a program from outside.
#include <gtest/gtest.h>

#include "tests/tools/harness/subject_fixture.h"

namespace zvp::harness {
namespace {

TEST(WindowsPathFromBuildPath, MapsUnixPathsToDriveZAndKeepsWindowsPaths) {
    struct Case {
        const char* buildPath;
        std::wstring expected;
    };
    // A leading slash marks a build path on Unix, which maps to drive Z with backslashes; Windows
    // paths keep their drive and only get their slashes turned, and empty stays empty.
    const Case cases[] = {
        {"/work/main/build/app/ZvpViewPanel.exe", L"Z:\\work\\main\\build\\app\\ZvpViewPanel.exe"},
        {"C:\\Program Files\\x.exe", L"C:\\Program Files\\x.exe"},
        {"C:/mixed/x.exe", L"C:\\mixed\\x.exe"},
        {"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsPathFromBuildPath(c.buildPath), c.expected) << c.buildPath;
    }
}

// The entries of an environment block, in order.
std::vector<std::wstring> Entries(const std::wstring& block) {
    // Entries are NUL-terminated and the block ends with one more NUL, so the loop stops at the
    // empty entry; for example "A=1\0B=2\0\0" yields A=1 and B=2.
    std::vector<std::wstring> entries;
    for (size_t at = 0; at < block.size() && block[at] != L'\0';) {
        const size_t end = block.find(L'\0', at);
        entries.push_back(block.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

size_t CountNamed(const std::vector<std::wstring>& entries, const std::wstring& upperName) {
    size_t count = 0;
    for (const std::wstring& entry : entries) {
        // The name is the text before the first '=', upper-cased, so entries whose names differ
        // only in case are counted as the same name.
        std::wstring name = entry.substr(0, entry.find(L'='));
        for (wchar_t& c : name)
            c = static_cast<wchar_t>(std::towupper(c));
        if (name == upperName)
            ++count;
    }
    return count;
}

TEST(BuildEnvironmentBlock, ReplacesOrRemovesTheCameraAndAddsVariablesOnce) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZVP_VIRTUAL_CAMERA", L"usb1"));
    // The mixed-case name is inherited by the block, and the upper-case override must replace it
    // so only one entry of that name is left.
    ASSERT_TRUE(SetEnvironmentVariableW(L"Zvp_Harness_Extra", L"old"));

    const std::wstring withCamera = BuildEnvironmentBlock(
        {.virtualCamera = L"usb2,ready=500", .environment = {{L"ZVP_HARNESS_EXTRA", L"new"}}});
    ASSERT_GE(withCamera.size(), 2u);
    // The block ends with two NULs: the last entry's terminator and the block's own.
    EXPECT_EQ(withCamera.substr(withCamera.size() - 2), std::wstring(2, L'\0'));
    const auto entries = Entries(withCamera);
    EXPECT_EQ(CountNamed(entries, L"ZVP_VIRTUAL_CAMERA"), 1u);
    EXPECT_NE(std::find(entries.begin(), entries.end(), L"ZVP_VIRTUAL_CAMERA=usb2,ready=500"),
              entries.end());
    EXPECT_EQ(CountNamed(entries, L"ZVP_HARNESS_EXTRA"), 1u);
    EXPECT_NE(std::find(entries.begin(), entries.end(), L"ZVP_HARNESS_EXTRA=new"), entries.end());
    EXPECT_GT(CountNamed(entries, L"PATH"), 0u);  // the rest is inherited
    // The program checks its windows' threads.
    EXPECT_EQ(CountNamed(entries, L"ZVP_CHECK_WINDOW_THREADS"), 1u);
    EXPECT_NE(std::find(entries.begin(), entries.end(), L"ZVP_CHECK_WINDOW_THREADS=1"),
              entries.end());

    // With no camera chosen, the inherited ZVP_VIRTUAL_CAMERA set above is removed rather than
    // passed on.
    const auto withoutCamera = Entries(BuildEnvironmentBlock({.virtualCamera = std::nullopt}));
    EXPECT_EQ(CountNamed(withoutCamera, L"ZVP_VIRTUAL_CAMERA"), 0u);

    // A null value deletes the variables from this process, so later tests do not inherit them.
    SetEnvironmentVariableW(L"ZVP_VIRTUAL_CAMERA", nullptr);
    SetEnvironmentVariableW(L"Zvp_Harness_Extra", nullptr);
}

using ProgramUnderTestTest = SubjectTest;

TEST_F(ProgramUnderTestTest, PassesTheChosenCameraToTheProgram) {
    StartSubject({.virtualCamera = L"usb1,ready=500"});
    // The subject puts the camera string it received into its title, which is how the test sees
    // what was passed.
    EXPECT_EQ(WindowText(window_), SubjectTitle(L"usb1,ready=500"));
    EXPECT_EQ(ClassName(window_), L"ZvpHarnessSubjectWindow");
    EXPECT_TRUE(subject_.IsRunning());
    EXPECT_EQ(subject_.ExitCode(), std::nullopt);
}

TEST_F(ProgramUnderTestTest, StartsWithoutTheCameraVariableWhenNoneIsChosen) {
    StartSubject({.virtualCamera = std::nullopt});
    EXPECT_EQ(WindowText(window_), SubjectTitle(L"no camera"));
}

TEST_F(ProgramUnderTestTest, FindsWindowsByControlTheyHoldAndNotWhenHidden) {
    StartSubject();
    const DWORD pid = subject_.ProcessId();
    EXPECT_EQ(FindWindowOf(pid, {.controlId = kSubjectHold}), window_);
    EXPECT_EQ(FindWindowOf(pid, {.controlId = 4321}), nullptr);
    // No window of the dialog class #32770 belongs to the subject while no dialog is open.
    EXPECT_EQ(FindWindowOf(pid, {.className = L"#32770"}), nullptr);
    EXPECT_EQ(WaitForWindowOf(pid, {.title = L"Never There"}, Duration{200}), nullptr);

    // ShowWindowAsync does not wait for the subject's thread to handle the change, so the test
    // waits for the window to be hidden separately.
    ASSERT_TRUE(ShowWindowAsync(window_, SW_HIDE));
    EXPECT_TRUE(WaitForShown(window_, false));
    EXPECT_TRUE(WaitForNoWindowOf(pid, {.controlId = kSubjectHold}));
    // Hidden windows are skipped unless visibleOnly is false.
    EXPECT_EQ(FindWindowOf(pid, {.controlId = kSubjectHold, .visibleOnly = false}), window_);
}

TEST_F(ProgramUnderTestTest, ReportsTheExitCodeOfAProgramThatEndsItself) {
    StartSubject();
    ASSERT_TRUE(Click(Child(kSubjectExit)));
    ASSERT_TRUE(subject_.WaitForExit());
    EXPECT_FALSE(subject_.IsRunning());
    EXPECT_EQ(subject_.ExitCode(), kSubjectExitCode);
}

TEST_F(ProgramUnderTestTest, TerminatesAProgramOnRequestAndWhenItGoesOutOfScope) {
    StartSubject();
    // After Terminate, the exit code reads 0xDEAD, the value checked next.
    ASSERT_TRUE(subject_.Terminate());
    EXPECT_EQ(subject_.ExitCode(), 0xDEADu);

    UniqueHandle survivor;
    {
        ProgramUnderTest scoped;
        ASSERT_TRUE(scoped.Start(SubjectPath()));
        // The handle is opened with only SYNCHRONIZE, which is enough to wait on the process after
        // the ProgramUnderTest that started it is gone.
        survivor = UniqueHandle(OpenProcess(SYNCHRONIZE, FALSE, scoped.ProcessId()));
        ASSERT_TRUE(survivor);
    }
    // A zero-timeout wait that is already signalled shows the destructor ended the process before
    // the scope was left.
    EXPECT_EQ(WaitForSingleObject(survivor.Get(), 0), WAIT_OBJECT_0);
}

TEST_F(ProgramUnderTestTest, RefusesASecondStartAndAMissingProgram) {
    StartSubject();
    // A ProgramUnderTest that is already running refuses a second Start.
    EXPECT_FALSE(subject_.Start(SubjectPath()));
    ProgramUnderTest missing;
    EXPECT_FALSE(missing.Start(L"Z:\\no\\such\\program.exe"));
    EXPECT_FALSE(missing.IsRunning());
    EXPECT_FALSE(missing.WaitForExit(Duration{10}));
}

TEST_F(ProgramUnderTestTest, ReadsAndAnswersTheMessageBoxOfASecondCopy) {
    StartSubject();
    ProgramUnderTest second;
    // The second copy finds the first running, shows its error box and exits, leaving the first
    // untouched.
    ASSERT_TRUE(second.Start(SubjectPath()));
    HWND box = WaitForMessageBox(second.ProcessId(), L"Error (TST00001)");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(FindAnyMessageBox(second.ProcessId()), box);
    EXPECT_EQ(FindAnyMessageBox(subject_.ProcessId()), nullptr);
    EXPECT_EQ(MessageBoxText(box), L"이미 실행중입니다.\n잠시후에 다시 시도해 보세요.  ");
    EXPECT_EQ(MessageBoxIconOf(box), MessageBoxIcon::Stop);
    // The box has only an OK button, so asking for IDYES fails within the 200 ms given.
    EXPECT_FALSE(AnswerMessageBox(box, IDYES, Duration{200}));  // it has only OK

    // With no button named, the box is answered with its own button, which lets the second copy
    // exit.
    ASSERT_TRUE(AnswerMessageBox(box));
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.ExitCode(), kSubjectSecondCopyExitCode);
    EXPECT_TRUE(subject_.IsRunning());
    EXPECT_TRUE(IsShown(window_));
}

// zvp_snap, the run command's screenshot tool, as the scripted session calls it.
TEST(ZvpSnap, WritesTheScreenAsABmpAndRefusesAMissingPath) {
    ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path shot = scratch.Path() / L"screen shot.bmp";
    struct Case {
        std::wstring arguments;
        DWORD exitCode;
    };
    // The path is quoted because it holds a space; a good path exits 0, no argument exits 2, and a
    // path in a directory that does not exist exits 1.
    for (const Case& c : {Case{L"\"" + shot.wstring() + L"\"", 0}, Case{L"", 2},
                          Case{L"\"" + (scratch.Path() / L"no\\such.bmp").wstring() + L"\"", 1}}) {
        ProgramUnderTest snap;
        ASSERT_TRUE(
            snap.Start(WindowsPathFromBuildPath(ZVP_SNAP_PATH), {.arguments = c.arguments}));
        ASSERT_TRUE(snap.WaitForExit()) << c.arguments;
        EXPECT_EQ(snap.ExitCode(), c.exitCode) << c.arguments;
    }
    // Only the first case wrote a file, which must cover the whole virtual screen.
    const std::optional<Picture> picture = ReadBmpFile(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(picture->height, GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

}  // namespace
}  // namespace zvp::harness
