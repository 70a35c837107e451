// FramePainterA and FramePainterB, the two painter threads of the USB 2.0
// pipeline. They take turns (the paintDone token), so pictures reach the
// screen in the order they were read; each converts its reader's buffer
// through the image-processing mode, hands the picture to the recorder and
// draws it with the overlays. The painter that drew last leaves its picture
// as the still.
#include <mutex>
#include <optional>

#include "app/live_pipeline.h"
#include "app/live_services.h"
#include "app/picture_orientation.h"
#include "app/renderer.h"
#include "app/viewer_app.h"
#include "imaging/dip_convert.h"

namespace {

struct Picture {
    zvp::PictureHeader header{};
    BITMAPINFO info{};
    uint32_t frameBytes = 0;
    BYTE* bits = nullptr;
};

// The header and buffer of the view's picture; bits stays null on failure.
Picture AllocatePicture(const ViewerApp& app, LiveServices& services, LiveBuffer owner) {
    Picture picture;
    const std::optional<zvp::FramePlan> plan = zvp::PlanFrames(app.viewMode);
    if (!plan || !HeaderForSize(plan->picture.width, picture.header)) {
        return picture;
    }
    picture.info = PictureInfoOf(picture.header);
    picture.frameBytes = plan->frameBytes;
    picture.bits = services.AllocateBuffer(owner, plan->pictureBytes, nullptr);
    return picture;
}

// A picture a painter drew: its place among all pictures of the run (0 for
// none) and how it was turned.
struct PaintedPicture {
    uint32_t number = 0;
    zvp::Orientation orientation;
};

// Converts and draws one frame; false when the filter pass failed.
bool PaintFrame(ViewerApp& app, LiveServices& services, const Picture& picture, const BYTE* frame,
                zvp::Orientation orientation) {
    const uint8_t mode = app.dipMode;
    if (zvp::ConvertWholeFrame(picture.bits, frame, picture.frameBytes, app.histogram,
                               app.dipThreshold, mode, orientation) == 1 &&
        services.ApplyToolkitFilter(picture.bits, picture.header, mode) == 0) {
        app.streamError = kStreamFilterFailed;
        return false;
    }
    PublishPaintedPicture(app, picture.bits, static_cast<uint32_t>(picture.header.biWidth),
                          static_cast<uint32_t>(picture.header.biHeight));
    if (app.viewMode == kViewFull) {
        // The captioned window can have moved or changed size.
        ComputeLivePlacement(app);
    }
    services.DrawUsb2(picture.info, picture.bits, picture.header.biWidth, picture.header.biHeight,
                      true);
    return true;
}

// The end common to both painters: the still if this painter's picture is
// the newest drawn, the picture released, and the partners told. A painter
// can leave while its partner still draws the next picture (the stop clears
// its run flag between two turns), so both may end at once: the still is
// made under the run's lock, and only from a picture newer than its own.
void EndPainter(ViewerApp& app, LiveRun& run, const PainterRole& role, const Picture& picture,
                const PaintedPicture& last) {
    if (last.number != 0) {
        std::lock_guard lock(run.stillLock);
        if (last.number > run.stillPicture &&
            MakeStill(app, picture.header, picture.bits, picture.header.biWidth,
                      picture.header.biHeight)) {
            run.stillPicture = last.number;
            RecordStillOrientation(app, last.orientation);
        }
    }
    WithdrawRecordFrame(app, picture.bits);
    FreeLockedBuffer(picture.bits);
    app.liveRunning = 0;
    if (role.index == 0) {
        app.painterBRunning = 0;
    } else {
        app.readerBRunning = 0;
        app.painterARunning = 0;
    }
    Signal(app.*role.free);
    Signal(app.*role.ownToken);
    Signal(app.*role.finished);
}

// The painter's turns; returns the last picture it drew.
PaintedPicture PaintLoop(ViewerApp& app, LiveServices& services, LiveRun& run,
                         const PainterRole& role, const Picture& picture, const BYTE* frame) {
    bool first = true;
    PaintedPicture last;
    while (app.*role.running) {
        WaitFor(app.*role.partnerToken);
        WaitFor(app.*role.filled);
        if (!(app.*role.running)) {
            break;
        }
        if (picture.bits == nullptr) {
            Signal(app.*role.free);
            Signal(app.*role.ownToken);
            continue;
        }
        // Read once: a toggle while this picture is painted applies to the next.
        const zvp::Orientation orientation = PictureOrientation(app);
        if (!PaintFrame(app, services, picture, frame, orientation)) {
            break;
        }
        if (first && role.index == 0) {
            Signal(app.firstFrameShown);
        }
        first = false;
        // Counted while this painter holds the token: numbers follow the draws.
        last.number = run.picturesPainted.fetch_add(1) + 1;
        last.orientation = orientation;
        app.lastPainter = role.index;
        Signal(app.*role.free);
        Signal(app.*role.ownToken);
    }
    return last;
}

}  // namespace

DWORD WINAPI FramePainterA(void* raw) {
    OwnedLink owned(raw);
    ViewerApp& app = owned.link->app;
    LiveServices& services = owned.link->services;
    const BYTE* frame = app.rawBufferA;

    const Picture picture = AllocatePicture(app, services, LiveBuffer::PainterA);
    if (picture.bits == nullptr) {
        StopForMissingPicture(app);
    } else {
        ComputeLivePlacement(app);
    }
    Signal(app.paintDoneB);  // painter A paints first
    LiveRun& run = *owned.link->run;
    const PaintedPicture last = PaintLoop(app, services, run, kPainterA, picture, frame);
    EndPainter(app, run, kPainterA, picture, last);
    return 0;
}

DWORD WINAPI FramePainterB(void* raw) {
    OwnedLink owned(raw);
    ViewerApp& app = owned.link->app;
    LiveServices& services = owned.link->services;

    const Picture picture = AllocatePicture(app, services, LiveBuffer::PainterB);
    if (picture.bits == nullptr) {
        StopForMissingPicture(app);
    }
    // Reader B publishes its buffer before its first frame is signalled;
    // both events are given back so that the first turn goes ahead at once.
    WaitFor(app.paintDoneA);
    WaitFor(app.filledB);
    const BYTE* frame = app.rawBufferB;
    Signal(app.paintDoneA);
    Signal(app.filledB);
    LiveRun& run = *owned.link->run;
    const PaintedPicture last = PaintLoop(app, services, run, kPainterB, picture, frame);
    EndPainter(app, run, kPainterB, picture, last);
    return 0;
}
