// The live toggle: the start and stop of the reader and painter threads.
#include <memory>

#include "app/live_control.h"
#include "app/live_pipeline.h"
#include "app/live_services.h"

namespace {

bool Signalled(HANDLE object, DWORD timeoutMs) {
    return WaitForSingleObject(object, timeoutMs) == WAIT_OBJECT_0;
}

void ReportFailure(ViewerApp& app, LiveServices& services) {
    app.errorReportArmed = 1;
    services.DisableAllControls();
    if (app.controlError) {
        services.ReportControlError();
    } else {
        services.ReportStreamError();
    }
}

// Reader A did not end in time (it is stuck in a read): it is terminated and
// the stream failure reported.
bool AbandonReaderA(ViewerApp& app, LiveServices& services, uint32_t streamError) {
    TerminateThread(app.readerThread, 0);
    app.streamError = streamError;
    CloseHandle(app.readerThread);
    app.readerThread = nullptr;
    app.errorReportArmed = 1;
    app.liveRunning = 0;
    services.DisableAllControls();
    services.ReportStreamError();
    return false;
}

bool StopLive(ViewerApp& app, LiveServices& services, const LiveStopLimits& limits) {
    const bool usb2 = app.highSpeed != 0;
    if (usb2 && !Signalled(app.firstFrameShown, limits.firstPictureMs)) {
        return AbandonReaderA(app, services, kStreamReadFailedUsb2);
    }
    app.liveRunning = 0;
    if (!Signalled(app.readerFinished, usb2 ? limits.readerEndUsb2Ms : limits.readerEndUsb1Ms)) {
        return AbandonReaderA(app, services, usb2 ? kStreamReadFailedUsb2 : kStreamReadFailedUsb1);
    }
    AwaitReaderAThread(app, limits.readerExitMs);
    if (usb2 && app.fullInEffect && !services.CaptureFullStill()) {
        // Reported: there is no still to show, and the controls the report
        // disabled stay disabled.
        return false;
    }
    app.stillShown = 1;
    services.ShowLiveState(false);
    return true;
}

bool StartLive(ViewerApp& app, LiveServices& services) {
    // Live stays stopped once the program is closing after a fatal failure,
    // whoever asks: a start would clear the stream error, so that the camera
    // would be told at the end that all went well, and the start's own
    // failures would be reported a second time.
    if (FatalFailureMet(app)) {
        return false;
    }
    app.stillShown = 0;
    if (!app.CreatePipelineEvents()) {
        app.streamError = kStreamAllocFailed;
        ReportFailure(app, services);
        return false;
    }
    app.liveRunning = 1;
    auto run = std::make_shared<LiveRun>();
    app.readerThread =
        StartLiveThreadWithHandle(app.highSpeed ? FrameReaderA : StripReaderA,
                                  LiveLink{app, services, run}, THREAD_PRIORITY_HIGHEST);
    if (app.readerThread == nullptr) {
        app.liveRunning = 0;
        app.streamError = kStreamAllocFailed;
        ReportFailure(app, services);
        return false;
    }
    // Reader A announces its start on its first turn and on every way out
    // before it; its thread's end wakes this wait as well.
    const HANDLE started[2] = {app.readerStarted, app.readerThread};
    WaitForMultipleObjects(2, started, FALSE, INFINITE);
    if (app.controlError || app.streamError) {
        if (run->reportLeftToToggle) {
            ReportFailure(app, services);
        }
        // Otherwise reader A was already in its loop and reports it itself.
        return false;
    }
    services.ShowLiveState(true);
    return true;
}

}  // namespace

void AwaitReaderAThread(ViewerApp& app, DWORD timeoutMs) {
    if (app.readerThread == nullptr) {
        return;
    }
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        const DWORD woken =
            MsgWaitForMultipleObjects(1, &app.readerThread, FALSE, left, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1) {
            break;  // ended, or out of time
        }
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(app.readerThread);
    app.readerThread = nullptr;
}

bool ToggleLive(ViewerApp& app, LiveServices& services, const LiveStopLimits& limits) {
    app.fullInEffect = app.alwaysFull.load();
    if (app.liveRunning) {
        return StopLive(app, services, limits);
    }
    return StartLive(app, services);
}
