// FrameReaderA and FrameReaderB, the two reader threads of the USB 2.0
// pipeline. They take turns on the camera's single data pipe (the readDone
// token) and each fills its own buffer for its painter (the filled/free pair).
#include "app/frame_reader.h"

#include "app/live_pipeline.h"
#include "app/live_services.h"
#include "app/viewer_app.h"
#include "device/camera_commands.h"

namespace {

constexpr uint32_t kPicturePipe = 1;
// A read that returns this had no handle or was cut off by the watchdog.
constexpr int kReadAbandoned = -1;
constexpr DWORD kSafeModePauseMs = 75;

}  // namespace

bool RecoverFrameRead(LiveServices& services, uint32_t resolutionCommand, uint8_t* buffer,
                      uint32_t readBytes, int part, int failedResult) {
    // A timed-out read's worker was terminated while it used the handle.
    services.CloseStream(failedResult != kReadAbandoned);
    if (services.SendCommand(resolutionCommand) == zvp::kCommandFailed) {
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

namespace {

// The events and run flag that tell reader A from reader B.
struct ReaderRole {
    HANDLE ViewerApp::*free;
    HANDLE ViewerApp::*filled;
    HANDLE ViewerApp::*ownToken;
    HANDLE ViewerApp::*partnerToken;
    Flag ViewerApp::*running;
};

constexpr ReaderRole kReaderA{&ViewerApp::freeA, &ViewerApp::filledA, &ViewerApp::readDoneA,
                              &ViewerApp::readDoneB, &ViewerApp::liveRunning};
constexpr ReaderRole kReaderB{&ViewerApp::freeB, &ViewerApp::filledB, &ViewerApp::readDoneB,
                              &ViewerApp::readDoneA, &ViewerApp::readerBRunning};

enum class Turn { Read, Stopped, Failed };

// One turn of a reader on the data pipe: waits for its buffer and the
// partner's token, reads a whole frame (with its recovery) and hands the
// buffer to its painter and the token to its partner.
Turn ReadTurn(ViewerApp& app, LiveServices& services, const ReaderRole& role,
              const zvp::FramePlan& plan, uint8_t* buffer) {
    WaitFor(app.*role.free);
    WaitFor(app.*role.partnerToken);
    if (!(app.*role.running) || app.controlError) {
        return Turn::Stopped;
    }
    if (!ReadWholeFrame(services, plan, buffer)) {
        app.streamError = kStreamReadFailedUsb2;
        return Turn::Failed;
    }
    if (app.safeMode) {
        Sleep(kSafeModePauseMs);
    }
    Signal(app.*role.filled);
    Signal(app.*role.ownToken);
    StartStatusThread(services);
    return Turn::Read;
}

}  // namespace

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
    BYTE* buffer = SetUpReaderABuffer(link, plan ? plan->frameBytes : 0,
                                      plan ? plan->resolutionCommand : 0, true);
    if (buffer == nullptr) {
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
            if (ReadTurn(app, services, kReaderA, *plan, buffer) != Turn::Read) {
                break;
            }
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
    BYTE* buffer =
        plan ? services.AllocateBuffer(LiveBuffer::ReaderB, plan->frameBytes, nullptr) : nullptr;
    if (buffer == nullptr) {
        FailReaderBAllocation(app);
        return 0;
    }
    app.rawBufferB = buffer;
    Signal(app.freeB);
    bool withPainter = false;  // painter B has a filled buffer it has not freed yet
    while (app.readerBRunning) {
        const Turn turn = ReadTurn(app, services, kReaderB, *plan, buffer);
        withPainter = turn == Turn::Read;
        if (turn != Turn::Read) {
            break;
        }
    }
    EndReaderB(app, buffer, withPainter);
    return 0;
}
