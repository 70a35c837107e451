// The pieces the reader and painter threads share: what each thread is
// given, the per-run state the four threads hand each other, starting a
// pipeline thread, the status thread that follows each read, and the still
// and record-frame hand-overs.
//
// Liveness rests on one rule: every thread sets, on every way out, the events
// its partners wait for. The helpers here keep that rule in one place.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "app/live_pipeline_plan.h"
#include "imaging/picture_header.h"

class LiveServices;
class ViewerApp;

// State of one run that the live toggle and the four pipeline threads share;
// each holds a reference, so it outlives whichever of them ends last.
struct LiveRun {
    // Reader A ended before it announced its start: the live toggle, still
    // waiting for that announcement, reports the failure (and reader A not).
    std::atomic<bool> reportLeftToToggle{false};
    // USB 1.1: the strip number of the data in each buffer, written by the
    // reader before it signals the buffer filled, so a painter always places
    // a strip where it was read from, also across a frame restart.
    std::atomic<uint32_t> stripOfA{0};
    std::atomic<uint32_t> stripOfB{0};
    // USB 1.1: strips read into each buffer so far. A painter told to stop
    // still paints a strip that was read, so the last frame is whole.
    std::atomic<uint32_t> stripsReadA{0};
    std::atomic<uint32_t> stripsReadB{0};
    // USB 1.1: a reader's recovery started a new frame; the other reader
    // takes its next strip number from it.
    std::atomic<bool> readerAResynced{false};
    std::atomic<bool> readerBResynced{false};
    // USB 1.1: how the strips of the frame being assembled are turned, taken
    // from the toggles at strip 0 only: a toggle during a frame applies from
    // the next one, so a still is never assembled half turned.
    std::atomic<bool> frameMirrored{false};
    std::atomic<bool> frameFlipped{false};
    // USB 1.1: the still the strips are assembled in, once painter A made it.
    std::atomic<BYTE*> still{nullptr};
    // USB 2.0: pictures drawn so far (counted under the painters' token), and
    // the number of the one the still was made from, under stillLock: the two
    // painters can end at the same time, and the newest picture must win.
    std::atomic<uint32_t> picturesPainted{0};
    std::mutex stillLock;
    uint32_t stillPicture = 0;
};

// What a pipeline thread is started with.
struct LiveLink {
    ViewerApp& app;
    LiveServices& services;
    std::shared_ptr<LiveRun> run;
};

using LiveThreadProc = DWORD(WINAPI*)(void* link);

// Starts `proc` with a copy of `link` at `priority` and closes its handle;
// false when it did not start.
bool StartLiveThread(LiveThreadProc proc, const LiveLink& link, int priority);
// The same, keeping the handle (reader A's); null when it did not start.
HANDLE StartLiveThreadWithHandle(LiveThreadProc proc, const LiveLink& link, int priority);

// Takes over the link a thread was started with.
struct OwnedLink {
    explicit OwnedLink(void* raw) : link(static_cast<LiveLink*>(raw)) {}
    ~OwnedLink() { delete link; }
    OwnedLink(const OwnedLink&) = delete;
    OwnedLink& operator=(const OwnedLink&) = delete;
    LiveLink* link;
};

// Starts one status exchange on a thread other than the reader's, at normal
// priority: a parked one, or a new one when all are busy. A thread started
// afresh for every read costs about a millisecond under Wine, several
// percent of the frames the bus allows.
void StartStatusThread(LiveServices& services);

void Signal(HANDLE event);
void WaitFor(HANDLE event);

// Releases the still and its reduced copy.
void ReleaseStill(ViewerApp& app);
// Makes a copy of the picture the still; false (and streamError 66) when the
// still cannot be allocated.
bool MakeStill(ViewerApp& app, const zvp::PictureHeader& header, const BYTE* bits, uint32_t width,
               uint32_t height);
// Makes a newly painted picture the one Copy takes and, while recording,
// the recorder's: one pass under frameLock per picture.
void PublishPaintedPicture(ViewerApp& app, BYTE* bits, uint32_t width, uint32_t height);
// A picture is about to be released: neither the recorder nor Copy may keep
// pointing at it.
void WithdrawRecordFrame(ViewerApp& app, const BYTE* bits);

// The header of a picture of the given size, as a BITMAPINFO with its zero
// colour entry.
BITMAPINFO PictureInfoOf(const zvp::PictureHeader& header);
bool HeaderForSize(uint32_t width, zvp::PictureHeader& header);

// The pipeline's threads.
DWORD WINAPI FrameReaderA(void* link);
DWORD WINAPI FrameReaderB(void* link);
DWORD WINAPI FramePainterA(void* link);
DWORD WINAPI FramePainterB(void* link);
DWORD WINAPI StripReaderA(void* link);
DWORD WINAPI StripReaderB(void* link);
DWORD WINAPI StripPainterA(void* link);
DWORD WINAPI StripPainterB(void* link);

// The start of reader A common to both speeds: starts painter A, reader B
// and painter B with their run flags set. False when one of them could not
// start; the events of those that did not start are then set as their own
// ends would set them, and streamError is 66.
bool StartPartners(const LiveLink& link, LiveThreadProc painterA, LiveThreadProc readerB,
                   LiveThreadProc painterB);

// How reader A ends (both speeds), after its loop: stops the partners, waits
// for them, releases its buffer, closes the stream and reports. `announced`
// tells whether it set readerStarted; if not, it sets it now and leaves the
// report to the live toggle, which is still waiting for it.
void EndReaderA(const LiveLink& link, BYTE* buffer, bool announced, bool signalFirstFrame);

// A set-up failure of reader A before its loop: the error is set, the events
// the live toggle waits for are set; the toggle reports.
void FailReaderASetUp(const LiveLink& link, bool signalFirstFrame);

// Reader A's buffer of `bytes` (0: the view has no plan), published as
// rawBufferA, and the view's resolution command sent (both speeds). Null when
// either failed; the set-up failure has then been handled as above.
BYTE* SetUpReaderABuffer(const LiveLink& link, uint32_t bytes, uint32_t resolutionCommand,
                         bool signalFirstFrame);

// Reader B's buffer could not be allocated (both speeds): after reader A's
// first turn, live stops with streamError 66 and the partners are woken.
void FailReaderBAllocation(ViewerApp& app);
// How reader B ends (both speeds): stops live and painter B, wakes the
// partners, waits for painter B to give back a buffer it still converts
// (`withPainter`), then releases the buffer and says it has finished.
void EndReaderB(ViewerApp& app, BYTE* buffer, bool withPainter);

// The events and run flag that tell painter A from painter B (both speeds).
struct PainterRole {
    int index;  // the value of lastPainter after this painter's picture
    HANDLE ViewerApp::*ownToken;
    HANDLE ViewerApp::*partnerToken;
    HANDLE ViewerApp::*filled;
    HANDLE ViewerApp::*free;
    HANDLE ViewerApp::*finished;
    std::atomic<uint32_t> ViewerApp::*running;
};
extern const PainterRole kPainterA;
extern const PainterRole kPainterB;

// A painter's buffers could not be allocated (both speeds): it asks for the
// stop, with streamError 66, but still takes its turns without painting until
// the stop reaches it. Its partners go on waiting for its token and its free
// buffer until then; a painter that simply left would keep them waiting for
// ever.
void StopForMissingPicture(ViewerApp& app);
