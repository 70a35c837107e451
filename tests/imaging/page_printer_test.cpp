#include "imaging/page_printer.h"

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "imaging/print_run.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "tests/support/dialog_driver.h"

namespace zvp {
namespace {

// Records what the print run does and fails the step it is told to.
class RecordingDevice : public PrintDevice {
public:
    explicit RecordingDevice(std::string failAt = "") : failAt_(std::move(failAt)) {}
    int PageWidth() const override { return 2100; }
    int PageHeight() const override { return 2970; }
    int OffsetX() const override { return offsetX; }
    int OffsetY() const override { return offsetY; }
    bool StartDocument(const std::wstring& name) override {
        documentName = name;
        return Step("StartDoc");
    }
    bool StartPage() override { return Step("StartPage"); }
    bool DrawPicture(int x, int y, int width, int height, const BITMAPINFO& info,
                     const BYTE* bits) override {
        drawn = {x, y, width, height};
        drawnWidth = info.bmiHeader.biWidth;
        firstByte = bits[0];
        return Step("Draw");
    }
    bool EndPage() override { return Step("EndPage"); }
    bool EndDocument() override { return Step("EndDoc"); }
    void AbortDocument() override { steps.push_back("AbortDoc"); }

    int offsetX = 0;  // the unprintable borders at left and top
    int offsetY = 0;
    std::vector<std::string> steps;
    std::wstring documentName;
    RECT drawn{};
    LONG drawnWidth = 0;
    BYTE firstByte = 0;

private:
    bool Step(const std::string& name) {
        steps.push_back(name);
        return name != failAt_;
    }
    std::string failAt_;
};

class PrintRunTest : public ::testing::Test {
protected:
    PrintRunTest() {
        info_.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 24, BI_RGB, 48, 0, 0, 0, 0};
        bits_.assign(48, 0x5A);
    }
    // A4 at 10 device pixels per millimetre with 10 mm margins.
    PrintJob Job(int copies, int position = 9) const {
        return {21000, 29700, {1000, 1000, 1000, 1000}, 100, 50, position, copies};
    }
    ui::ScopedMessageCapture messages_;
    BITMAPINFO info_{};
    std::vector<BYTE> bits_;
};

TEST_F(PrintRunTest, TwoCopiesPrintTwoPagesInOneDocument) {
    RecordingDevice device;
    EXPECT_TRUE(RunPrintJob(device, Job(2), info_, bits_.data()));
    const std::vector<std::string> expected = {"StartDoc",  "StartPage", "Draw",    "EndPage",
                                               "StartPage", "Draw",      "EndPage", "EndDoc"};
    EXPECT_EQ(device.steps, expected);
    EXPECT_EQ(device.documentName, L"ZVP Printing Images");
    // Position 9: the bottom right corner on the margin lines.
    EXPECT_EQ(device.drawn.left, 1000);
    EXPECT_EQ(device.drawn.top, 2370);
    EXPECT_EQ(device.drawn.right, 1000);
    EXPECT_EQ(device.drawn.bottom, 500);
    EXPECT_EQ(device.drawnWidth, 4);
    EXPECT_EQ(device.firstByte, 0x5A);
    EXPECT_TRUE(messages_.Messages().empty());
}

// The device's origin is the printable area's corner: a printer that cannot
// print the paper's first 4 and 6 mm gets the picture moved by just those,
// at its full size, so that it lands on the paper where the preview shows.
TEST_F(PrintRunTest, UnprintableBordersMoveTheOriginNotThePicture) {
    RecordingDevice device;
    device.offsetX = 40;
    device.offsetY = 60;
    EXPECT_TRUE(RunPrintJob(device, Job(1, 1), info_, bits_.data()));
    EXPECT_EQ(device.drawn.left, 100 - 40);
    EXPECT_EQ(device.drawn.top, 100 - 60);
    EXPECT_EQ(device.drawn.right, 1000);
    EXPECT_EQ(device.drawn.bottom, 500);
}

TEST_F(PrintRunTest, EveryFailureShowsItsCodeAndClosesTheDocument) {
    const struct {
        const char* failAt;
        const wchar_t* caption;
        const wchar_t* text;
        std::vector<std::string> steps;
    } cases[] = {
        {"StartDoc", L"Error (APT00001)", L"출력을 진행할 수 없습니다. ", {"StartDoc"}},
        {"StartPage",
         L"Error (APT00004)",
         L"출력을 시작할 수 없습니다. ",
         {"StartDoc", "StartPage", "AbortDoc"}},
        {"Draw",
         L"Error (APT00005)",
         L"이미지 출력에 실패하였습니다. ",
         {"StartDoc", "StartPage", "Draw", "AbortDoc"}},
        {"EndPage",
         L"Error (APT00006)",
         L"출력을 종료할 수 없습니다. ",
         {"StartDoc", "StartPage", "Draw", "EndPage", "EndDoc"}},
    };
    for (const auto& c : cases) {
        ui::ScopedMessageCapture messages;
        RecordingDevice device(c.failAt);
        EXPECT_FALSE(RunPrintJob(device, Job(2), info_, bits_.data())) << c.failAt;
        EXPECT_EQ(device.steps, c.steps) << c.failAt;
        const auto shown = messages.Messages();
        ASSERT_EQ(shown.size(), 1u) << c.failAt;
        EXPECT_EQ(shown[0].owner, nullptr);
        EXPECT_EQ(shown[0].caption, c.caption);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].icon, ui::MessageIcon::Stop);
    }
}

TEST_F(PrintRunTest, APictureThatCannotBeCopiedIsReported) {
    {
        ui::ScopedMessageCapture messages;
        RecordingDevice device;
        BITMAPINFO empty = info_;
        empty.bmiHeader.biWidth = 0;
        EXPECT_FALSE(RunPrintJob(device, Job(1), empty, bits_.data()));
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].caption, L"Error (APT00002)");
        EXPECT_EQ(messages.Messages()[0].text, L"비트맵 핸들 생성 실패 ");
        EXPECT_EQ(device.steps, (std::vector<std::string>{"StartDoc", "AbortDoc"}));
    }
    {
        ui::ScopedMessageCapture messages;
        RecordingDevice device;
        EXPECT_FALSE(RunPrintJob(device, Job(1), info_, nullptr));
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].caption, L"Error (APT00003)");
        EXPECT_EQ(messages.Messages()[0].text, L"비트맵 변환 실패 ");
    }
}

TEST_F(PrintRunTest, PaperBelowAMillimetreCannotProceed) {
    RecordingDevice device;
    PrintJob job = Job(1);
    job.paperWidth = 0;
    EXPECT_FALSE(RunPrintJob(device, job, info_, bits_.data()));
    EXPECT_TRUE(device.steps.empty());
    ASSERT_EQ(messages_.Messages().size(), 1u);
    EXPECT_EQ(messages_.Messages()[0].caption, L"Error (APT00001)");
}

// The page setup hooks on template 135, driven without a printer: a dialog of
// the test's own runs the template and hands every message to the hook, as
// the system's page setup does.
INT_PTR CALLBACK ForwardToHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return static_cast<INT_PTR>(PagePrinter::SetupHook(dialog, message, wParam, lParam));
}

class PageSetupHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        setup_.lStructSize = sizeof(setup_);
        setup_.ptPaperSize = {21000, 29700};
        setup_.lCustData = reinterpret_cast<LPARAM>(&printer_);
        dialog_ =
            ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PAGE_SETUP),
                                 nullptr, ForwardToHook, reinterpret_cast<LPARAM>(&setup_));
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override { ::DestroyWindow(dialog_); }

    std::wstring Text(int id) const {
        wchar_t text[64] = {};
        ::GetDlgItemTextW(dialog_, id, text, 64);
        return text;
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(dialog_, id)) != FALSE; }
    void Press(int id) { test_support::SendClick(dialog_, id); }
    // Types into a box the way the user does: it has the focus meanwhile.
    void Type(int id, const wchar_t* text) {
        HWND box = ::GetDlgItem(dialog_, id);
        ::SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, EN_SETFOCUS),
                       reinterpret_cast<LPARAM>(box));
        ::SetWindowTextW(box, text);  // the box tells its parent EN_CHANGE
        ::SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                       reinterpret_cast<LPARAM>(box));
    }

    // Runs one sample paint into a white DIB the size of the page sample and
    // returns the colour at (x, y).
    COLORREF PaintSampleAt(int x, int y) {
        RECT frame{};
        ::GetClientRect(::GetDlgItem(dialog_, rct1), &frame);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP canvas = ::CreateCompatibleBitmap(screen, frame.right, frame.bottom);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, canvas);
        ::PatBlt(dc, 0, 0, frame.right, frame.bottom, WHITENESS);
        EXPECT_EQ(PagePrinter::PaintHook(dialog_, WM_PSD_PAGESETUPDLG, 0,
                                         reinterpret_cast<LPARAM>(&setup_)),
                  0u);
        EXPECT_EQ(
            PagePrinter::PaintHook(::GetDlgItem(dialog_, rct1), WM_PSD_MARGINRECT,
                                   reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&frame)),
            0u);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteObject(canvas);
        ::DeleteDC(dc);
        return colour;
    }

    // The sample's client size as the preview takes it: upright when the
    // paper lies landscape.
    RECT PreviewFrame() const {
        RECT client{};
        ::GetClientRect(::GetDlgItem(dialog_, rct1), &client);
        if (setup_.ptPaperSize.x < setup_.ptPaperSize.y) {
            return client;
        }
        return {0, 0, std::min(client.right, client.bottom), std::max(client.right, client.bottom)};
    }

    PreviewGeometry Expected() const {
        const RECT frame = PreviewFrame();
        const bool fit = printer_.fitToPage();
        const PageSetupInput in{setup_.ptPaperSize.x,
                                setup_.ptPaperSize.y,
                                5,
                                5,
                                5,
                                5,
                                fit,
                                printer_.keepAspect(),
                                fit ? 0 : _wtoi(Text(IDC_PS_WIDTH).c_str()),
                                fit ? 0 : _wtoi(Text(IDC_PS_HEIGHT).c_str()),
                                printer_.printPosition(),
                                frame.right,
                                frame.bottom};
        PreviewGeometry g{};
        EXPECT_TRUE(ComputePreview(in, g));
        return g;
    }

    PagePrinter printer_;
    PAGESETUPDLGW setup_{};
    HWND dialog_ = nullptr;
};

TEST_F(PageSetupHookTest, OpensWithFiveMillimetreMarginsFitToPageAndKeepAspect) {
    for (int box : {edt4, edt5, edt6, edt7}) {
        EXPECT_EQ(Text(box), L"5") << box;
    }
    EXPECT_EQ(setup_.rtMargin.left, 5);
    EXPECT_EQ(setup_.rtMargin.bottom, 5);
    EXPECT_EQ(Text(IDC_PS_WIDTH), L"180");
    EXPECT_EQ(Text(IDC_PS_HEIGHT), L"135");
    EXPECT_EQ(::IsDlgButtonChecked(dialog_, IDC_PS_KEEP_ASPECT), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(dialog_, IDC_PS_FIT), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(Enabled(IDC_PS_WIDTH));
    EXPECT_FALSE(Enabled(IDC_PS_HEIGHT));
    EXPECT_TRUE(printer_.fitToPage());
    EXPECT_TRUE(printer_.keepAspect());
    EXPECT_EQ(printer_.printPosition(), 5);
}

TEST_F(PageSetupHookTest, SizeBoxesFollowTheFourToThreeLink) {
    Press(IDC_PS_SPECIFIED);
    EXPECT_TRUE(Enabled(IDC_PS_WIDTH));
    EXPECT_FALSE(printer_.fitToPage());
    Type(IDC_PS_WIDTH, L"200");
    EXPECT_EQ(Text(IDC_PS_HEIGHT), L"150");
    Type(IDC_PS_HEIGHT, L"100");
    EXPECT_EQ(Text(IDC_PS_WIDTH), L"133");

    // Unlinked once the box is cleared; a change made while the box does not
    // have the focus (the program's own) is not linked either.
    ::CheckDlgButton(dialog_, IDC_PS_KEEP_ASPECT, BST_UNCHECKED);
    Press(IDC_PS_KEEP_ASPECT);
    EXPECT_FALSE(printer_.keepAspect());
    Type(IDC_PS_WIDTH, L"90");
    EXPECT_EQ(Text(IDC_PS_HEIGHT), L"100");
    ::SetDlgItemTextW(dialog_, IDC_PS_HEIGHT, L"60");
    EXPECT_EQ(Text(IDC_PS_WIDTH), L"90");

    Press(IDC_PS_FIT);
    EXPECT_FALSE(Enabled(IDC_PS_WIDTH));
    EXPECT_TRUE(printer_.fitToPage());
}

TEST_F(PageSetupHookTest, PreviewDrawsThePictureWhereThePositionSaysAndSetsThePrintSize) {
    std::vector<BYTE> pixels(48);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = 0;        // blue
        pixels[i + 1] = 0;    // green
        pixels[i + 2] = 255;  // red
    }
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 24, BI_RGB, 48, 0, 0, 0, 0};
    printer_.SetPicture(info, pixels.data());

    for (int position : {5, 1, 9}) {
        Press(IDC_PS_POSITION1 + position - 1);
        ASSERT_EQ(printer_.printPosition(), position);
        const PreviewGeometry g = Expected();
        EXPECT_EQ(PaintSampleAt(g.drawX + g.drawWidth / 2, g.drawY + g.drawHeight / 2),
                  RGB(255, 0, 0))
            << position;
        EXPECT_EQ(PaintSampleAt(g.drawX + g.drawWidth / 2, g.drawY + g.drawHeight + 1),
                  RGB(255, 255, 255))
            << position;
        EXPECT_EQ(printer_.printWidthMm(), g.printWidthMm);
        EXPECT_EQ(printer_.printHeightMm(), g.printHeightMm);
    }
    EXPECT_EQ(PagePrinter::PaintHook(dialog_, WM_PSD_GREEKTEXTRECT, 0, 0), 1u);

    // A specified size reaches the print size through the preview.
    Press(IDC_PS_SPECIFIED);
    Type(IDC_PS_WIDTH, L"100");
    const PreviewGeometry g = Expected();
    PaintSampleAt(0, 0);
    EXPECT_EQ(printer_.printWidthMm(), g.printWidthMm);
    EXPECT_LE(printer_.printWidthMm(), 100);
    EXPECT_GT(printer_.printWidthMm(), 90);
}

// A dialog that reshapes its sample to landscape paper: the picture runs
// along the sample's long side and the print size follows the paper.
TEST_F(PageSetupHookTest, LandscapePreviewLiesAlongTheWideSample) {
    std::vector<BYTE> pixels(48);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i + 1] = 255;  // green
    }
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 24, BI_RGB, 48, 0, 0, 0, 0};
    printer_.SetPicture(info, pixels.data());
    ::MoveWindow(::GetDlgItem(dialog_, rct1), 10, 10, 297, 210, FALSE);
    setup_.ptPaperSize = {29700, 21000};
    Press(IDC_PS_FIT);
    ::CheckDlgButton(dialog_, IDC_PS_KEEP_ASPECT, BST_UNCHECKED);
    Press(IDC_PS_KEEP_ASPECT);

    // Fit to page without the aspect: the printable area of the wide sample,
    // 5 mm in from each edge at one pixel per millimetre.
    EXPECT_EQ(PaintSampleAt(280, 195), RGB(0, 255, 0));
    EXPECT_EQ(PaintSampleAt(294, 105), RGB(255, 255, 255));
    EXPECT_EQ(printer_.printWidthMm(), 287);
    EXPECT_EQ(printer_.printHeightMm(), 200);

    // With the aspect the height is filled and the width follows at 4 : 3.
    ::CheckDlgButton(dialog_, IDC_PS_KEEP_ASPECT, BST_CHECKED);
    Press(IDC_PS_KEEP_ASPECT);
    PaintSampleAt(0, 0);
    EXPECT_EQ(printer_.printHeightMm(), 200);
    EXPECT_EQ(printer_.printWidthMm(), 266);
}

// Every choice that changes the picture's size or place repaints the page
// sample at once, and with it the size the print will take.
TEST_F(PageSetupHookTest, EveryChoiceRepaintsTheSample) {
    ::ShowWindow(dialog_, SW_SHOWNA);
    const HWND sample = ::GetDlgItem(dialog_, rct1);
    const auto repaintsSample = [&](const std::function<void()>& choose) {
        ::UpdateWindow(dialog_);
        ::ValidateRect(sample, nullptr);
        choose();
        return ::GetUpdateRect(sample, nullptr, FALSE) != FALSE;
    };
    const struct {
        const char* what;
        std::function<void()> choose;
    } cases[] = {
        {"position", [&] { Press(IDC_PS_POSITION3); }},
        {"specified size", [&] { Press(IDC_PS_SPECIFIED); }},
        {"width box", [&] { Type(IDC_PS_WIDTH, L"120"); }},
        {"aspect off",
         [&] {
             ::CheckDlgButton(dialog_, IDC_PS_KEEP_ASPECT, BST_UNCHECKED);
             Press(IDC_PS_KEEP_ASPECT);
         }},
        {"aspect on",
         [&] {
             ::CheckDlgButton(dialog_, IDC_PS_KEEP_ASPECT, BST_CHECKED);
             Press(IDC_PS_KEEP_ASPECT);
         }},
        {"fit to page", [&] { Press(IDC_PS_FIT); }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(repaintsSample(c.choose)) << c.what;
    }
}

TEST_F(PageSetupHookTest, TypedMarginsCountOnlyWhileTheirBoxHasTheFocus) {
    Type(edt4, L"20");
    const PreviewGeometry wide = Expected();  // computed with 5 mm all round
    PaintSampleAt(0, 0);
    // The preview used 20 mm on the left: the printable width shrank.
    const RECT frame = PreviewFrame();
    PageSetupInput in{21000, 29700, 20, 5, 5, 5, true, true, 0, 0, 5, frame.right, frame.bottom};
    PreviewGeometry narrow{};
    ASSERT_TRUE(ComputePreview(in, narrow));
    EXPECT_EQ(printer_.printWidthMm(), narrow.printWidthMm);
    EXPECT_LT(narrow.printWidthMm, wide.printWidthMm);
    ::SetDlgItemTextW(dialog_, edt5, L"40");  // not focused: ignored
    PaintSampleAt(0, 0);
    EXPECT_EQ(printer_.printHeightMm(), narrow.printHeightMm);
}

}  // namespace
}  // namespace zvp
