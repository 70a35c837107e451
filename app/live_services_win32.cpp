#include "app/live_services_win32.h"

#include <utility>

#include "app/camera_link.h"
#include "app/renderer.h"
#include "app/screen_saver.h"
#include "app/viewer_app.h"
#include "device/camera_device.h"
#include "imaging/image_processor.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"
#include "ui/window_thread.h"

ProgramLiveServices::ProgramLiveServices(ViewerApp& app, zvp::CameraDevice& camera,
                                         const zvp::ImageProcessor& images, LiveWindowLinks links)
    : app_(app), camera_(camera), images_(images), links_(std::move(links)) {}

// A status exchange can still be on its way when the program ends (live was
// stopped after a read whose exchange had just started). It uses these
// services, the camera and the application object, which all go after them,
// so it is given a moment to finish; one stuck in the camera longer is left
// to the end of the process.
ProgramLiveServices::~ProgramLiveServices() {
    constexpr DWORD kExchangeEndWaitMs = 2000;
    const DWORD start = GetTickCount();
    while (statusThreadsRunning.load() != 0 && GetTickCount() - start < kExchangeEndWaitMs) {
        Sleep(5);
    }
}

int ProgramLiveServices::ResetPipe(uint32_t pipe) {
    return camera_.ResetPipe(pipe);
}

bool ProgramLiveServices::OpenStream() {
    return camera_.OpenStream() != nullptr;
}

void ProgramLiveServices::CloseStream(bool closeIt) {
    camera_.CloseStream(closeIt);
}

int ProgramLiveServices::ReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size) {
    return camera_.ReadPipe(pipe, buffer, size);
}

uint32_t ProgramLiveServices::SendCommand(uint32_t command) {
    return ::SendCommand(app_, camera_, command);
}

void ProgramLiveServices::ExchangeStatus() {
    // Changed status words go to the control panel once it has installed
    // itself; until then they wait for it.
    ::ExchangeStatus(app_, camera_, statusHandOver_.load());
}

void ProgramLiveServices::InstallStatusHandOver(StatusHandOver* panel) {
    statusHandOver_ = panel;
}

// The failure path runs on reader A, a painter or the user-interface thread.
// Off the main window's thread it is handed to that thread, which owns every
// window the failure changes; with no main window there is none to change.
bool ProgramLiveServices::OnWindowThread() const {
    return zvp::ui::OwnsWindow(app_.mainWindow);
}

void ProgramLiveServices::DisableAllControls() {
    if (OnWindowThread()) {
        ::DisableAllControls(app_, links_.disableRecordPanel);
    } else {
        PostMessageW(app_.mainWindow, zvp::ui::kDisableAllControlsMessage, 0, 0);
    }
}

void ProgramLiveServices::ReportStreamError() {
    if (OnWindowThread()) {
        ::ReportStreamError(app_);
    } else {
        PostMessageW(app_.mainWindow, zvp::ui::kReportFailureMessage, zvp::ui::kStreamFailure, 0);
    }
}

void ProgramLiveServices::ReportControlError() {
    if (OnWindowThread()) {
        ::ReportControlError(app_);
    } else {
        PostMessageW(app_.mainWindow, zvp::ui::kReportFailureMessage, zvp::ui::kControlFailure, 0);
    }
}

int ProgramLiveServices::ApplyToolkitFilter(uint8_t* bits, const zvp::PictureHeader& header,
                                            uint8_t mode) {
    return images_.ApplyToolkitFilter(bits, header, app_.dipParam1, app_.dipParam2, mode);
}

void ProgramLiveServices::DrawUsb2(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                                   bool overlay) {
    DrawPictureUsb2(app_, *this, info, bits, width, height, overlay);
}

void ProgramLiveServices::DrawUsb1(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                                   bool overlay) {
    DrawPictureUsb1(app_, *this, info, bits, width, height, overlay);
}

void ProgramLiveServices::ShowMessage(const zvp::ui::CodedMessage& message) {
    zvp::ui::ShowCodedMessage(app_.mainWindow, message);
}

void ProgramLiveServices::PostWarning(const zvp::ui::CodedMessage& message) {
    zvp::ui::PostCodedMessage(app_.mainWindow, message);
}

void ProgramLiveServices::ToggleRecording() {
    if (!OnWindowThread()) {
        // Reader A, stopping the recording of a failed pipeline.
        PostMessageW(app_.mainWindow, zvp::ui::kStopRecordingMessage, 0, 0);
        return;
    }
    if (links_.toggleRecording) {
        links_.toggleRecording();
    }
}

bool ProgramLiveServices::CaptureFullStill() {
    return !links_.captureFullStill || links_.captureFullStill();
}

void ProgramLiveServices::ShowLiveState(bool live) {
    if (links_.showLiveState) {
        links_.showLiveState(live);
    }
    // The Video Panel's "DIP" button follows the still flag.
    if (app_.recordWindow != nullptr) {
        SendMessageW(app_.recordWindow, zvp::ui::kUpdateUIMessage, 0, 0);
    }
}

void ProgramLiveServices::ScreenSaverOff() {
    SwitchScreenSaverOff(app_);
}
