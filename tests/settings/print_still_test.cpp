// The whole print with the system's dialogs on a printer of the test's own.
// These tests install that printer as the default and show the dialogs, so
// they run alone.
#include "imaging/page_printer.h"

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/harness/common_dialogs.h"
#include "tests/harness/screenshot.h"
#include "tests/settings/file_printer.h"
#include "ui/message_box.h"

namespace zvp {
namespace {

// The whole print: both dialogs shown and answered, the job written by a
// printer of the test's own.
class PrintStillTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!file_.ready()) {
            GTEST_SKIP() << "no test printer: " << file_.error();
        }
        info_.bmiHeader = {
            sizeof(BITMAPINFOHEADER), 64, 48, 1, 24, BI_RGB, 64 * 48 * 3, 0, 0, 0, 0};
        bits_.assign(64 * 48 * 3, 0x80);
    }

    // Answers the page setup dialog (after choosing `position`, 0 for none)
    // and then the print dialog with `copies`; 0 cancels that dialog instead.
    int Print(int position, bool acceptSetup, int copies, bool landscape = false) {
        auto answer = std::async(std::launch::async, [=] {
            const DWORD self = ::GetCurrentProcessId();
            const HWND setup = harness::WaitForDialog(self, L"ZVP Print Page Setup");
            if (setup == nullptr) {
                return std::string("no page setup dialog");
            }
            harness::Pause(harness::Duration(500));  // the first sample paint
            if (position != 0) {
                const int id = IDC_PS_POSITION1 + position - 1;
                ::SendMessageW(setup, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(setup, id)));
            }
            if (landscape) {
                ::CheckRadioButton(setup, rad1, rad2, rad2);
                ::SendMessageW(setup, WM_COMMAND, MAKEWPARAM(rad2, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(setup, rad2)));
            }
            harness::Pause(harness::Duration(1000));
            if (const char* folder = std::getenv("ZVP_SCREENSHOTS")) {
                harness::SaveWindowScreenshot(
                    setup, std::filesystem::path(folder) /
                               (landscape ? "page_setup_landscape.bmp" : "page_setup_dialog.bmp"));
            }
            if (!harness::AnswerDialog(setup, acceptSetup ? IDOK : IDCANCEL)) {
                return std::string("page setup did not close");
            }
            if (!acceptSetup) {
                return std::string();
            }
            const HWND print = harness::WaitForDialog(self, harness::kPrintDialogTitle);
            if (print == nullptr) {
                return std::string("no print dialog");
            }
            if (copies > 0 && !harness::SetControlText(print, edt3, std::to_wstring(copies))) {
                return std::string("no copies box");
            }
            if (!harness::AnswerDialog(print, copies > 0 ? IDOK : IDCANCEL)) {
                return std::string("print dialog did not close");
            }
            return std::string();
        });
        const int result = printer_.PrintStill(nullptr, info_, bits_.data(), IDD_PAGE_SETUP);
        EXPECT_EQ(answer.get(), "");
        return result;
    }

    // How often `needle` occurs in the job.
    size_t Count(const std::string& needle) const {
        const std::string job = file_.Output();
        size_t count = 0;
        for (size_t at = job.find(needle); at != std::string::npos; at = job.find(needle, at + 1)) {
            ++count;
        }
        return count;
    }

    FilePrinter file_;
    PagePrinter printer_;
    BITMAPINFO info_{};
    std::vector<BYTE> bits_;
    ui::ScopedMessageCapture messages_;
};

TEST_F(PrintStillTest, TwoCopiesPrintTwoPagesInOneDocument) {
    EXPECT_EQ(Print(9, true, 2), 1);
    EXPECT_EQ(printer_.printPosition(), 9);
    EXPECT_EQ(Count("%%Title: ZVP Printing Images"), 1u);
    EXPECT_EQ(Count("%%Page: 1"), 1u);
    EXPECT_EQ(Count("%%Page: 2"), 1u);
    EXPECT_EQ(Count("%%Page: 3"), 0u);
    EXPECT_GT(printer_.printWidthMm(), 150);  // fit to page on A4, as previewed
    EXPECT_LE(printer_.printWidthMm(), 200);
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PrintStillTest, LandscapePaperPrintsALandscapePage) {
    EXPECT_EQ(Print(5, true, 1, true), 1);
    EXPECT_EQ(Count("%%Orientation: Landscape"), 1u);
    EXPECT_EQ(Count("%%Page: 1"), 1u);
    // Fit to page with the aspect on A4 lying down: 200 mm high less the
    // sample's rounding, 4 : 3 wide.
    EXPECT_GT(printer_.printHeightMm(), 180);
    EXPECT_LE(printer_.printHeightMm(), 200);
    EXPECT_GT(printer_.printWidthMm(), printer_.printHeightMm());
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PrintStillTest, CancellingEitherDialogPrintsNothing) {
    EXPECT_EQ(Print(0, false, 0), 0);
    EXPECT_EQ(file_.Output(), "");
    EXPECT_EQ(Print(0, true, 0), 0);
    EXPECT_EQ(file_.Output(), "");
    EXPECT_TRUE(messages_.Messages().empty());
}

}  // namespace
}  // namespace zvp
