// StripReaderA and StripReaderB, the reader threads of the USB 1.1 pipeline.
// A full-speed bus cannot carry a frame in one transfer, so each read is one
// horizontal strip: reader A reads the even strips, reader B the odd ones,
// taking turns on the data pipe. Each tells its painter which strip its
// buffer holds. Reader A counts the strips so that a stop and a re-sent
// resolution command fall on a frame boundary.
#include <cstring>
#include <optional>

#include "app/live_pipeline.h"
#include "app/live_services.h"
#include "app/picture_orientation.h"
#include "app/strip_conversion.h"
#include "app/viewer_app.h"
#include "device/camera_commands.h"

namespace {

constexpr uint32_t kPicturePipe = 1;
constexpr int kReadAbandoned = -1;

std::optional<zvp::StripPlan> PlanOf(const ViewerApp& app) {
    return zvp::PlanStrips(app.viewMode, app.fullInEffect != 0);
}

// Converts strip 0 of a new frame, read during reader B's recovery, and puts
// it straight into the still; painter B then continues with strip 1.
void PlaceFirstStrip(const LiveLink& link, const zvp::StripPlan& plan, const uint8_t* strip) {
    ViewerApp& app = link.app;
    BYTE* still = link.run->still.load();
    BYTE* converted =
        link.services.AllocateBuffer(LiveBuffer::RecoveredStrip, plan.convertedStripBytes, nullptr);
    if (still != nullptr && converted != nullptr) {
        const zvp::Orientation orientation = FrameOrientation(app, *link.run, 0);
        ConvertStrip(app, plan, strip, converted, orientation);
        PlaceConvertedStrip(plan, converted, 0, still, orientation);
        RecordStillOrientation(app, orientation);
    }
    FreeLockedBuffer(converted);
}

// The strip read recovery: the frame read recovery without the pipe reset.
// Reader A (part 1) reads strip 0 of the new frame into its buffer; reader B
// (part 2) first reads strip 0 and places it, then strip 1 into its buffer.
bool RecoverStripRead(const LiveLink& link, const zvp::StripPlan& plan, uint8_t* buffer, int part,
                      int failedResult) {
    LiveServices& services = link.services;
    services.CloseStream(failedResult != kReadAbandoned);
    if (services.SendCommand(plan.resolutionCommand) == zvp::kCommandFailed ||
        !services.OpenStream()) {
        return false;
    }
    if (part == 2 && services.ReadPipe(kPicturePipe, buffer, plan.stripBytes) == 0) {
        PlaceFirstStrip(link, plan, buffer);
    }
    return services.ReadPipe(kPicturePipe, buffer, plan.stripBytes) == 0;
}

}  // namespace

DWORD WINAPI StripReaderA(void* raw) {
    OwnedLink owned(raw);
    const LiveLink& link = *owned.link;
    LiveRun& run = *link.run;
    ViewerApp& app = link.app;
    LiveServices& services = link.services;

    services.ScreenSaverOff();
    app.streamError = 0;
    if (!services.OpenStream()) {
        app.controlError = kControlRequestFailed;
        FailReaderASetUp(link, false);
        return 0;
    }
    app.fullInEffect = app.alwaysFull.load();
    const std::optional<zvp::StripPlan> plan = PlanOf(app);
    BYTE* buffer = SetUpReaderABuffer(link, plan ? plan->stripBytes : 0,
                                      plan ? plan->resolutionCommand : 0, false);
    if (buffer == nullptr) {
        return 0;
    }

    bool announced = false;
    if (StartPartners(link, StripPainterA, StripReaderB, StripPainterB)) {
        Signal(app.readDoneB);
        Signal(app.freeA);
        uint32_t strip = 0;  // the strip reader A reads next
        // Entered only while live runs; once in, it is left by a break: at a
        // frame boundary or on an error.
        while (app.liveRunning || announced) {
            if (!announced) {
                Signal(app.readerStarted);
                announced = true;
            }
            WaitFor(app.freeA);
            WaitFor(app.readDoneB);
            if (run.readerBResynced.exchange(false)) {
                strip = 2;  // reader B read strips 0 and 1 of a new frame
            }
            if (app.resendMode && strip == 0) {
                if (services.SendCommand(plan->resolutionCommand) == zvp::kCommandFailed) {
                    app.controlError = kControlRequestFailed;
                } else {
                    app.resendMode = 0;
                }
            }
            // A requested stop takes effect only between two frames, so the
            // still is always a whole picture.
            if ((!app.liveRunning && strip == 0) || app.streamError || app.controlError) {
                break;
            }
            const int result = services.ReadPipe(kPicturePipe, buffer, plan->stripBytes);
            if (result != 0) {
                if (!RecoverStripRead(link, *plan, buffer, 1, result)) {
                    app.streamError = kStreamReadFailedUsb1;
                    break;
                }
                app.stripResyncA = 1;
                run.readerAResynced = true;
                strip = 0;
            }
            run.stripOfA = strip;
            run.stripsReadA.fetch_add(1);
            Signal(app.filledA);
            Signal(app.readDoneA);
            StartStatusThread(services);
            strip = zvp::NextStripPair(strip, plan->stripsPerFrame);
        }
    }
    EndReaderA(link, buffer, announced, false);
    return 0;
}

DWORD WINAPI StripReaderB(void* raw) {
    OwnedLink owned(raw);
    const LiveLink& link = *owned.link;
    ViewerApp& app = link.app;
    LiveServices& services = link.services;
    LiveRun& run = *link.run;

    const std::optional<zvp::StripPlan> plan = PlanOf(app);
    BYTE* buffer =
        plan ? services.AllocateBuffer(LiveBuffer::ReaderB, plan->stripBytes, nullptr) : nullptr;
    if (buffer == nullptr) {
        FailReaderBAllocation(app);
        return 0;
    }
    app.rawBufferB = buffer;
    Signal(app.freeB);
    bool withPainter = false;  // painter B has a filled buffer it has not freed yet
    uint32_t pair = 0;         // reader B reads strip pair + 1
    while (app.readerBRunning) {
        WaitFor(app.freeB);
        withPainter = false;
        WaitFor(app.readDoneA);
        if (!app.readerBRunning || app.controlError) {
            break;
        }
        if (run.readerAResynced.exchange(false)) {
            pair = 0;  // reader A read strip 0 of a new frame
        }
        const int result = services.ReadPipe(kPicturePipe, buffer, plan->stripBytes);
        if (result != 0) {
            if (!RecoverStripRead(link, *plan, buffer, 2, result)) {
                app.streamError = kStreamReadFailedUsb1;
                break;
            }
            app.stripResyncB = 1;
            run.readerBResynced = true;
            pair = 0;
        }
        run.stripOfB = pair + 1;
        run.stripsReadB.fetch_add(1);
        Signal(app.filledB);
        withPainter = true;
        Signal(app.readDoneB);
        StartStatusThread(services);
        pair = zvp::NextStripPair(pair, plan->stripsPerFrame);
    }
    EndReaderB(app, buffer, withPainter);
    return 0;
}
