// What the control panel and the mini panel ask of the rest of the program:
// starting and stopping live video, the view change, the Save As and print
// workers, and the camera exchange's status hand-over. The program passes its
// own (panels_program.cpp); tests pass recorders.
#pragma once

#include <windows.h>

#include <functional>

#include "device/panel_rules.h"

class StatusHandOver;
class ViewerApp;

struct PanelServices {
    // ToggleLive: false when it failed (the failure is being reported).
    std::function<bool()> toggleLive;
    // Applies ViewerApp::requestedViewMode.
    std::function<void()> changeView;
    // Start the Save As and the print worker on the still. Each worker, when
    // it ends, gives the capture buttons back with PostCaptureButtonsBack.
    std::function<void()> startSave;
    std::function<void()> startPrint;
    // Installs the control panel as the receiver of changed status words
    // (null removes it).
    std::function<void(StatusHandOver*)> installStatusHandOver;
};

// Posts kCaptureButtonsBackMessage (ui/program_messages.h) to the mini panel and the control panel,
// unless a fatal failure has been met since (FatalFailureMet).
void PostCaptureButtonsBack(const ViewerApp& app);

// (Re)starts the mini panel's hide timer with `delayTime`. A delay of 0 means
// "never hide", so then the timer is only stopped.
void RestartMiniPanelHideTimer(const ViewerApp& app);

// The zoom or iris reading a held motion puts on the picture: shown from the
// press on (and the other reading hidden), then for kReadingShownMs after the
// release, counted by the control panel's timer of that reading, whose
// handler hides it. The mini panel's zoom buttons share that timer.
void ShowHeldReading(ViewerApp& app, zvp::HeldReading reading);
void KeepHeldReadingAfterRelease(const ViewerApp& app, zvp::HeldReading reading);
