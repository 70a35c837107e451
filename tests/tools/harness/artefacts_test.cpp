// What a scenario checks afterwards: screenshots, registry values and files.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/tools/harness/subject_fixture.h"

namespace zvp::harness {
namespace {

using ArtefactsTest = SubjectTest;

// The colour in the middle of a window as the screen shows it.
std::optional<Rgb> CentreColour(HWND window) {
    // The midpoint uses integer division, so a window spanning x 100 to 201 is sampled at x 150.
    const RECT rect = ScreenRect(window);
    return ScreenColourAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// A point of the subject's own background, clear of its controls.
POINT BackgroundPoint(HWND window) {
    // The picture check in the first test uses the same 20-pixel offset from the bottom-right
    // corner, so the screenshot and the live screen are compared at the same spot of the window.
    const RECT rect = ScreenRect(window);
    return {rect.right - 20, rect.bottom - 20};
}

// Starts the subject in SetUp and blocks until it has painted, so every test in this fixture
// compares screen colours against a drawn window rather than racing its first paint.
class PaintedSubjectTest : public SubjectTest {
protected:
    void SetUp() override {
        SubjectTest::SetUp();
        StartSubject();
        // Until the window and its button have painted, the screen shows the
        // bare desktop where they are.
        ASSERT_TRUE(WaitFor([&] {
            // Both conditions are needed because the window background and the owner-drawn button
            // paint separately, and either may still show the desktop when the other is done.
            return ScreenColourAt(BackgroundPoint(window_)) == kSubjectBackground &&
                   CentreColour(Child(kSubjectHold)) == kSubjectButtonUp;
        }));
    }
};

TEST_F(PaintedSubjectTest, WindowScreenshotShowsTheWindowAndItsPressedButton) {
    const RECT rect = ScreenRect(window_);
    const std::optional<Picture> picture = CaptureWindow(window_);
    ASSERT_TRUE(picture);
    // The capture must be exactly the window's screen rectangle, so picture coordinates are the
    // window's own offsets from its top-left corner.
    EXPECT_EQ(picture->width, rect.right - rect.left);
    EXPECT_EQ(picture->height, rect.bottom - rect.top);
    EXPECT_EQ(picture->At(picture->width - 20, picture->height - 20), kSubjectBackground);
    EXPECT_GT(picture->DistinctColours(), 3u);  // background, button, text, frame

    HWND hold = Child(kSubjectHold);
    {
        // The press lasts only for this block; leaving it ends the press through ButtonPress's
        // destructor, which is what the check after the block relies on.
        ButtonPress press(hold);
        ASSERT_TRUE(press.Pressed());
        // Repainting is asynchronous, so the colour is polled with WaitFor rather than read once.
        EXPECT_TRUE(WaitFor([&] { return CentreColour(hold) == kSubjectButtonDown; }));
    }
    EXPECT_TRUE(WaitFor([&] { return CentreColour(hold) == kSubjectButtonUp; }));
}

TEST_F(PaintedSubjectTest, ScreenWatchSeesAButtonRepaintAndAStillArea) {
    HWND hold = Child(kSubjectHold);
    RECT client{};
    ASSERT_TRUE(GetClientRect(hold, &client));
    // The button's client area starts at 0,0, so its screen rectangle is expected to share the
    // control's left edge and to be client.bottom tall.
    const RECT buttonArea = ScreenRectOfClientArea(hold, client);
    EXPECT_EQ(buttonArea.left, ScreenRect(hold).left);
    EXPECT_EQ(buttonArea.bottom - buttonArea.top, client.bottom);

    // A client rectangle of the window: the part of the background below the
    // status lines, which nothing repaints.
    const RECT still = ScreenRectOfClientArea(window_, {20, 200, 300, 300});
    const ScreenWatch stillWatch(still);
    const ScreenWatch buttonWatch(buttonArea);
    // Before any press the button area must stay the same for 100 ms, so a later change can only
    // come from the press.
    EXPECT_FALSE(buttonWatch.WaitForChange(Duration{100}));
    {
        ButtonPress press(hold);
        ASSERT_TRUE(press.Pressed());
        EXPECT_TRUE(buttonWatch.WaitForChange());
    }
    // The background area must show no change across the whole press and release.
    EXPECT_TRUE(stillWatch.StaysUnchanged(Duration{200}));
    // Released, the button looks as it did when the watch began.
    EXPECT_TRUE(WaitFor([&] { return CentreColour(hold) == kSubjectButtonUp; }));
    // The watch compares against what it saw when it began, so the released button, drawn up
    // again, counts as unchanged.
    EXPECT_TRUE(buttonWatch.StaysUnchanged(Duration{100}));
}

TEST_F(PaintedSubjectTest, DesktopScreenshotIsWrittenAsABmpOfTheScreen) {
    ScratchDirectory scratch;
    // An empty path means the scratch directory could not be made, so nothing below would have a
    // place to write.
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path shot = scratch.Path() / L"desktop.bmp";
    ASSERT_TRUE(SaveDesktopScreenshot(shot));
    const std::optional<Picture> read = ReadBmpFile(shot);
    ASSERT_TRUE(read);
    // The desktop shot covers the whole virtual screen, which spans every monitor, not only the
    // primary one.
    EXPECT_EQ(read->width, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(read->height, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    const POINT background = BackgroundPoint(window_);
    // The screen point is used directly as a picture index, and it lands on the same pixel when
    // the virtual screen begins at 0,0.
    EXPECT_EQ(read->At(background.x, background.y), kSubjectBackground);

    EXPECT_TRUE(SaveWindowScreenshot(window_, scratch.Path() / L"window.bmp"));
    // 54 bytes are the two BMP headers before any pixel data, as the bitmap file tests check, so a
    // larger file holds at least some pixels.
    EXPECT_GT(FileSize(scratch.Path() / L"window.bmp").value_or(0), 54u);
    EXPECT_FALSE(SaveWindowScreenshot(nullptr, scratch.Path() / L"none.bmp"));
    EXPECT_FALSE(CaptureScreenArea({-500, -500, -10, -10}));
}

TEST_F(ArtefactsTest, ReadsWhatTheProgramWroteToTheRegistryAndToFiles) {
    ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path output = scratch.Path() / L"trace.TXT";
    // The upper-case .TXT extension lets the ".txt" filter further down show that FilesIn matches
    // extensions regardless of case.
    StartSubject({.environment = {{L"ZVP_SUBJECT_OUTPUT", output.wstring()}}});
    // These checks establish that the key and the file appear only through the clicks below.
    EXPECT_FALSE(RegistryKeyExists(kSubjectRegistryKey));
    EXPECT_EQ(FileSize(output), std::nullopt);

    ASSERT_TRUE(Click(Child(kSubjectHold)));
    ASSERT_TRUE(Click(Child(kSubjectExit)));
    // Registry values and the file are read only after the subject has exited, so anything it
    // writes on its way out is already there.
    ASSERT_TRUE(subject_.WaitForExit());

    // The single click on the hold button shows up as a Clicks count of 1.
    EXPECT_EQ(ReadRegistryDword(kSubjectRegistryKey, L"Clicks"), 1u);
    EXPECT_EQ(ReadRegistryString(kSubjectRegistryKey, L"Farewell"), L"안녕히 가세요");
    // Clicks is stored as a DWORD, and reading it as a string gives nullopt rather than a
    // converted value.
    EXPECT_EQ(ReadRegistryString(kSubjectRegistryKey, L"Clicks"), std::nullopt);  // wrong type
    EXPECT_EQ(ReadRegistryDword(kSubjectRegistryKey, L"Missing"), std::nullopt);

    // The wait lasts until the file holds 7 bytes, the size checked on the next line, since the
    // file may still be growing when the process handle signals.
    ASSERT_TRUE(WaitForFile(output, 7));
    EXPECT_EQ(FileSize(output), 7u);
    EXPECT_EQ(FilesIn(scratch.Path(), L".txt"), std::vector<std::filesystem::path>{output});
    EXPECT_TRUE(FilesIn(scratch.Path(), L".jpg").empty());
    EXPECT_FALSE(WaitForFile(scratch.Path() / L"never.txt", 1, Duration{100}));
}

TEST_F(ArtefactsTest, FillsInAndAnswersTheProgramsSaveDialog) {
    ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    StartSubject();
    ASSERT_TRUE(Click(Child(kSubjectSave)));
    HWND dialog = WaitForDialog(subject_.ProcessId(), kSaveDialogTitle);
    // On failure, DescribeWindows prints the subject's windows so the missing dialog can be told
    // apart from one with another title.
    ASSERT_NE(dialog, nullptr) << DescribeWindows(subject_.ProcessId());
    // The space and non-ASCII letters in the name check that AnswerSaveDialog enters the path text
    // as it is.
    const std::filesystem::path target = scratch.Path() / L"사진 1.txt";
    ASSERT_TRUE(AnswerSaveDialog(dialog, target.wstring()));
    EXPECT_TRUE(WaitForFile(target, 5));
    // The subject's saved label echoes the full path it received from the dialog.
    EXPECT_TRUE(WaitForText(Child(kSubjectSaved), L"saved: " + target.wstring()));

    // Cancelling writes nothing and leaves the program running.
    ASSERT_TRUE(Click(Child(kSubjectSave)));
    dialog = WaitForDialog(subject_.ProcessId(), kSaveDialogTitle);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AnswerDialog(dialog, IDCANCEL));
    // Only the file from the first, answered dialog is there, so the cancelled dialog wrote
    // nothing.
    EXPECT_EQ(FilesIn(scratch.Path()).size(), 1u);
    EXPECT_TRUE(subject_.IsRunning());
}

TEST(Registry, WritesReadsAndDeletesUnderTheCurrentUser) {
    const std::wstring key = L"Software\\ZvpHarnessRegistryTest";
    // Deleting first makes the test start from an empty key, and because deleting an absent key
    // succeeds (as the last check shows), this also passes on a machine where the key never
    // existed.
    ASSERT_TRUE(DeleteRegistryKey(key));
    EXPECT_FALSE(RegistryKeyExists(key));
    ASSERT_TRUE(WriteRegistryDword(key, L"DelayTime", 3000));
    ASSERT_TRUE(WriteRegistryString(key, L"QuickCap", L"C:\\사진"));
    // Writing under key\Sub makes the nested key, which the delete of the parent further down must
    // also take away for RegistryKeyExists(key) to be false.
    ASSERT_TRUE(WriteRegistryString(key + L"\\Sub", L"Empty", L""));
    EXPECT_EQ(ReadRegistryDword(key, L"DelayTime"), 3000u);
    EXPECT_EQ(ReadRegistryString(key, L"QuickCap"), L"C:\\사진");
    EXPECT_EQ(ReadRegistryString(key + L"\\Sub", L"Empty"), L"");
    ASSERT_TRUE(DeleteRegistryKey(key));
    EXPECT_FALSE(RegistryKeyExists(key));
    EXPECT_TRUE(DeleteRegistryKey(key));  // already gone
}

TEST(ScratchDirectory, IsNewEmptyAndRemovedWithItsFiles) {
    std::filesystem::path kept;
    {
        ScratchDirectory first;
        ScratchDirectory second;
        ASSERT_FALSE(first.Path().empty());
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_TRUE(FilesIn(first.Path()).empty());
        // The temporary stream is closed at the end of the statement, so the byte is on disk
        // before the files are counted.
        std::ofstream(first.Path() / L"a.bmp") << "x";
        EXPECT_EQ(FilesIn(first.Path()).size(), 1u);
        kept = first.Path();
    }
    // Leaving the scope deletes the directory even though it still holds a file.
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace zvp::harness
