// The services the program's live pipeline runs on: the program's camera, the
// camera exchange and its failure reports, the image processor, the renderer,
// and the windows that follow live's start and stop.
#pragma once

#include <atomic>
#include <functional>

#include "app/live_services.h"

class StatusHandOver;
class ViewerApp;
namespace zvp {
class CameraDevice;
class ImageProcessor;
}  // namespace zvp

// What other windows do when live starts or stops, or the pipeline fails;
// the program's composition root gives them. One not given does nothing
// (the recording dialog's controls are then disabled one by one).
struct LiveWindowLinks {
    // The control panel's and the mini panel's live/still switch (true: live).
    std::function<void(bool live)> showLiveState;
    // Starts or stops the recorder thread.
    std::function<void()> toggleRecording;
    // Reads a full-resolution still after a stop at USB 2.0 with "AlwaysFull".
    // False when it failed (the failure has been reported).
    std::function<bool()> captureFullStill;
    // The recording dialog's own way of disabling its controls.
    std::function<void()> disableRecordPanel;
};

class ProgramLiveServices : public LiveServices {
public:
    ProgramLiveServices(ViewerApp& app, zvp::CameraDevice& camera,
                        const zvp::ImageProcessor& images, LiveWindowLinks links = {});
    // Gives a status exchange still on its way a moment to end first.
    ~ProgramLiveServices() override;

    int ResetPipe(uint32_t pipe) override;
    bool OpenStream() override;
    void CloseStream(bool closeIt) override;
    int ReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size) override;
    uint32_t SendCommand(uint32_t command) override;
    void ExchangeStatus() override;
    void DisableAllControls() override;
    void ReportStreamError() override;
    void ReportControlError() override;
    int ApplyToolkitFilter(uint8_t* bits, const zvp::PictureHeader& header, uint8_t mode) override;
    void DrawUsb2(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                  bool overlay) override;
    void DrawUsb1(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                  bool overlay) override;
    void ShowMessage(const zvp::ui::CodedMessage& message) override;
    void PostWarning(const zvp::ui::CodedMessage& message) override;
    void ToggleRecording() override;
    bool CaptureFullStill() override;
    void ShowLiveState(bool live) override;
    void ScreenSaverOff() override;

    // The control panel, as the receiver of changed status words, when it is
    // created; null removes it before it is destroyed.
    void InstallStatusHandOver(StatusHandOver* panel);

protected:
    ViewerApp& app_;
    zvp::CameraDevice& camera_;
    const zvp::ImageProcessor& images_;

private:
    // Whether the caller owns the main window (and so every window).
    bool OnWindowThread() const;
    const LiveWindowLinks links_;
    std::atomic<StatusHandOver*> statusHandOver_{nullptr};
};
