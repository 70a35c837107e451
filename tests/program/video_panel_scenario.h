// The fixture of recording scenarios: the viewer started with its Video Panel
// brought up by "Avi", and a recording started through the panel's Record and
// its Save As dialog.
#pragma once

#include <filesystem>
#include <functional>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {

// The encoder, the file and Wine's start-up make a recording slower to get
// going (and to end) than a button press.
inline constexpr Duration kRecordingTimeout{30000};

class VideoPanelScenario : public ViewerScenario {
protected:
    // Starts the viewer and brings up the Video Panel with "Avi", into
    // `panel_`. Call through ASSERT_NO_FATAL_FAILURE.
    void OpenVideoPanel() {
        StartViewer({.virtualCamera = L"usb2"});
        WaitForMainWindow();
        ASSERT_TRUE(Click(MainControl(IDC_MAIN_AVI)));
        WaitFor(
            [&] {
                panel_ = FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_REC_ESTIMATE});
                return panel_ != nullptr && IsShown(panel_);
            },
            kStartTimeout);
        ASSERT_NE(panel_, nullptr) << DescribeWindows(viewer_.ProcessId());
    }

    // Presses Record and names `file` in the Save As dialog that comes up.
    // Call through ASSERT_NO_FATAL_FAILURE.
    void ChooseRecordingFile(const std::filesystem::path& file) {
        ASSERT_TRUE(Click(Control(panel_, IDC_REC_RECORD)));
        HWND dialog = WaitForDialog(viewer_.ProcessId(), kSaveDialogTitle, kRecordingTimeout);
        ASSERT_NE(dialog, nullptr) << DescribeWindows(viewer_.ProcessId());
        ASSERT_TRUE(AnswerSaveDialog(dialog, file.wstring()));
    }

    // Waits for `done` while the recording gets going. The volume may not be
    // NTFS; the program says so ("Infomation") and records anyway: the note
    // is answered as a user would.
    bool WaitAnsweringVolumeNote(const std::function<bool()>& done) {
        return WaitFor(
            [&] {
                if (HWND box = FindAnyMessageBox(viewer_.ProcessId());
                    box != nullptr && WindowText(box) == L"Infomation") {
                    AnswerMessageBox(box);
                }
                return done();
            },
            kRecordingTimeout);
    }

    // Records with the default compression (MPEG-4, XVID) into `file`;
    // returns once the recording runs ("Ctrl" greyed). Call through
    // ASSERT_NO_FATAL_FAILURE.
    void StartRecording(const std::filesystem::path& file) {
        ASSERT_NO_FATAL_FAILURE(ChooseRecordingFile(file));
        HWND ctrl = MainControl(IDC_MAIN_CTRL);
        ASSERT_TRUE(WaitAnsweringVolumeNote([&] { return !IsEnabled(ctrl); }))
            << "\"Ctrl\" stayed enabled: the recording did not start";
    }

    HWND panel_ = nullptr;
};

}  // namespace zvp::harness
