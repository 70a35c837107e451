// Stills in the running viewer with the virtual camera: Quick Save by the
// "Quick" button into a folder that takes the file, and into one that cannot
// be written, where the failure is reported and the picture is kept for a
// Save As; the page setup's choices from one print to the next.
#include <windows.h>

#include <dlgs.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "tools/harness/bitmap_file.h"
#include "tests/program/jpeg_picture.h"
#include "tests/program/viewer_scenario.h"
#include "tools/harness/file_printer.h"

namespace zvp::harness {
namespace {

const std::wstring kSaveFailedCaption = L"Error (AIG00004)";
const std::wstring kSaveFailedText = L"이미지 저장에 실패하였습니다. ";

using StillsScenario = LiveScenario;

TEST_F(StillsScenario, QuickButtonWritesTheHalfViewPictureAsAJpegAndLiveGoesOn) {
    ScratchDirectory folder;
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", folder.Path().wstring()));
    StartLive();
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_QUICK)));
    std::vector<std::filesystem::path> files;
    ASSERT_TRUE(WaitFor([&] { return !(files = FilesIn(folder.Path(), L".jpg")).empty(); }));
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(WaitForFile(files.front()));
    const std::optional<Picture> saved = DecodeJpegFile(files.front());
    ASSERT_TRUE(saved.has_value()) << "not a whole JPEG";
    EXPECT_EQ(saved->width, 640);
    EXPECT_EQ(saved->height, 512);
    EXPECT_GT(saved->DistinctColours(), 16u) << "the camera's picture, not a blank";
    // Live resumes: the picture moves again and no failure was shown.
    EXPECT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true));
    EXPECT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange());
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    EndThroughExit();
}

// The folder's parent is a file, so the folder can be neither made nor
// written into (a read-only folder would not do: the tests may run as root).
TEST_F(StillsScenario, AnUnwritableQuickSaveFolderIsReportedAndThePictureIsKept) {
    ScratchDirectory scratch;
    const std::filesystem::path blocker = scratch.Path() / L"not-a-folder";
    std::ofstream(blocker) << "a file where a folder would be";
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", (blocker / L"QuickCap").wstring()));
    StartLive();

    ASSERT_TRUE(Click(MainControl(IDC_MAIN_QUICK)));
    const HWND box = WaitForMessageBox(viewer_.ProcessId(), kSaveFailedCaption);
    ASSERT_NE(box, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_EQ(MessageBoxText(box), kSaveFailedText);
    Screenshot(L"save-failed");
    ASSERT_TRUE(AnswerMessageBox(box, IDOK));

    // The picture stays on screen as a still, with Save and Print given.
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_FILE_SAVE), true));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_PRINT), true));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_CAPTURE), true));
    // Once the box has gone and the still has been repainted over the last
    // live frame, the picture holds still.
    EXPECT_TRUE(
        WaitFor([&] { return ScreenWatch(PictureOnScreen()).StaysUnchanged(Duration{1500}); }));
    const std::optional<Picture> shown = CaptureScreenArea(PictureOnScreen());
    ASSERT_TRUE(shown.has_value());
    Screenshot(L"still-kept");

    // Save As writes the very picture that is shown.
    const std::filesystem::path file = scratch.Path() / L"kept.bmp";
    ASSERT_TRUE(Click(PanelControl(IDC_CP_FILE_SAVE)));
    const HWND dialog = WaitForDialog(viewer_.ProcessId(), kSaveDialogTitle);
    ASSERT_NE(dialog, nullptr) << DescribeWindows(viewer_.ProcessId());
    ASSERT_TRUE(AnswerSaveDialog(dialog, file.wstring()));
    ASSERT_TRUE(WaitForFile(file));
    const std::optional<Picture> saved = ReadBmpFile(file);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width, 640);
    EXPECT_EQ(saved->height, 512);
    EXPECT_GT(saved->DistinctColours(), 16u);
    EXPECT_TRUE(saved->bgr == shown->bgr) << "the file is not the picture on screen";
    EXPECT_FALSE(std::filesystem::exists(blocker / L"QuickCap"));

    // "Cap" takes the viewer back to live.
    ASSERT_TRUE(WaitForEnabled(PanelControl(IDC_CP_CAPTURE), true));
    ASSERT_TRUE(Click(PanelControl(IDC_CP_CAPTURE)));
    EXPECT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true));
    EXPECT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange());
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    EndThroughExit();
}

bool Checked(HWND button) {
    return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The printer chosen and the paper turned for one print are what the next
// print starts with, in the same run of the viewer.
class StillsPrintScenario : public StillsScenario {
protected:
    // Opens the page setup with "Print"; the dialog, or nullptr.
    HWND OpenPageSetup() {
        if (!WaitForEnabled(PanelControl(IDC_CP_PRINT), true) ||
            !Click(PanelControl(IDC_CP_PRINT))) {
            return nullptr;
        }
        return WaitForDialog(viewer_.ProcessId(), L"ZVP Print Page Setup");
    }
    // Answers the print dialog, choosing `printer` unless it is empty, and
    // waits for the whole job in `port`.
    bool PrintOn(const std::wstring& printer, const FilePrinter& port) {
        const HWND print = WaitForDialog(viewer_.ProcessId(), kPrintDialogTitle);
        if (print == nullptr) {
            return false;
        }
        if (!printer.empty()) {
            const HWND names = Control(print, cmb4);
            if (::SendMessageW(names, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(printer.c_str())) == CB_ERR) {
                return false;
            }
            ::SendMessageW(print, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(names));
        }
        return AnswerDialog(print, IDOK) &&
               WaitFor([&] { return port.Output().find("%%EOF") != std::string::npos; });
    }
};

TEST_F(StillsPrintScenario, ThePrinterAndPaperChosenForOnePrintStayForTheNext) {
    const FilePrinter chosen(L"ZVP Test Chosen Printer");
    const FilePrinter standard;  // made last: the default printer while they live
    ASSERT_TRUE(chosen.ready()) << chosen.error();
    ASSERT_TRUE(standard.ready()) << standard.error();
    StartLive();
    ASSERT_TRUE(Click(PanelControl(IDC_CP_CAPTURE)));

    // First print: on the printer chosen in the print dialog.
    HWND setup = OpenPageSetup();
    ASSERT_NE(setup, nullptr) << DescribeWindows(viewer_.ProcessId());
    ASSERT_TRUE(AnswerDialog(setup, IDOK));
    ASSERT_TRUE(PrintOn(chosen.name(), chosen));
    std::filesystem::remove(chosen.output());

    // Second: the same printer without choosing it again, the paper turned.
    setup = OpenPageSetup();
    ASSERT_NE(setup, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_FALSE(Checked(Control(setup, rad2)));
    ASSERT_TRUE(Click(Control(setup, rad2)));
    ASSERT_TRUE(WaitFor([&] { return Checked(Control(setup, rad2)); }));
    Screenshot(L"page-setup-landscape");
    ASSERT_TRUE(AnswerDialog(setup, IDOK));
    ASSERT_TRUE(PrintOn({}, chosen));
    EXPECT_NE(chosen.Output().find("%%Orientation: Landscape"), std::string::npos);
    EXPECT_TRUE(standard.Output().empty()) << "printed on the default printer";

    // Third: the page setup opens with the paper turned.
    setup = OpenPageSetup();
    ASSERT_NE(setup, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_TRUE(Checked(Control(setup, rad2)));
    ASSERT_TRUE(AnswerDialog(setup, IDCANCEL));
    ASSERT_TRUE(WaitForEnabled(PanelControl(IDC_CP_PRINT), true));
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
