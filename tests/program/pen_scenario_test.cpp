// Drawing with the pen in the running viewer, as a user does: Ctrl+D takes
// up the pen, a drag with the real mouse draws on the picture, and the
// drawing is on screen, in a still saved with Save As and in the frames of a
// recording; Delete takes it away from the screen and from the next save.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/imaging/rendered_page.h"
#include "tests/program/jpeg_picture.h"
#include "tests/program/video_panel_scenario.h"
#include "tests/recording/decoded_frames.h"
#include "tools/harness/file_printer.h"
#include "tools/harness/mouse_drag.h"

namespace zvp::harness {
namespace {

// The pen's red as the program burns it in.
constexpr Rgb kPenRed{230, 0, 0};

// The drag, in pixels of the Half view's picture, and points on its way.
constexpr POINT kDragFrom{100, 150};
constexpr POINT kDragTo{500, 350};
constexpr POINT kOnTheWay[] = {{100, 150}, {200, 200}, {300, 250}, {400, 300}, {500, 350}};
// Well away from the drag.
constexpr POINT kAwayFromIt[] = {{500, 150}, {150, 300}};

POINT ScreenPointOf(RECT picture, POINT pixel) {
    return {picture.left + pixel.x, picture.top + pixel.y};
}

bool DrawAcross(RECT picture) {
    return DragWithMouse(
        StraightPath(ScreenPointOf(picture, kDragFrom), ScreenPointOf(picture, kDragTo)));
}

class PenScenario : public VideoPanelScenario {
protected:
    void StartLive() {
        StartViewer({.virtualCamera = L"usb2"});
        WaitForMainWindow();
        panel_ = WaitForWindowOf(viewer_.ProcessId(), {.title = L"Control Panel"}, kStartTimeout);
        ASSERT_NE(panel_, nullptr) << DescribeWindows(viewer_.ProcessId());
        ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true, kStartTimeout));
        ASSERT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange());
    }

    RECT PictureOnScreen() const { return ScreenRectOfClientArea(main_, kHalfPicture); }

    // Ctrl+D, then the drag; returns once the drawing is on screen.
    void DrawWithThePen() {
        ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'D'}));
        ASSERT_TRUE(DrawAcross(PictureOnScreen()));
        for (const POINT pixel : kOnTheWay) {
            EXPECT_TRUE(WaitFor([&] {
                return ScreenColourAt(ScreenPointOf(PictureOnScreen(), pixel)) == kPenRed;
            })) << "no drawing on screen at "
                << pixel.x << "," << pixel.y;
        }
    }

    // Save As of the still into `file`, read back.
    std::optional<Picture> SaveStillAs(const std::filesystem::path& file) {
        if (!WaitForEnabled(Control(panel_, IDC_CP_FILE_SAVE), true) ||
            !Click(Control(panel_, IDC_CP_FILE_SAVE))) {
            return std::nullopt;
        }
        const HWND dialog = WaitForDialog(viewer_.ProcessId(), kSaveDialogTitle);
        if (dialog == nullptr || !AnswerSaveDialog(dialog, file.wstring()) || !WaitForFile(file)) {
            return std::nullopt;
        }
        return ReadBmpFile(file);
    }

    // Prints the still on `printer` with the dialogs' own choices and
    // counts the pixels of the pen's red on the page as paper shows it; -1
    // when the job did not come, nothing when the page came without the
    // picture.
    std::optional<int> PenRedOnPrintedPage(const FilePrinter& printer) {
        std::filesystem::remove(printer.output());
        if (!WaitForEnabled(Control(panel_, IDC_CP_PRINT), true) ||
            !Click(Control(panel_, IDC_CP_PRINT))) {
            ADD_FAILURE() << "Print cannot be clicked";
            return -1;
        }
        const HWND setup = WaitForDialog(viewer_.ProcessId(), L"ZVP Print Page Setup");
        if (setup == nullptr || !AnswerDialog(setup, IDOK)) {
            ADD_FAILURE() << "no page setup: " << DescribeWindows(viewer_.ProcessId());
            return -1;
        }
        const HWND print = WaitForDialog(viewer_.ProcessId(), kPrintDialogTitle);
        // The job is whole once the worker has given the buttons back and
        // the spooled file has stopped growing.
        if (print == nullptr || !AnswerDialog(print, IDOK) ||
            !WaitForEnabled(Control(panel_, IDC_CP_PRINT), true) ||
            !WaitFor([&] { return printer.Output().find("%%EOF") != std::string::npos; }) ||
            !WaitForFile(printer.output())) {
            ADD_FAILURE() << "the job did not come: " << DescribeWindows(viewer_.ProcessId());
            return -1;
        }
        RenderedPage page;
        std::string error;
        if (!RenderPostScript(printer.output(), 100, page, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        // The document's own red patch, a duller red than the pen's, tells
        // that the picture is on the page.
        if (CountOnPage(page, 210, 230, 30, 50) < 1000) {
            return std::nullopt;
        }
        return CountOnPage(page, 225, 255, 0, 10);
    }

    // The pixels whose red lies in [redLow, redHigh] and green and blue in
    // [otherLow, otherHigh].
    static int CountOnPage(const RenderedPage& page, int redLow, int redHigh, int otherLow,
                           int otherHigh) {
        return static_cast<int>(
            std::count_if(page.pixels.begin(), page.pixels.end(), [&](const zvp::Rgb& pixel) {
                return pixel.red >= redLow && pixel.red <= redHigh && pixel.green >= otherLow &&
                       pixel.green <= otherHigh && pixel.blue >= otherLow &&
                       pixel.blue <= otherHigh;
            }));
    }

    ScratchDirectory scratch_{L"zvp-pen"};
};

TEST_F(PenScenario, ADragDrawsOnTheScreenAndInTheSavedStillAndDeleteClearsBoth) {
    ASSERT_NO_FATAL_FAILURE(StartLive());
    ASSERT_NO_FATAL_FAILURE(DrawWithThePen());
    EXPECT_TRUE(WaitUntilPainted(viewer_.ProcessId()));
    Screenshot(L"live");

    ASSERT_TRUE(Click(Control(panel_, IDC_CP_CAPTURE)));
    ASSERT_TRUE(WaitForEnabled(Control(panel_, IDC_CP_FILE_SAVE), true));
    const std::optional<Picture> drawn = SaveStillAs(scratch_.Path() / L"drawn.bmp");
    ASSERT_TRUE(drawn.has_value());
    ASSERT_EQ(drawn->width, 640);
    for (const POINT pixel : kOnTheWay) {
        EXPECT_EQ(drawn->At(pixel.x, pixel.y), kPenRed) << pixel.x << "," << pixel.y;
    }
    for (const POINT pixel : kAwayFromIt) {
        EXPECT_NE(drawn->At(pixel.x, pixel.y), kPenRed) << pixel.x << "," << pixel.y;
    }

    // Delete clears the drawing on the still at once, and in what is saved.
    ASSERT_TRUE(PressKeys(main_, {VK_DELETE}));
    const POINT middle = kOnTheWay[2];
    EXPECT_TRUE(WaitFor(
        [&] { return ScreenColourAt(ScreenPointOf(PictureOnScreen(), middle)) != kPenRed; }));
    Screenshot(L"cleared");
    const std::optional<Picture> cleared = SaveStillAs(scratch_.Path() / L"cleared.bmp");
    ASSERT_TRUE(cleared.has_value());
    for (const POINT pixel : kOnTheWay) {
        EXPECT_NE(cleared->At(pixel.x, pixel.y), kPenRed) << pixel.x << "," << pixel.y;
    }
    EndThroughExit();
}

TEST_F(PenScenario, APrintedStillCarriesTheDrawingUntilItIsCleared) {
    const FilePrinter printer(L"ZVP Test Pen Printer");
    ASSERT_TRUE(printer.ready()) << printer.error();
    ASSERT_NO_FATAL_FAILURE(StartLive());
    ASSERT_NO_FATAL_FAILURE(DrawWithThePen());
    ASSERT_TRUE(Click(Control(panel_, IDC_CP_CAPTURE)));

    // The line is some 450 of the picture's pixels long and 3 wide; on the
    // page at 100 dots per inch that is well over a thousand dots.
    // Now and then Wine's PostScript driver closes a page without the
    // picture the program drew on it (about one job in twenty here, with or
    // without a drawing): such a page says nothing about the drawing.
    const std::optional<int> drawn = PenRedOnPrintedPage(printer);
    if (!drawn) {
        GTEST_SKIP() << "the printer driver left the picture off the page";
    }
    EXPECT_GT(*drawn, 1000);
    ASSERT_TRUE(PressKeys(main_, {VK_DELETE}));
    EXPECT_TRUE(WaitFor(
        [&] { return ScreenColourAt(ScreenPointOf(PictureOnScreen(), kOnTheWay[2])) != kPenRed; }));
    const std::optional<int> cleared = PenRedOnPrintedPage(printer);
    if (!cleared) {
        GTEST_SKIP() << "the printer driver left the picture off the page";
    }
    EXPECT_EQ(*cleared, 0);
    EndThroughExit();
}

TEST_F(PenScenario, QuickSaveKeepsTheDrawingInItsJpeg) {
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", scratch_.Path().wstring()));
    ASSERT_NO_FATAL_FAILURE(StartLive());
    ASSERT_NO_FATAL_FAILURE(DrawWithThePen());
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_QUICK)));
    std::vector<std::filesystem::path> files;
    ASSERT_TRUE(WaitFor([&] { return !(files = FilesIn(scratch_.Path(), L".jpg")).empty(); }));
    ASSERT_TRUE(WaitForFile(files.front()));
    const std::optional<Picture> saved = DecodeJpegFile(files.front());
    ASSERT_TRUE(saved.has_value()) << "not a whole JPEG";
    ASSERT_EQ(saved->width, 640);
    // JPEG blurs colours a little: the line shows as red well above the
    // other two channels.
    const auto redness = [&](POINT pixel) {
        const Rgb colour = saved->At(pixel.x, pixel.y).value_or(Rgb{});
        return static_cast<int>(colour.red) - std::max<int>(colour.green, colour.blue);
    };
    for (const POINT pixel : kOnTheWay) {
        EXPECT_GT(redness(pixel), 100) << pixel.x << "," << pixel.y;
    }
    for (const POINT pixel : kAwayFromIt) {
        EXPECT_LT(redness(pixel), 60) << pixel.x << "," << pixel.y;
    }
    EndThroughExit();
}

// How red a decoded pixel is: the encoder blurs colours a little, so a pen
// line shows as red well above the other two channels.
int Redness(const std::vector<uint8_t>& bottomUpBgr, POINT pixel) {
    const size_t at = (static_cast<size_t>(511 - pixel.y) * 640 + pixel.x) * 3;
    return static_cast<int>(bottomUpBgr[at + 2]) -
           std::max<int>(bottomUpBgr[at], bottomUpBgr[at + 1]);
}

TEST_F(PenScenario, TheRecordedFramesCarryTheDrawing) {
    ASSERT_NO_FATAL_FAILURE(OpenVideoPanel());
    ASSERT_NO_FATAL_FAILURE(DrawWithThePen());

    const std::filesystem::path file = scratch_.Path() / L"drawn.avi";
    ASSERT_NO_FATAL_FAILURE(StartRecording(file));
    Pause(Duration{2500});
    ASSERT_TRUE(Click(Control(panel_, IDC_REC_RECORD)));
    const HWND saved =
        WaitForMessageBox(viewer_.ProcessId(), L"Capture Process", kRecordingTimeout);
    ASSERT_NE(saved, nullptr) << DescribeWindows(viewer_.ProcessId());
    ASSERT_TRUE(AnswerMessageBox(saved));
    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_CTRL), true));

    // The first and a later frame, decoded by FFmpeg as a player would.
    for (const size_t index : {size_t{0}, size_t{15}}) {
        const std::vector<uint8_t> frame = recording::testing::DecodeFrame(file, index);
        ASSERT_EQ(frame.size(), 640u * 512 * 3) << "frame " << index;
        for (const POINT pixel : kOnTheWay) {
            EXPECT_GT(Redness(frame, pixel), 100)
                << "frame " << index << " at " << pixel.x << "," << pixel.y;
        }
        for (const POINT pixel : kAwayFromIt) {
            EXPECT_LT(Redness(frame, pixel), 60)
                << "frame " << index << " at " << pixel.x << "," << pixel.y;
        }
    }
    // The file stays for the check with the system's own FFmpeg.
    const std::filesystem::path kept = WindowsPathFromBuildPath(ZVP_PEN_RECORDING_DIR);
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(file, kept / L"drawn.avi",
                               std::filesystem::copy_options::overwrite_existing);
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
