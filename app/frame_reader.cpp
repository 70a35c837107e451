// FrameReaderA and FrameReaderB, the two reader threads of the USB 2.0
// pipeline. They take turns on the camera's single data pipe (the readDone
// token) and each fills its own buffer for its painter (the filled/free pair).
#include "app/frame_reader.h"

#include "app/live_pipeline.h"
#include "app/live_services.h"
#include "app/viewer_app.h"

namespace {

constexpr uint32_t kPicturePipe = 1;
constexpr uint32_t kCommandFailed = 0xFFFFFFFFu;
// A read that returns this had no handle or was cut off by the watchdog.
constexpr int kReadAbandoned = -1;
constexpr DWORD kSafeModePauseMs = 75;

}  // namespace

bool RecoverFrameRead(LiveServices& services, uint32_t resolutionCommand, uint8_t* buffer,
                      uint32_t readBytes, int part, int failedResult) {
    // A timed-out read's worker was terminated while it used the handle.
    services.CloseStream(failedResult != kReadAbandoned);
    if (services.SendCommand(resolutionCommand) == kCommandFailed) {
        return false;
    }
    if (!services.OpenStream() || services.ResetPipe(kPicturePipe) != 0) {
        return false;
    }
    if (part == 2) {
        // The camera starts a new frame: its first half comes first.
        services.ReadPipe(kPicturePipe, buffer, readBytes);
    }
    return services.ReadPipe(kPicturePipe, buffer + (part - 1) * readBytes, readBytes) == 0;
}

bool ReadWholeFrame(LiveServices& services, const zvp::FramePlan& plan, uint8_t* buffer) {
    for (uint32_t part = 1; part <= plan.reads; ++part) {
        uint8_t* into = buffer + (part - 1) * plan.readBytes;
        const int result = services.ReadPipe(kPicturePipe, into, plan.readBytes);
        if (result != 0 && !RecoverFrameRead(services, plan.resolutionCommand, buffer,
                                             plan.readBytes, static_cast<int>(part), result)) {
            return false;
        }
    }
    return true;
}

DWORD WINAPI FrameReaderA(void* raw) {
    OwnedLink owned(raw);
    const LiveLink& link = *owned.link;
    ViewerApp& app = link.app;
    LiveServices& services = link.services;

    services.ScreenSaverOff();
    ReleaseStill(app);
    app.streamError = 0;
    if (services.ResetPipe(kPicturePipe) != 0) {
        app.streamError = kStreamReadFailedUsb2;
        FailReaderASetUp(link, true);
        return 0;
    }
    if (!services.OpenStream()) {
        app.controlError = kControlRequestFailed;
        FailReaderASetUp(link, true);
        return 0;
    }
    const std::optional<zvp::FramePlan> plan = zvp::PlanFrames(app.viewMode);
    BYTE* buffer = plan ? AllocateLockedBuffer(plan->frameBytes, nullptr) : nullptr;
    if (buffer == nullptr) {
        app.controlError = kControlReaderAlloc;
        FailReaderASetUp(link, true);
        return 0;
    }
    app.rawBufferA = buffer;
    if (services.SendCommand(plan->resolutionCommand) == kCommandFailed) {
        FreeLockedBuffer(buffer);
        app.rawBufferA = nullptr;
        app.controlError = kControlRequestFailed;
        FailReaderASetUp(link, true);
        return 0;
    }

    bool announced = false;
    if (StartPartners(link, FramePainterA, FrameReaderB, FramePainterB)) {
        Signal(app.readDoneB);
        Signal(app.freeA);
        while (app.liveRunning) {
            if (!announced) {
                Signal(app.readerStarted);
                announced = true;
            }
            WaitFor(app.freeA);
            WaitFor(app.readDoneB);
            if (!app.liveRunning || app.controlError) {
                break;
            }
            if (!ReadWholeFrame(services, *plan, buffer)) {
                app.streamError = kStreamReadFailedUsb2;
                break;
            }
            if (app.safeMode) {
                Sleep(kSafeModePauseMs);
            }
            Signal(app.filledA);
            Signal(app.readDoneA);
            StartStatusThread(app, services);
        }
    }
    if ((app.streamError || app.controlError) && app.recordingOn) {
        services.ToggleRecording();
    }
    EndReaderA(link, buffer, announced, true);
    return 0;
}

DWORD WINAPI FrameReaderB(void* raw) {
    OwnedLink owned(raw);
    ViewerApp& app = owned.link->app;
    LiveServices& services = owned.link->services;

    const std::optional<zvp::FramePlan> plan = zvp::PlanFrames(app.viewMode);
    BYTE* buffer = plan ? AllocateLockedBuffer(plan->frameBytes, nullptr) : nullptr;
    if (buffer == nullptr) {
        WaitFor(app.readDoneA);
        app.liveRunning = 0;
        app.painterBRunning = 0;
        app.streamError = kStreamAllocFailed;
        Signal(app.filledB);
        Signal(app.readDoneB);
        Signal(app.readerBFinished);
        return 0;
    }
    app.rawBufferB = buffer;
    Signal(app.freeB);
    bool withPainter = false;  // painter B has a filled buffer it has not freed yet
    while (app.readerBRunning) {
        WaitFor(app.freeB);
        withPainter = false;
        WaitFor(app.readDoneA);
        if (!app.readerBRunning || app.controlError) {
            break;
        }
        if (!ReadWholeFrame(services, *plan, buffer)) {
            app.streamError = kStreamReadFailedUsb2;
            break;
        }
        if (app.safeMode) {
            Sleep(kSafeModePauseMs);
        }
        Signal(app.filledB);
        withPainter = true;
        Signal(app.readDoneB);
        StartStatusThread(app, services);
    }
    app.liveRunning = 0;
    app.painterBRunning = 0;
    Signal(app.filledB);
    Signal(app.readDoneB);
    if (withPainter) {
        // Painter B may be converting the last frame: it frees the buffer
        // when done, or at its own end if it stops without painting it.
        WaitFor(app.freeB);
    }
    FreeLockedBuffer(buffer);
    app.rawBufferB = nullptr;
    Signal(app.readerBFinished);
    return 0;
}
