// The services the program's live pipeline runs on: the process-wide camera,
// the camera exchange and its failure reports, the image processor, the
// renderer, and the windows that follow live's start and stop.
#pragma once

#include "app/live_services.h"

class ViewerApp;
namespace zvp {
class CameraDevice;
class ImageProcessor;
}  // namespace zvp

// What other windows do when live starts or stops; their owners install them
// when those windows exist. A hook not installed does nothing.
struct LiveWindowHooks {
    // The control panel's and the mini panel's live/still switch (true: live).
    void (*showLiveState)(ViewerApp& app, bool live) = nullptr;
    // Starts or stops the recorder thread.
    void (*toggleRecording)(ViewerApp& app) = nullptr;
    // Reads a full-resolution still after a stop at USB 2.0 with "AlwaysFull".
    // False when it failed (the failure has been reported).
    bool (*captureFullStill)(ViewerApp& app) = nullptr;
};
void InstallLiveWindowHooks(const LiveWindowHooks& hooks);

class ProgramLiveServices : public LiveServices {
public:
    ProgramLiveServices(ViewerApp& app, zvp::CameraDevice& camera,
                        const zvp::ImageProcessor& images);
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

protected:
    ViewerApp& app_;
    zvp::CameraDevice& camera_;
    const zvp::ImageProcessor& images_;

private:
    // Whether the caller owns the main window (and so every window).
    bool OnWindowThread() const;
};
