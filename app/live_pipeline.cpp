/*
 * Holds the helpers the reader and painter threads call as they start, hand over and end. Threads
 * start suspended with a heap copy of their LiveLink, which OwnedLink later deletes; status
 * exchanges run on parked workers and are counted in statusThreadsRunning. The still and the shown
 * and record frame pointers live in ViewerApp, and the frame pointers change only under frameLock.
 * The failure helpers set the same events a thread's normal end would set, so partners blocked in
 * WaitFor wake; EndReaderA waits for all three partners before it frees its buffer.
 */
#include "app/live_pipeline.h"

#include <cstring>
#include <memory>

#include "app/live_services.h"
#include "app/viewer_app.h"
#include "device/camera_commands.h"

namespace {

struct StatusJob {
    LiveServices& services;
    zvp::RequestWorkers::Worker* worker;
};

// Takes ownership of the StatusJob that StartStatusThread allocated, so the job is deleted when
// this returns.
void RunStatusExchange(void* raw) {
    const std::unique_ptr<StatusJob> job(static_cast<StatusJob*>(raw));
    LiveServices& services = job->services;
    services.ExchangeStatus();
    // Parked before the count drops: whoever waits for the count to reach
    // zero may then end the services, and with them their parked threads.
    services.statusWorkers.Release(job->worker);
    services.statusThreadsRunning.fetch_sub(1);
}

}  // namespace

HANDLE StartLiveThreadWithHandle(LiveThreadProc proc, const LiveLink& link, int priority) {
    // The copy passes to the thread only once CreateThread succeeds; on failure the unique_ptr
    // deletes it.
    auto copy = std::make_unique<LiveLink>(link);
    // Suspended, so that the priority holds from the thread's first step.
    HANDLE thread = CreateThread(nullptr, 0, proc, copy.get(), CREATE_SUSPENDED, nullptr);
    if (thread == nullptr) {
        return nullptr;
    }
    copy.release();  // the thread owns it now
    SetThreadPriority(thread, priority);
    ResumeThread(thread);
    return thread;
}

bool StartLiveThread(LiveThreadProc proc, const LiveLink& link, int priority) {
    HANDLE thread = StartLiveThreadWithHandle(proc, link, priority);
    if (thread == nullptr) {
        return false;
    }
    // The handle is closed at once; the thread runs on without it.
    CloseHandle(thread);
    return true;
}

void StartStatusThread(LiveServices& services) {
    // The count is raised before a worker is taken, so it covers the whole time this exchange may
    // use the services.
    services.statusThreadsRunning.fetch_add(1);
    zvp::RequestWorkers::Worker* worker = services.statusWorkers.Acquire();
    if (worker == nullptr) {
        // One exchange fewer; the next read starts the next one.
        services.statusThreadsRunning.fetch_sub(1);
        return;
    }
    worker->SetPriority(THREAD_PRIORITY_NORMAL);
    // The job is deleted by RunStatusExchange on the worker's thread.
    worker->Start(RunStatusExchange, new StatusJob{services, worker});
}

void Signal(HANDLE event) {
    SetEvent(event);
}

void WaitFor(HANDLE event) {
    WaitForSingleObject(event, INFINITE);
}

void ReleaseStill(ViewerApp& app) {
    // At USB 1.1 the strips were assembled, and shown, in the still itself.
    WithdrawRecordFrame(app, app.stillBits);
    FreeLockedBuffer(app.stillBits);
    app.stillBits = nullptr;
    app.stillMemory = nullptr;
    FreeLockedBuffer(app.previewBits);
    app.previewBits = nullptr;
    app.previewMemory = nullptr;
}

BYTE* LiveServices::AllocateBuffer(LiveBuffer, SIZE_T bytes, HGLOBAL* memory) {
    return AllocateLockedBuffer(bytes, memory);
}

bool MakeStill(ViewerApp& app, const zvp::PictureHeader& header, const BYTE* bits, uint32_t width,
               uint32_t height) {
    // The old still is released before the new one is allocated, so a failed allocation leaves no
    // still at all (stillBits null) rather than the previous picture.
    FreeLockedBuffer(app.stillBits);
    app.stillBits = nullptr;
    app.stillMemory = nullptr;
    HGLOBAL memory = nullptr;
    // biSizeImage gives both the allocation size and the copy size, so `bits` must hold that many
    // bytes; width and height are stored as passed, not read from the header.
    BYTE* still = AllocateLockedBuffer(header.biSizeImage, &memory);
    if (still == nullptr) {
        app.streamError = kStreamAllocFailed;
        return false;
    }
    std::memcpy(still, bits, header.biSizeImage);
    app.stillInfo = PictureInfoOf(header);
    app.stillMemory = memory;
    app.stillBits = still;
    app.stillWidth = width;
    app.stillHeight = height;
    return true;
}

void PublishPaintedPicture(ViewerApp& app, BYTE* bits, uint32_t width, uint32_t height) {
    // The shown frame, its size and the record frame change under one lock, so anyone reading them
    // under frameLock sees a pointer and size that belong together.
    zvp::ui::CriticalSectionLock lock(app.frameLock);
    app.shownFrame = bits;
    app.shownFrameWidth = width;
    app.shownFrameHeight = height;
    if (app.recordingOn) {
        app.recordFrame = bits;
    }
}

void WithdrawRecordFrame(ViewerApp& app, const BYTE* bits) {
    if (bits == nullptr) {
        return;
    }
    zvp::ui::CriticalSectionLock lock(app.frameLock);
    // Only pointers equal to `bits` are cleared; a newer picture already published stays.
    if (app.recordFrame == bits) {
        app.recordFrame = nullptr;
    }
    if (app.shownFrame == bits) {
        app.shownFrame = nullptr;
    }
}

BITMAPINFO PictureInfoOf(const zvp::PictureHeader& header) {
    static_assert(sizeof(header) == sizeof(BITMAPINFOHEADER), "same layout");
    BITMAPINFO info{};
    // Copied byte for byte into bmiHeader; bmiColors stays zero from the value-initialisation.
    std::memcpy(&info.bmiHeader, &header, sizeof(header));
    return info;
}

bool HeaderForSize(uint32_t width, zvp::PictureHeader& header) {
    // Example: width 640 gives kResolutionHalf. Any width other than 1280, 640 or 320 passes code
    // 0 to BuildPictureHeader, whose result is returned as it is.
    const int code = width == 1280  ? zvp::kResolutionFull
                     : width == 640 ? zvp::kResolutionHalf
                     : width == 320 ? zvp::kResolutionQuarter
                                    : 0;
    return zvp::BuildPictureHeader(header, code);
}

bool StartPartners(const LiveLink& link, LiveThreadProc painterA, LiveThreadProc readerB,
                   LiveThreadProc painterB) {
    ViewerApp& app = link.app;
    // Each run flag is set before its thread starts, so the thread sees itself running from its
    // first step; below, a flag is cleared again only for a thread that failed to start.
    app.painterARunning = 1;
    const bool painterAStarted = StartLiveThread(painterA, link, THREAD_PRIORITY_LOWEST);
    app.readerBRunning = 1;
    const bool readerBStarted = StartLiveThread(readerB, link, THREAD_PRIORITY_HIGHEST);
    app.painterBRunning = 1;
    const bool painterBStarted = StartLiveThread(painterB, link, THREAD_PRIORITY_LOWEST);
    if (painterAStarted && readerBStarted && painterBStarted) {
        return true;
    }
    // Stand in for the ends of the threads that never ran.
    app.streamError = kStreamAllocFailed;
    // Clearing liveRunning lets the threads that did start see live as stopped.
    app.liveRunning = 0;
    if (!painterAStarted) {
        app.painterARunning = 0;
        Signal(app.freeA);
        Signal(app.paintDoneA);
        Signal(app.painterAFinished);
    }
    if (!readerBStarted) {
        app.readerBRunning = 0;
        Signal(app.filledB);
        Signal(app.readDoneB);
        Signal(app.readerBFinished);
    }
    if (!painterBStarted) {
        app.painterBRunning = 0;
        Signal(app.freeB);
        Signal(app.paintDoneB);
        Signal(app.painterBFinished);
    }
    return false;
}

void EndReaderA(const LiveLink& link, BYTE* buffer, bool announced, bool signalFirstFrame) {
    ViewerApp& app = link.app;
    LiveServices& services = link.services;
    // The partners are told to stop and the events they may be blocked on are set. Then all three
    // finish events are awaited before the buffer is freed, so no partner still uses it.
    app.readerBRunning = 0;
    app.painterARunning = 0;
    Signal(app.filledA);
    Signal(app.readDoneA);
    WaitFor(app.readerBFinished);
    WaitFor(app.painterAFinished);
    WaitFor(app.painterBFinished);
    FreeLockedBuffer(buffer);
    app.rawBufferA = nullptr;

    // Example: streamError 0 and controlError 0 mean the toggle asked for the stop; the stream is
    // closed, readerFinished is set and nothing is reported.
    const bool streamFailed = app.streamError != 0;
    const bool controlFailed = app.controlError != 0;
    if (!streamFailed && !controlFailed) {
        // A requested stop.
        services.CloseStream(true);
        Signal(app.readerFinished);
        if (!announced) {
            Signal(app.readerStarted);
        }
        return;
    }
    app.liveRunning = 0;
    // After a stream failure the handle may belong to a read whose worker
    // was terminated: it is forgotten, not closed.
    services.CloseStream(!streamFailed);
    if (signalFirstFrame) {
        Signal(app.firstFrameShown);
    }
    Signal(app.readerFinished);
    if (!announced) {
        // The live toggle is still waiting to hear that reader A started;
        // it reports this failure itself, so it is reported once.
        link.run->reportLeftToToggle = true;
        Signal(app.readerStarted);
        return;
    }
    // The controls are disabled before the report; when both errors are set, the stream error is
    // the one reported.
    services.DisableAllControls();
    if (streamFailed) {
        services.ReportStreamError();
    } else {
        services.ReportControlError();
    }
}

void FailReaderASetUp(const LiveLink& link, bool signalFirstFrame) {
    ViewerApp& app = link.app;
    // Reader A has not announced its start yet, so the report is always left to the toggle here.
    link.run->reportLeftToToggle = true;
    app.liveRunning = 0;
    if (signalFirstFrame) {
        Signal(app.firstFrameShown);
    }
    Signal(app.readerFinished);
    // readerStarted comes last, after the flag and readerFinished, so the toggle that wakes on it
    // finds the failure already recorded.
    Signal(app.readerStarted);
}

BYTE* SetUpReaderABuffer(const LiveLink& link, uint32_t bytes, uint32_t resolutionCommand,
                         bool signalFirstFrame) {
    ViewerApp& app = link.app;
    // bytes 0 (no plan for the view) is handled like a failed allocation and gives controlError
    // kControlReaderAlloc.
    BYTE* buffer =
        bytes != 0 ? link.services.AllocateBuffer(LiveBuffer::ReaderA, bytes, nullptr) : nullptr;
    if (buffer == nullptr) {
        app.controlError = kControlReaderAlloc;
        FailReaderASetUp(link, signalFirstFrame);
        return nullptr;
    }
    app.rawBufferA = buffer;
    // The buffer is published before the command is sent, and it is freed and unpublished again
    // when the command fails.
    if (link.services.SendCommand(resolutionCommand) == zvp::kCommandFailed) {
        FreeLockedBuffer(buffer);
        app.rawBufferA = nullptr;
        app.controlError = kControlRequestFailed;
        FailReaderASetUp(link, signalFirstFrame);
        return nullptr;
    }
    return buffer;
}

void FailReaderBAllocation(ViewerApp& app) {
    // Reader B first waits for reader A's read to finish, so the stop comes after reader A's turn.
    WaitFor(app.readDoneA);
    app.liveRunning = 0;
    app.painterBRunning = 0;
    // Said like every other failed allocation, rather than ending live
    // without a word.
    app.streamError = kStreamAllocFailed;
    Signal(app.filledB);
    Signal(app.readDoneB);
    Signal(app.readerBFinished);
}

void EndReaderB(ViewerApp& app, BYTE* buffer, bool withPainter) {
    // Both run flags are cleared before filledB and readDoneB are set, so a partner that wakes on
    // those events already sees the stop.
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
}

// The two roles swap the token pair and name their own events, so code written once against
// PainterRole can run as either painter.
const PainterRole kPainterA{0,
                            &ViewerApp::paintDoneA,
                            &ViewerApp::paintDoneB,
                            &ViewerApp::filledA,
                            &ViewerApp::freeA,
                            &ViewerApp::painterAFinished,
                            &ViewerApp::painterARunning};
const PainterRole kPainterB{1,
                            &ViewerApp::paintDoneB,
                            &ViewerApp::paintDoneA,
                            &ViewerApp::filledB,
                            &ViewerApp::freeB,
                            &ViewerApp::painterBFinished,
                            &ViewerApp::painterBRunning};

// Sets no event: the painter that calls it goes on taking its turns and sets its own events.
void StopForMissingPicture(ViewerApp& app) {
    app.streamError = kStreamAllocFailed;
    app.liveRunning = 0;
}
