// FramePainterA and FramePainterB, the two painter threads of the USB 2.0
// pipeline. They take turns (the paintDone token), so pictures reach the
// screen in the order they were read; each converts its reader's buffer
// through the image-processing mode, hands the picture to the recorder and
// draws it with the overlays. The painter that drew last leaves its picture
// as the still.
#include <optional>

#include "app/live_pipeline.h"
#include "app/live_services.h"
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
Picture AllocatePicture(const ViewerApp& app) {
    Picture picture;
    const std::optional<zvp::FramePlan> plan = zvp::PlanFrames(app.viewMode);
    if (!plan || !HeaderForSize(plan->picture.width, picture.header)) {
        return picture;
    }
    picture.info = PictureInfoOf(picture.header);
    picture.frameBytes = plan->frameBytes;
    picture.bits = AllocateLockedBuffer(plan->pictureBytes, nullptr);
    return picture;
}

// Converts and draws one frame; false when the filter pass failed.
bool PaintFrame(ViewerApp& app, LiveServices& services, const Picture& picture, const BYTE* frame) {
    const uint8_t mode = app.dipMode;
    if (zvp::ConvertFrame(picture.bits, frame, picture.frameBytes, app.histogram, app.dipThreshold,
                          mode, zvp::RowOrder::kBottomUp) == 1 &&
        services.ApplyToolkitFilter(picture.bits, picture.header, mode) == 0) {
        app.streamError = kStreamFilterFailed;
        return false;
    }
    if (app.recordingOn) {
        PublishRecordFrame(app, picture.bits);
    }
    if (app.viewMode == kViewFull) {
        // The captioned window can have moved or changed size.
        ComputeLivePlacement(app);
    }
    services.DrawUsb2(picture.info, picture.bits, picture.header.biWidth, picture.header.biHeight,
                      true);
    return true;
}

// The end common to both painters: the still if this painter drew last, the
// picture released, and the partners told.
void EndPainter(ViewerApp& app, const PainterRole& role, const Picture& picture) {
    if (app.lastPainter == role.index) {
        MakeStill(app, picture.header, picture.bits, picture.header.biWidth,
                  picture.header.biHeight);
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

void PaintLoop(ViewerApp& app, LiveServices& services, const PainterRole& role,
               const Picture& picture, const BYTE* frame) {
    bool first = true;
    while (app.*role.running) {
        WaitFor(app.*role.partnerToken);
        WaitFor(app.*role.filled);
        if (!(app.*role.running)) {
            break;
        }
        if (!PaintFrame(app, services, picture, frame)) {
            break;
        }
        if (first && role.index == 0) {
            Signal(app.firstFrameShown);
        }
        first = false;
        app.lastPainter = role.index;
        Signal(app.*role.free);
        Signal(app.*role.ownToken);
    }
}

}  // namespace

DWORD WINAPI FramePainterA(void* raw) {
    OwnedLink owned(raw);
    ViewerApp& app = owned.link->app;
    LiveServices& services = owned.link->services;
    const BYTE* frame = app.rawBufferA;

    const Picture picture = AllocatePicture(app);
    if (picture.bits == nullptr) {
        WaitFor(app.filledA);
        FailPainterAllocation(app, kPainterA);
        return 0;
    }
    ComputeLivePlacement(app);
    Signal(app.paintDoneB);  // painter A paints first
    PaintLoop(app, services, kPainterA, picture, frame);
    EndPainter(app, kPainterA, picture);
    return 0;
}

DWORD WINAPI FramePainterB(void* raw) {
    OwnedLink owned(raw);
    ViewerApp& app = owned.link->app;
    LiveServices& services = owned.link->services;

    const Picture picture = AllocatePicture(app);
    if (picture.bits == nullptr) {
        WaitFor(app.paintDoneA);
        WaitFor(app.filledB);
        FailPainterAllocation(app, kPainterB);
        return 0;
    }
    // Reader B publishes its buffer before its first frame is signalled;
    // both events are given back so that the first turn goes ahead at once.
    WaitFor(app.paintDoneA);
    WaitFor(app.filledB);
    const BYTE* frame = app.rawBufferB;
    Signal(app.paintDoneA);
    Signal(app.filledB);
    PaintLoop(app, services, kPainterB, picture, frame);
    EndPainter(app, kPainterB, picture);
    return 0;
}
