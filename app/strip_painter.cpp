// StripPainterA and StripPainterB, the painter threads of the USB 1.1
// pipeline. Each converts the strip in its reader's buffer and places it in
// the still, where painter A assembles the picture, then draws the whole
// still at the view's size. They take turns like the USB 2.0 painters, so a
// strip is never drawn before the one read ahead of it.
#include <optional>

#include "app/live_pipeline.h"
#include "app/live_services.h"
#include "app/picture_orientation.h"
#include "app/renderer.h"
#include "app/strip_conversion.h"
#include "app/viewer_app.h"

namespace {

std::optional<zvp::StripPlan> PlanOf(const ViewerApp& app) {
    return zvp::PlanStrips(app.viewMode, app.fullInEffect != 0);
}

void PaintStrip(ViewerApp& app, LiveServices& services, LiveRun& run, const zvp::StripPlan& plan,
                const BYTE* strip, uint32_t stripNumber, BYTE* converted) {
    // Strips are converted without a histogram and never filtered; both steps
    // take the frame's turn, even if the user turns the picture meanwhile.
    const zvp::Orientation orientation = FrameOrientation(app, run, stripNumber);
    ConvertStrip(app, plan, strip, converted, orientation);
    {
        // Copy reads the picture being assembled under this lock: never half a strip.
        zvp::ui::CriticalSectionLock lock(app.frameLock);
        PlaceConvertedStrip(plan, converted, stripNumber, app.stillBits, orientation);
        RecordStillOrientation(app, orientation);
        app.shownFrame = app.stillBits;
        app.shownFrameWidth = plan.decoded.width;
        app.shownFrameHeight = plan.decoded.height;
    }
    if (app.viewMode == kViewFull) {
        ComputeLivePlacement(app);
    }
    services.DrawUsb1(app.stillInfo, app.stillBits, static_cast<int>(plan.drawn.width),
                      static_cast<int>(plan.drawn.height), true);
}

// What a strip painter takes from its reader, besides the shared events.
struct StripSource {
    const PainterRole& role;
    std::atomic<BYTE*> ViewerApp::*buffer;
    std::atomic<uint32_t> LiveRun::*stripsRead;
    std::atomic<uint32_t> LiveRun::*stripOf;
    // The other reader's restart flag, which this painter's turn clears: it
    // goes on with the strip number its own buffer already says.
    Flag ViewerApp::*partnerResync;
};

const StripSource kStripSourceA{kPainterA, &ViewerApp::rawBufferA, &LiveRun::stripsReadA,
                                &LiveRun::stripOfA, &ViewerApp::stripResyncB};
const StripSource kStripSourceB{kPainterB, &ViewerApp::rawBufferB, &LiveRun::stripsReadB,
                                &LiveRun::stripOfB, &ViewerApp::stripResyncA};

// The painter's turns. A stop clears the run flag; a strip already read is
// still painted, so the last frame is whole.
void PaintStrips(ViewerApp& app, LiveServices& services, LiveRun& run, const StripSource& source,
                 const zvp::StripPlan& plan, BYTE* converted) {
    const PainterRole& role = source.role;
    uint32_t painted = 0;
    while (app.*role.running || run.*source.stripsRead != painted) {
        WaitFor(app.*role.partnerToken);
        WaitFor(app.*role.filled);
        if (!(app.*role.running) && run.*source.stripsRead == painted) {
            break;
        }
        ++painted;
        app.*source.partnerResync = 0;
        if (converted != nullptr && app.stillBits != nullptr) {
            PaintStrip(app, services, run, plan, app.*source.buffer, run.*source.stripOf,
                       converted);
        }
        Signal(app.*role.free);
        Signal(app.*role.ownToken);
    }
}

}  // namespace

DWORD WINAPI StripPainterA(void* raw) {
    OwnedLink owned(raw);
    ViewerApp& app = owned.link->app;
    LiveServices& services = owned.link->services;
    LiveRun& run = *owned.link->run;

    const std::optional<zvp::StripPlan> plan = PlanOf(app);
    zvp::PictureHeader header{};
    BYTE* converted = nullptr;
    bool ready = plan && HeaderForSize(plan->decoded.width, header);
    if (ready) {
        // The strips are assembled directly in the still.
        app.stillInfo = PictureInfoOf(header);
        app.stillWidth = plan->drawn.width;
        app.stillHeight = plan->drawn.height;
        WithdrawRecordFrame(app, app.stillBits);
        FreeLockedBuffer(app.stillBits);
        app.stillBits =
            services.AllocateBuffer(LiveBuffer::StripStill, plan->decodedBytes(), &app.stillMemory);
        converted =
            services.AllocateBuffer(LiveBuffer::PainterA, plan->convertedStripBytes, nullptr);
        ready = app.stillBits != nullptr && converted != nullptr;
    }
    if (!ready) {
        FreeLockedBuffer(converted);
        converted = nullptr;
        StopForMissingPicture(app);
    }
    run.still = app.stillBits;
    ComputeLivePlacement(app);
    Signal(app.paintDoneB);

    PaintStrips(app, services, run, kStripSourceA, plan.value_or(zvp::StripPlan{}), converted);
    FreeLockedBuffer(converted);
    app.liveRunning = 0;
    app.painterBRunning = 0;
    Signal(app.freeA);
    Signal(app.paintDoneA);
    Signal(app.painterAFinished);
    return 0;
}

DWORD WINAPI StripPainterB(void* raw) {
    OwnedLink owned(raw);
    ViewerApp& app = owned.link->app;
    LiveServices& services = owned.link->services;
    LiveRun& run = *owned.link->run;

    const std::optional<zvp::StripPlan> plan = PlanOf(app);
    BYTE* converted =
        plan ? services.AllocateBuffer(LiveBuffer::PainterB, plan->convertedStripBytes, nullptr)
             : nullptr;
    if (converted == nullptr) {
        StopForMissingPicture(app);
    }
    PaintStrips(app, services, run, kStripSourceB, plan.value_or(zvp::StripPlan{}), converted);
    FreeLockedBuffer(converted);
    app.readerBRunning = 0;
    app.painterARunning = 0;
    Signal(app.freeB);
    Signal(app.paintDoneB);
    Signal(app.painterBFinished);
    return 0;
}
