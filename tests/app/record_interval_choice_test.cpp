// The recording interval chosen from the picture's menu, with the Video Panel
// open: its size estimate, and with it the free-space check before a
// recording, count the pictures the interval will take.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleauto.h>

#include <memory>
#include <string>

#include "app/picture_actions.h"
#include "app/viewer_app.h"
#include "recording/recording_dialog.h"
#include "resources/resource_ids.h"
#include "tests/support/dialog_driver.h"
#include "ui/message_box.h"

namespace {

// Builds a real recording dialog over a ViewerApp, with its file, disk and recording services
// replaced, so the estimate and the free-space check can be read from the dialog itself.
class RecordIntervalChoiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Registers the standard common control classes once for the suite, before any dialog that
        // uses them is created.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        RecordingDialog::Services services;
        services.chooseFile = [](HWND, std::wstring& path) {
            path = L"D:\\lesson.avi";
            return true;
        };
        // Captures this, so a case that changes freeBytes changes what the dialog sees at its next
        // check.
        services.freeSpace = [this](const std::wstring&, std::uint64_t& bytes) {
            bytes = freeBytes;
            return true;
        };
        services.fileSystem = [](const std::wstring&, std::wstring& name) {
            name = L"NTFS";
            return true;
        };
        // Flips recordingOn, which lets the cases read whether a recording was started.
        services.toggleRecording = [this] { app.recordingOn = app.recordingOn ? 0 : 1; };
        dialog = std::make_unique<RecordingDialog>(app, services);
        window = dialog->Create(GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window);
        // Frees the output file name string left in the app; SysFreeString does nothing with null.
        SysFreeString(app.outputFileName);
        app.outputFileName = nullptr;
    }

    // Reads the estimate label's text: at most 255 characters plus the terminator.
    std::wstring Estimate() const {
        wchar_t text[256] = {};
        GetDlgItemTextW(window, IDC_REC_ESTIMATE, text, 256);
        return text;
    }

    ViewerApp app;
    std::unique_ptr<RecordingDialog> dialog;
    HWND window = nullptr;
    // 100 GiB by default, far above any estimate here.
    std::uint64_t freeBytes = 100ull << 30;
};

TEST_F(RecordIntervalChoiceTest, TheOpenPanelsEstimateFollowsTheChoice) {
    // The defaults: MPEG-4 high quality, 15 frames per second, 60 minutes.
    struct Case {
        std::uint32_t seconds;
        const wchar_t* text;
        std::uint64_t storedKB;
    };
    // The stored kilobytes follow the number of pictures taken in the hour. At one picture every 5
    // s that is 720 intervals plus the first picture, so 721; at 1 s it is 3601 and at 60 s it is
    // 61, each about 14.8 KB.
    const Case cases[] = {
        {5, L"예상 용량 : 10.41 Mbyte", 10664},  // 721 pictures
        {1, L"예상 용량 : 52.01 Mbyte", 53262},
        {60, L"예상 용량 : 0.88 Mbyte", 902},
        {0, L"예상 용량 : 780.00 Mbyte", 798720},  // every picture again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ChooseRecordInterval(app, c.seconds);
        EXPECT_EQ(app.recordIntervalSeconds, c.seconds);
        EXPECT_EQ(Estimate(), c.text);
        EXPECT_EQ(app.estimatedSizeKB, c.storedKB);
    }
    // The panel's own settings keep counting the interval's pictures.
    ChooseRecordInterval(app, 5);
    // Pressing and releasing the owner-drawn frame-down button lowers the frame rate from 15 to
    // 14. With an interval chosen, the picture count does not depend on the frame rate, so the
    // estimate stays the same.
    test_support::SendDrawItem(window, IDC_REC_FRAME_DOWN, ODA_SELECT, ODS_SELECTED);
    test_support::SendDrawItem(window, IDC_REC_FRAME_DOWN, ODA_SELECT, 0);
    EXPECT_EQ(app.frameRate, 14);
    EXPECT_EQ(Estimate(), L"예상 용량 : 10.41 Mbyte");
}

TEST_F(RecordIntervalChoiceTest, TheFreeSpaceCheckCountsTheIntervalsPictures) {
    // CheckDlgButton sends no notification, so the click follows it to make the dialog act on the
    // new check state.
    CheckDlgButton(window, IDC_REC_LIMIT_ON, BST_CHECKED);
    test_support::SendClick(window, IDC_REC_LIMIT_ON);
    // One kilobyte more than the 5 s estimate of 10664 KB, and far less than the 798720 KB that
    // every picture would need.
    freeBytes = (10664ull + 1) << 10;  // room for an hour at one picture every 5 s
    struct Case {
        std::uint32_t seconds;
        bool records;
    };
    for (const Case& c : {Case{0, false}, Case{5, true}}) {
        SCOPED_TRACE(c.seconds);
        zvp::ui::ScopedMessageCapture messages;
        // Each case starts from a stopped recorder and an idle panel, so the second case is not
        // judged against a recording left by the first.
        app.recordingOn = 0;
        dialog->ShowRecordingState(false);
        ChooseRecordInterval(app, c.seconds);
        dialog->CaptureProcess();
        EXPECT_EQ(app.recordingOn, c.records ? 1u : 0u);
        const auto shown = messages.Messages();
        if (c.records) {
            EXPECT_TRUE(shown.empty());
        } else {
            // Interval 0 needs more than the free space, so the check shows exactly one error and
            // recording stays off.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, L"Error (AVI00002)");
        }
    }
}

}  // namespace
