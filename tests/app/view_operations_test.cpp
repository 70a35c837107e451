// The view change on a stand-in main window, Quick Save's conditions and
// order, and the full-resolution capture on the scripted camera.
#include <gtest/gtest.h>

#include <vector>

#include "app/live_pipeline.h"
#include "app/still_operations.h"
#include "app/view_change.h"
#include "app/viewer_app.h"
#include "resources/resource_ids.h"
#include "tests/app/live_fake_camera.h"

namespace {

// Every button the main window's layouts show, hide or enable; the view tests create one child for
// each.
constexpr int kMainControls[] = {
    IDC_MAIN_QUAR,  IDC_MAIN_HALF,    IDC_MAIN_FULL,  IDC_MAIN_SCREEN,     IDC_MAIN_CTRL,
    IDC_MAIN_AVI,   IDC_MAIN_EXIT,    IDC_MAIN_QUICK, IDC_MAIN_MINIMIZE,   IDC_MAIN_CLOSE,
    IDC_MAIN_ABOUT, IDC_MAIN_OPTIONS, IDC_MAIN_SKIN,  IDC_MAIN_BACKGROUND,
};

// A top-level window holding every control the layouts touch, and two panel
// windows, so the layouts can be read back from the windows themselves.
class ViewChangeTest : public testing::Test {
protected:
    void SetUp() override {
        app_.mainWindow = ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_DLGFRAME, 10, 10,
                                            730, 652, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(app_.mainWindow, nullptr);
        for (int id : kMainControls) {
            ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                              app_.mainWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              nullptr, nullptr);
        }
        // Only the two control-panel buttons the view change enables or disables exist; the mini
        // panel needs none.
        app_.controlPanelWindow = Panel({IDC_CP_MINI, IDC_CP_HALF});
        app_.miniPanelWindow = Panel({});
        app_.highSpeed = 1;
        app_.viewMode = kViewHalf;
    }
    void TearDown() override {
        for (HWND window : {app_.mainWindow, app_.controlPanelWindow, app_.miniPanelWindow}) {
            ::DestroyWindow(window);
        }
    }

    static HWND Panel(std::initializer_list<int> ids) {
        HWND panel = ::CreateWindowExW(0, L"STATIC", L"panel", WS_POPUP, 0, 0, 100, 100, nullptr,
                                       nullptr, nullptr, nullptr);
        for (int id : ids) {
            ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, panel,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        }
        return panel;
    }

    // Changes the view with a toggle that notes the view it ran in.
    bool Change(uint8_t view, bool stopSucceeds = true) {
        app_.requestedViewMode = view;
        // The toggle records the view each call finds it in; only the first call, the stop, can
        // fail, and any later call, the restart, succeeds.
        return ChangeView(app_, [this, stopSucceeds] {
            toggledIn_.push_back(app_.viewMode);
            return toggledIn_.size() != 1 || stopSucceeds;
        });
    }

    RECT WindowRect() const {
        RECT rect{};
        ::GetWindowRect(app_.mainWindow, &rect);
        return rect;
    }
    bool Visible(HWND dialog, int id) const {
        return (::GetWindowLongW(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    bool Enabled(HWND dialog, int id) const {
        return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
    }
    LONG Style() const { return ::GetWindowLongW(app_.mainWindow, GWL_STYLE); }

    ViewerApp app_;
    std::vector<uint8_t> toggledIn_;
};

TEST_F(ViewChangeTest, TheCurrentViewChangesNothing) {
    // Requesting the view already in effect returns false before the toggle is ever called.
    EXPECT_FALSE(Change(kViewHalf));
    EXPECT_TRUE(toggledIn_.empty());
}

TEST_F(ViewChangeTest, AFailedStopLeavesTheViewAsItWas) {
    // The failed stop ends the change after that one toggle, still in Half, with the Half layout's
    // buttons left as they were.
    EXPECT_FALSE(Change(kViewFull, false));
    EXPECT_EQ(toggledIn_, std::vector<uint8_t>{kViewHalf});
    EXPECT_EQ(app_.viewMode, kViewHalf);
    EXPECT_TRUE(Visible(app_.mainWindow, IDC_MAIN_EXIT));
}

TEST_F(ViewChangeTest, QuarterToHalfReturnsToTheCentredWindowAndRestartsInHalf) {
    app_.viewMode = kViewQuarter;
    ASSERT_TRUE(Change(kViewHalf));
    // Stopped in Quarter, started again in Half (640 × 512).
    EXPECT_EQ(toggledIn_, (std::vector<uint8_t>{kViewQuarter, kViewHalf}));
    const int sw = ::GetSystemMetrics(SM_CXSCREEN);
    const int sh = ::GetSystemMetrics(SM_CYSCREEN);
    const RECT rect = WindowRect();
    // On a 1280 × 1024 screen this is (1280 − 975) / 2 = 152 and (1024 − 758) / 2 = 133, the same
    // origin HalfLayoutOrigin gives.
    EXPECT_EQ(rect.left, (sw - 975) / 2);
    EXPECT_EQ(rect.top, (sh - 758) / 2);
    EXPECT_EQ(rect.right - rect.left, 730);
    EXPECT_EQ(rect.bottom - rect.top, 652);
    EXPECT_EQ(app_.areaWidth, 640u);
    EXPECT_EQ(app_.areaHeight, 512u);
    EXPECT_EQ(Style() & (WS_DLGFRAME | WS_THICKFRAME), 0);
    EXPECT_NE(Style() & WS_BORDER, 0);
    EXPECT_EQ(app_.controlPanelShown, 1u);
    EXPECT_EQ(app_.miniPanelShown, 0u);
    EXPECT_TRUE(::IsWindowVisible(app_.controlPanelWindow));
    EXPECT_FALSE(::IsWindowVisible(app_.miniPanelWindow));
    // Half disables the panel's Mini and Half buttons; Full turns them back on.
    EXPECT_FALSE(Enabled(app_.controlPanelWindow, IDC_CP_MINI));
    EXPECT_FALSE(Enabled(app_.controlPanelWindow, IDC_CP_HALF));
    // With the high-speed flag set AVI comes back in Half; AviStaysAloneAtFullSpeed covers the
    // flag cleared.
    EXPECT_TRUE(Enabled(app_.mainWindow, IDC_MAIN_AVI));
}

TEST_F(ViewChangeTest, FullShowsThePictureInACaptionedWindowWithoutTheButtons) {
    ASSERT_TRUE(Change(kViewFull));
    EXPECT_EQ(app_.viewMode, kViewFull);
    EXPECT_EQ(Style() & WS_CAPTION, WS_CAPTION);
    EXPECT_NE(Style() & WS_THICKFRAME, 0);
    EXPECT_NE(Style() & WS_MAXIMIZEBOX, 0);
    EXPECT_EQ(app_.areaWidth, 1280u);
    EXPECT_EQ(app_.areaHeight, 1024u);
    for (int id : kMainControls) {
        if (id != IDC_MAIN_BACKGROUND) {
            EXPECT_FALSE(Visible(app_.mainWindow, id)) << id;
        }
    }
    EXPECT_TRUE(Visible(app_.mainWindow, IDC_MAIN_BACKGROUND));
    EXPECT_FALSE(::IsWindowVisible(app_.controlPanelWindow));
    EXPECT_TRUE(::IsWindowVisible(app_.miniPanelWindow));
    EXPECT_TRUE(Enabled(app_.controlPanelWindow, IDC_CP_MINI));
    EXPECT_TRUE(Enabled(app_.controlPanelWindow, IDC_CP_HALF));
    EXPECT_FALSE(Enabled(app_.mainWindow, IDC_MAIN_AVI));
}

TEST_F(ViewChangeTest, ScreenCoversTheScreenWithTheMiniPanelUp) {
    ASSERT_TRUE(Change(kViewScreen));
    const int sw = ::GetSystemMetrics(SM_CXSCREEN);
    const int sh = ::GetSystemMetrics(SM_CYSCREEN);
    const RECT rect = WindowRect();
    // The Screen window starts at the screen corner and reaches 8 pixels past the right and bottom
    // edges, the 1032 × 776 box ScreenViewWindow gives for 1024 × 768.
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, sw + 8);
    EXPECT_EQ(rect.bottom, sh + 8);
    EXPECT_EQ(Style() & (WS_CAPTION | WS_THICKFRAME), 0);
    RECT back{};
    ::GetWindowRect(::GetDlgItem(app_.mainWindow, IDC_MAIN_BACKGROUND), &back);
    // The background child is larger still, width + 16 by height + 12, as ScreenViewBackground's
    // 1040 × 780 for 1024 × 768.
    EXPECT_EQ(back.right - back.left, sw + 16);
    EXPECT_EQ(back.bottom - back.top, sh + 12);
    EXPECT_EQ(app_.miniPanelShown, 1u);
    EXPECT_EQ(app_.controlPanelShown, 0u);
    EXPECT_TRUE(::IsWindowVisible(app_.miniPanelWindow));
    EXPECT_FALSE(::IsWindowVisible(app_.controlPanelWindow));
}

TEST_F(ViewChangeTest, AviStaysAloneAtFullSpeed) {
    // High-speed flag cleared and AVI already disabled; going back to Half must leave it disabled.
    app_.highSpeed = 0;
    ::EnableWindow(::GetDlgItem(app_.mainWindow, IDC_MAIN_AVI), FALSE);
    app_.viewMode = kViewFull;
    ASSERT_TRUE(Change(kViewHalf));
    EXPECT_FALSE(Enabled(app_.mainWindow, IDC_MAIN_AVI));
}

// --- Quick Save ---

class QuickSaveTest : public testing::Test {
protected:
    void SetUp() override { app_.highSpeed = 1; }

    // Each callback is recorded with whether quickSaveBusy was set while it ran; only the first
    // toggle, the stop, can fail, and the save always returns 1.
    void Run(bool stopSucceeds = true) {
        QuickSave(
            app_,
            [this, stopSucceeds] {
                steps_.push_back(app_.quickSaveBusy ? "toggle busy" : "toggle");
                return steps_.size() != 1 || stopSucceeds;
            },
            [this](ViewerApp& app) {
                steps_.push_back(app.quickSaveBusy ? "save busy" : "save");
                return 1;
            });
    }

    ViewerApp app_;
    std::vector<std::string> steps_;
};

TEST_F(QuickSaveTest, StopsSavesWhileBusyAndRestarts) {
    Run();
    // The busy flag covers the stop and the save but is cleared before the restarting toggle, and
    // stays cleared after the call.
    EXPECT_EQ(steps_, (std::vector<std::string>{"toggle busy", "save busy", "toggle"}));
    EXPECT_EQ(app_.quickSaveBusy, 0u);
}

TEST_F(QuickSaveTest, DoesNothingWhenItCannotRun) {
    // Each blocker is a pointer to a Flag member set alone on a fresh app with the high-speed flag
    // on, so each case shows that one flag by itself keeps both callbacks from running.
    const std::vector<std::pair<const char*, Flag ViewerApp::*>> blockers = {
        {"Save As running", &ViewerApp::saveBusy},
        {"printing", &ViewerApp::printBusy},
        {"still shown", &ViewerApp::stillShown},
        {"Quick Save running", &ViewerApp::quickSaveBusy},
    };
    for (const auto& [what, flag] : blockers) {
        ViewerApp app;
        app.highSpeed = 1;
        app.*flag = 1;
        int calls = 0;
        QuickSave(
            app, [&calls] { return ++calls, true; }, [&calls](ViewerApp&) { return ++calls; });
        EXPECT_EQ(calls, 0) << what;
    }
    app_.highSpeed = 0;
    Run();
    EXPECT_TRUE(steps_.empty()) << "USB 1.1";
}

TEST_F(QuickSaveTest, AFailedStopSavesNothing) {
    Run(false);
    // With the stop failed neither the save nor a restarting toggle runs.
    EXPECT_EQ(steps_, std::vector<std::string>{"toggle busy"});
}

// --- Full-resolution capture ---

class FullCaptureTest : public testing::Test {
protected:
    void SetUp() override {
        app_.highSpeed = 1;
        // Every case captures with fullInEffect set; readPauseMs 0 drops the fake's pause between
        // reads.
        app_.fullInEffect = 1;
        fake_.readPauseMs = 0;
    }
    void TearDown() override { ReleaseStill(app_); }

    ViewerApp app_;
    // Declared after app_, so app_ is already constructed when the fake takes a reference to it.
    FakeLiveServices fake_{app_};
};

TEST_F(FullCaptureTest, HalfViewKeepsTheFullStillAndDrawsItsReducedCopy) {
    app_.viewMode = kViewHalf;
    app_.dipMode = 0x80;
    EXPECT_TRUE(CaptureFullStill(app_, fake_));
    EXPECT_EQ(app_.streamError, 0u);
    EXPECT_EQ(fake_.resolutionCommands, 1u);
    // One resolution command, then two reads, one for each half of the full still.
    EXPECT_EQ(fake_.reads, 2u);
    ASSERT_NE(app_.stillBits, nullptr);
    EXPECT_EQ(app_.stillInfo.bmiHeader.biWidth, 1280);
    EXPECT_EQ(app_.stillInfo.bmiHeader.biHeight, 1024);
    ASSERT_NE(app_.previewBits, nullptr);
    EXPECT_EQ(app_.previewInfo.bmiHeader.biWidth, 640);
    // stillWidth and stillHeight hold the size shown, the reduced 640 × 512, while stillInfo keeps
    // 1280 × 1024 and previewInfo describes the copy that is drawn.
    EXPECT_EQ(app_.stillWidth, 640u);
    EXPECT_EQ(app_.stillHeight, 512u);
    const auto draws = fake_.Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].width, 640);
    EXPECT_EQ(draws[0].height, 512);
    EXPECT_FALSE(draws[0].overlay);
}

TEST_F(FullCaptureTest, FullViewDrawsTheStillItself) {
    app_.viewMode = kViewScreen;
    EXPECT_TRUE(CaptureFullStill(app_, fake_));
    // In the Screen view no reduced copy is made, and the full still itself is drawn at 1280 ×
    // 1024.
    EXPECT_EQ(app_.previewBits, nullptr);
    const auto draws = fake_.Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].width, 1280);
    EXPECT_EQ(draws[0].height, 1024);
}

TEST_F(FullCaptureTest, AFailedFirstHalfIsReadAgainAndTheCaptureGoesOn) {
    app_.viewMode = kViewQuarter;
    // failReads lists which reads, counted from 1, fail: here the first, so the first half is read
    // again.
    fake_.failReads = {1};
    EXPECT_TRUE(CaptureFullStill(app_, fake_));
    EXPECT_EQ(app_.streamError, 0u);
    EXPECT_EQ(fake_.reads, 3u);  // the first half twice, then the second
    // The Quarter view's reduced copy is 320 wide, half of Half's 640.
    EXPECT_EQ(app_.previewInfo.bmiHeader.biWidth, 320);
    EXPECT_EQ(fake_.DrawCount(), 1u);
}

TEST_F(FullCaptureTest, AFirstHalfWhoseRetryFailsStillGoesOn) {
    app_.viewMode = kViewFull;
    // Reads 1 and 2 are the first half and its retry; with both failed the capture still succeeds
    // and draws once.
    fake_.failReads = {1, 2};
    EXPECT_TRUE(CaptureFullStill(app_, fake_));
    EXPECT_EQ(app_.streamError, 0u);
    EXPECT_EQ(fake_.DrawCount(), 1u);
}

TEST_F(FullCaptureTest, AFailedSecondHalfEndsWithTheReadError) {
    app_.viewMode = kViewHalf;
    fake_.failReads = {2, 4};  // the second half, and again in its recovery
    // Unlike the first half, a failed second half ends the capture: the read error is stored,
    // reported once and one disable is counted.
    EXPECT_FALSE(CaptureFullStill(app_, fake_));
    EXPECT_EQ(app_.streamError, static_cast<uint32_t>(kStreamReadFailedUsb2));
    EXPECT_EQ(fake_.reportedStreamErrors, std::vector<uint32_t>{kStreamReadFailedUsb2});
    EXPECT_EQ(fake_.disables, 1u);
    EXPECT_EQ(fake_.DrawCount(), 0u);
}

TEST_F(FullCaptureTest, AFailedResolutionCommandIsAControlError) {
    fake_.failResolution = true;
    EXPECT_FALSE(CaptureFullStill(app_, fake_));
    // The resolution command comes before any read, so its failure stops the capture with no read
    // made and counts as a control error, not a stream error.
    EXPECT_EQ(app_.controlError, static_cast<uint32_t>(kControlRequestFailed));
    EXPECT_EQ(fake_.reportedControlErrors.size(), 1u);
    EXPECT_EQ(fake_.reads, 0u);
}

TEST_F(FullCaptureTest, AStreamThatCannotOpenReadsNothing) {
    fake_.failOpens = {1};
    // The stream open comes before everything else: failing it leaves no resolution command and no
    // read.
    EXPECT_FALSE(CaptureFullStill(app_, fake_));
    EXPECT_EQ(app_.errorReportArmed, 0u) << "its own report silences any later one";
    EXPECT_EQ(fake_.disables, 1u);
    EXPECT_EQ(fake_.reads, 0u);
    EXPECT_EQ(fake_.resolutionCommands, 0u);
}

TEST_F(FullCaptureTest, AFailedFilterPassIsReported) {
    app_.viewMode = kViewFull;
    // With dipMode 1 the fake's filterResult of 0 fails the filter pass, which stores
    // kStreamFilterFailed and draws nothing.
    app_.dipMode = 1;
    fake_.filterResult = 0;
    EXPECT_FALSE(CaptureFullStill(app_, fake_));
    EXPECT_EQ(app_.streamError, static_cast<uint32_t>(kStreamFilterFailed));
    EXPECT_EQ(fake_.DrawCount(), 0u);
}

TEST(RepaintStill, DrawsTheStillThroughTheDrawOfTheBusWithoutOverlays) {
    ViewerApp app;
    FakeLiveServices fake(app);
    app.viewMode = kViewHalf;
    app.fullInEffect = 1;  // but no reduced copy: the still is drawn
    app.stillWidth = 640;
    app.stillHeight = 512;
    RepaintStill(app, fake);
    EXPECT_EQ(fake.DrawCount(), 0u) << "no still yet";

    // A 640 × 512 24-bit still in a locked buffer of 640 × 512 × 3 bytes.
    app.stillBits = AllocateLockedBuffer(640 * 512 * 3, &app.stillMemory);
    ASSERT_NE(app.stillBits, nullptr);
    app.stillInfo.bmiHeader = {sizeof(BITMAPINFOHEADER), 640, 512, 1, 24, BI_RGB, 640 * 512 * 3};
    // The same still is drawn once at each speed: the high-speed draw passes no column data, the
    // low-speed one does.
    app.highSpeed = 1;
    RepaintStill(app, fake);
    app.highSpeed = 0;
    RepaintStill(app, fake);
    const auto draws = fake.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(draws[0].column.empty()) << "USB 2.0 draw";
    EXPECT_FALSE(draws[1].column.empty()) << "USB 1.1 draw";
    for (const auto& drawn : draws) {
        EXPECT_EQ(drawn.width, 640);
        EXPECT_FALSE(drawn.overlay);
    }
    // Freed by hand, since this test has no fixture TearDown calling ReleaseStill.
    FreeLockedBuffer(app.stillBits);
}

}  // namespace
