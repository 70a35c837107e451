// The whole print with the system's dialogs on a printer of the test's own:
// a helper thread answers the page setup dialog with the choices of the case
// and then the print dialog, while the test's thread runs PrintStill. These
// tests install that printer as the default and show the dialogs, so they
// run alone.
#pragma once

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "imaging/page_printer.h"
#include "resources/resource_ids.h"
#include "tools/harness/common_dialogs.h"
#include "tools/harness/screenshot.h"
#include "tools/harness/file_printer.h"
#include "tests/support/dialog_driver.h"
#include "ui/message_box.h"

namespace zvp {

enum class Orientation { AsItIs, Portrait, Landscape };

// What the user does in the page setup and print dialogs.
struct PageChoice {
    int position = 0;  // 1 to 9; 0 leaves it as it is
    Orientation orientation = Orientation::AsItIs;
    int widthMm = 0;  // with heightMm: "Specified Size (mm)"; 0 keeps "Fit To Page"
    int heightMm = 0;
    bool keepAspect = true;
    bool acceptSetup = true;
    int copies = 1;        // 0 cancels the print dialog
    std::wstring printer;  // chosen in the print dialog; empty keeps its choice
};

struct PrintOutcome {
    int result = 0;                // what PrintStill returned
    bool openedLandscape = false;  // the page setup dialog opened with landscape paper
};

class PrintStillTest : public ::testing::Test {
protected:
    // Prints on a printer that can print the given part of the paper.
    explicit PrintStillTest(std::wstring printerName = L"ZVP Test File Printer",
                            PrintableArea area = kWholePaper)
        : file_(std::move(printerName), area) {}

    void SetUp() override {
        // Every machine the tests run on can have this printer (a Wine printer
        // on a file port), so its absence is a fault, not a reason to skip.
        ASSERT_TRUE(file_.ready()) << "no test printer: " << file_.error();
        UsePicture(64, 48, 0x80, 0x80, 0x80);
    }

    // A picture of one colour (bytes blue, green, red).
    void UsePicture(LONG width, LONG height, BYTE blue, BYTE green, BYTE red) {
        const LONG stride = (width * 3 + 3) / 4 * 4;
        info_.bmiHeader = {sizeof(BITMAPINFOHEADER),
                           width,
                           height,
                           1,
                           24,
                           BI_RGB,
                           static_cast<DWORD>(stride * height),
                           0,
                           0,
                           0,
                           0};
        bits_.assign(static_cast<size_t>(stride) * height, 0);
        for (LONG y = 0; y < height; ++y) {
            for (LONG x = 0; x < width; ++x) {
                Pixel(x, y, blue, green, red);
            }
        }
    }

    // Sets the pixel at (x, y) counted from the picture's top left.
    void Pixel(LONG x, LONG y, BYTE blue, BYTE green, BYTE red) {
        const LONG stride = (info_.bmiHeader.biWidth * 3 + 3) / 4 * 4;
        BYTE* at = bits_.data() + static_cast<size_t>(info_.bmiHeader.biHeight - 1 - y) * stride +
                   static_cast<size_t>(x) * 3;
        at[0] = blue;
        at[1] = green;
        at[2] = red;
    }

    PrintOutcome Print(const PageChoice& choice) {
        PrintOutcome outcome;
        auto answer = std::async(std::launch::async, [&] { return Answer(choice, outcome); });
        outcome.result = printer_.PrintStill(nullptr, info_, bits_.data(), IDD_PAGE_SETUP);
        EXPECT_EQ(answer.get(), "");
        return outcome;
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

private:
    static void Click(HWND dialog, int id) { test_support::SendClick(dialog, id); }

    // Answers both dialogs; returns what went wrong ("" when nothing did).
    std::string Answer(const PageChoice& choice, PrintOutcome& outcome) {
        const DWORD self = ::GetCurrentProcessId();
        const HWND setup = harness::WaitForDialog(self, L"ZVP Print Page Setup");
        if (setup == nullptr) {
            return "no page setup dialog";
        }
        harness::Pause(harness::Duration(500));  // the first sample paint
        outcome.openedLandscape = ::IsDlgButtonChecked(setup, rad2) == BST_CHECKED;
        if (choice.orientation != Orientation::AsItIs) {
            const int id = choice.orientation == Orientation::Landscape ? rad2 : rad1;
            ::CheckRadioButton(setup, rad1, rad2, id);
            Click(setup, id);
        }
        if (choice.widthMm != 0) {
            ::CheckDlgButton(setup, IDC_PS_KEEP_ASPECT,
                             choice.keepAspect ? BST_CHECKED : BST_UNCHECKED);
            Click(setup, IDC_PS_KEEP_ASPECT);
            ::SetDlgItemInt(setup, IDC_PS_WIDTH, static_cast<UINT>(choice.widthMm), FALSE);
            ::SetDlgItemInt(setup, IDC_PS_HEIGHT, static_cast<UINT>(choice.heightMm), FALSE);
            ::CheckRadioButton(setup, IDC_PS_FIT, IDC_PS_SPECIFIED, IDC_PS_SPECIFIED);
            Click(setup, IDC_PS_SPECIFIED);  // the preview takes the sizes now
        }
        if (choice.position != 0) {
            Click(setup, IDC_PS_POSITION1 + choice.position - 1);
        }
        harness::Pause(harness::Duration(1000));  // the sample painted afresh
        if (const char* folder = std::getenv("ZVP_SCREENSHOTS")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string("page_setup-") + test->name() + ".bmp";
            std::replace(name.begin(), name.end(), '/', '_');  // parameterised names
            harness::SaveWindowScreenshot(setup, std::filesystem::path(folder) / name);
        }
        if (!harness::AnswerDialog(setup, choice.acceptSetup ? IDOK : IDCANCEL)) {
            return "page setup did not close";
        }
        if (!choice.acceptSetup) {
            return "";
        }
        const HWND print = harness::WaitForDialog(self, harness::kPrintDialogTitle);
        if (print == nullptr) {
            return "no print dialog";
        }
        if (!choice.printer.empty()) {
            const HWND names = ::GetDlgItem(print, cmb4);
            if (::SendMessageW(names, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(choice.printer.c_str())) == CB_ERR) {
                return "no such printer in the print dialog";
            }
            ::SendMessageW(print, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(names));
        }
        if (choice.copies > 0 &&
            !harness::SetControlText(print, edt3, std::to_wstring(choice.copies))) {
            return "no copies box";
        }
        if (!harness::AnswerDialog(print, choice.copies > 0 ? IDOK : IDCANCEL)) {
            return "print dialog did not close";
        }
        return "";
    }
};

}  // namespace zvp
