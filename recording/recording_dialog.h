// The Video Panel (dialog 480): the recording settings, a copy of the camera
// buttons, the recording clock and the Record/Stop button. It keeps the
// settings in ViewerApp's recording block, checks them and asks for the file
// on a worker thread (the capture process), and starts and stops recordings
// through the application's recording toggle.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "app/viewer_app.h"
#include "recording/video_panel_layout.h"
#include "ui/dialog.h"
#include "ui/held_button.h"
#include "ui/win32_handles.h"

class RecordingDialog : public zvp::ui::Dialog {
public:
    // What the panel asks of the rest of the program; tests replace them.
    struct Services {
        // Starts a recording when none runs, stops it otherwise, and reports
        // the new state back through ShowRecordingState.
        std::function<void()> toggleRecording;
        // After a stop: whether the recording ended normally with its file
        // whole (only then is the user told that it was saved).
        std::function<bool()> stopEndedWhole;
        // Starts live video (when a still is shown); false when that failed.
        std::function<bool()> startLive;
        // The save dialog for the AVI file, owned by `owner`; false when cancelled.
        std::function<bool(HWND owner, std::wstring& path)> chooseFile;
        // Free bytes of the volume with root "X:\"; false when unknown.
        std::function<bool(const std::wstring& root, std::uint64_t& freeBytes)> freeSpace;
        // The file system's name of the volume with root "X:\"; false when unknown.
        std::function<bool(const std::wstring& root, std::wstring& name)> fileSystem;
    };

    RecordingDialog(ViewerApp& app, Services services);

    // Creates dialog 480 hidden, owned by `owner`; returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

    // Busy while recording (settings locked), idle otherwise.
    void ShowRecordingState(bool recording);
    // Every control off, for good: the camera link has failed.
    void DisableAll();
    // Sets every control's enabled and shown state from the panel's state.
    void UpdateUI();

    // The Record button's capture process, whole, on the panel's own thread:
    // checks the settings, asks for the file and starts the recording. The
    // button runs the checks on a worker and the start back on this thread.
    void CaptureProcess();
    // The Stop button and the time limit.
    void StopRecording();

    bool Idle() const { return idle_; }

    // The platform's own services.
    static Services ProgramServices();

protected:
    bool OnInit() override;
    HBRUSH OnCtlColor(HDC dc, HWND control) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    bool OnLeftButtonDown(LPARAM position) override;
    bool OnShowWindow(bool shown, LPARAM reason) override;
    bool OnCommand(int controlId, int notification) override;
    bool OnTimer(UINT_PTR timer) override;
    void OnDestroy() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StepFrameRate(bool up);
    void StepLimit(bool up);
    void ChooseCompression(std::uint8_t code);
    void ApplyLimitBox();
    void ApplyCaptionBox();
    void UpdateSizeEstimate();
    // What the capture process reads from the panel, read on its own thread
    // before the worker starts.
    struct CaptureInput {
        std::wstring frameRate;
        std::wstring caption;
    };
    CaptureInput ReadCaptureInput() const;
    // The checks, the file dialog and the messages of the capture process
    // (the worker's part); true when the recording may start.
    bool CheckCapture(const CaptureInput& input);
    // The start of a checked recording, on the panel's own thread.
    void StartCheckedRecording();
    void FocusFromWorker(int controlId);
    // A start or stop under way: Record is off until it is done (and
    // redrawn from the new state's bitmaps when it comes back).
    void SetSwitching(bool switching);
    HBRUSH BrushFor(HWND control);

    ViewerApp& app_;
    Services services_;
    HINSTANCE module_ = nullptr;
    std::uint32_t frameStep_ = 0;
    std::uint32_t limitStep_ = 0;
    bool blinkOn_ = true;
    bool switching_ = false;
    bool linkFailed_ = false;
    std::atomic<bool> idle_{true};
    // A second Record click while the capture process still waits in its
    // file dialog would start a second one; it is ignored instead.
    std::atomic<bool> captureRunning_{false};
    // The camera buttons held down, in the order of VideoPanelHoldButtons().
    zvp::ui::HeldButtons held_{zvp::recording::VideoPanelHoldButtons().size(),
                               zvp::ui::HeldRepaint::kIgnored};
    std::array<zvp::ui::ScopedBrush, 4> labelBrushes_;
    zvp::ui::ScopedBrush greyBrush_;
};
