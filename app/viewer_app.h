// The application object: the one place where state shared by more than one
// window or thread lives — window handles, the live pipeline's buffers, events
// and run flags, the camera status words, the queued camera command, the still,
// the image-processing parameters and the recording block.
//
// The program has exactly one (see process_objects.cpp); tests build their own.
// Values that one thread writes and another polls are atomics of the width the
// design gives them, so that the polling is well defined; everything handed
// over in bulk (buffers, the still) travels through the pipeline's events.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "app/view_modes.h"
#include "imaging/pen_drawing.h"
#include "ui/critical_section.h"

class PacingTimer;

// Reasons carried from the thread that meets a fatal failure to its report.
enum StreamErrorCode : uint32_t {
    kStreamReadFailedUsb2 = 49,  // "Error (ABK00005)"
    kStreamReadFailedUsb1 = 50,  // "Error (ABK00006)"
    kStreamFilterFailed = 65,    // "Error (AIG00001)"
    kStreamAllocFailed = 66,     // "Error (AIG00002)"
};
enum ControlErrorCode : uint32_t {
    kControlNotReady = 3,        // start-up reports it itself
    kControlOpenFailed = 17,     // start-up reports it itself
    kControlRequestFailed = 33,  // "ERROR (AEP00003)"
    kControlQueryFailed = 34,    // "ERROR (AEP00004)"
    kControlReaderAlloc = 66,    // "Error (AIG00002)", like every failed allocation
};

// Indices into ViewerApp::placement.
enum PlacementIndex { kDestX = 0, kDestY, kTextBottom, kSrcX, kSrcY, kPlacementCount };

// A 24-bit picture header followed by its one (zero) colour entry: 44 bytes.
static_assert(sizeof(BITMAPINFO) == 44, "picture header with one colour entry");

using Flag = std::atomic<uint32_t>;

// The pacing timer is made by the recorder and deleted through whatever
// deleter its maker stored with it, so this header needs no recorder types.
using PacingTimerHolder = std::unique_ptr<PacingTimer, void (*)(PacingTimer*)>;

class ViewerApp {
public:
    ViewerApp();
    virtual ~ViewerApp();
    ViewerApp(const ViewerApp&) = delete;
    ViewerApp& operator=(const ViewerApp&) = delete;

    // Stores a camera command for the next status exchange to send. A second
    // call before that exchange replaces the first: only the latest is sent.
    void QueueCommand(uint32_t command);

    // Closes any of the pipeline's fourteen events that exists and creates
    // them anew (auto-reset, unnamed, non-signalled). Returns false when the
    // system refused an event.
    bool CreatePipelineEvents();

    // --- Window handles ---
    HWND mainWindow = nullptr;
    HWND controlPanelWindow = nullptr;
    HWND miniPanelWindow = nullptr;
    HWND splashWindow = nullptr;
    HWND dipWindow = nullptr;
    HWND aboutWindow = nullptr;
    HWND optionsWindow = nullptr;
    HWND recordWindow = nullptr;

    // --- Camera link and pipeline state ---
    zvp::ui::CriticalSection deviceLock;
    std::atomic<BYTE*> rawBufferA{nullptr};
    std::atomic<BYTE*> rawBufferB{nullptr};
    std::atomic<uint32_t> pendingCommand{0};
    std::atomic<uint32_t> pollPhase{0};
    Flag stripResyncA{0};
    Flag stripResyncB{0};
    Flag errorReportArmed{1};
    uint32_t histogram[256] = {};
    std::atomic<uint8_t> dipThreshold{128};
    std::atomic<uint32_t> dipParam1{180};
    std::atomic<uint32_t> dipParam2{8};
    std::atomic<uint8_t> panelFunction{0};
    Flag saveBusy{0};
    Flag printBusy{0};
    Flag quickSaveBusy{0};
    Flag highSpeed{0};
    std::atomic<uint8_t> dipMode{128};
    std::atomic<uint8_t> viewMode{kViewHalf};
    std::atomic<uint8_t> requestedViewMode{kViewHalf};
    int32_t placement[kPlacementCount] = {};
    Flag swallowSpace{1};
    std::atomic<uint32_t> lastScreenWidth{1280};
    std::atomic<uint32_t> lastScreenHeight{1024};
    Flag resendMode{0};
    HGLOBAL stillMemory = nullptr;
    BYTE* stillBits = nullptr;
    BITMAPINFO stillInfo = {};
    uint32_t stillWidth = 0;
    uint32_t stillHeight = 0;
    // How the still was turned when its picture was converted. A toggle just
    // before a stop can come after that, so it may differ from mirrorOn and
    // flipOn; a toggle on the still turns it only where it differs.
    Flag stillMirrored{0};
    Flag stillFlipped{0};
    std::atomic<int32_t> lastPainter{-1};
    HGLOBAL previewMemory = nullptr;
    BYTE* previewBits = nullptr;
    BITMAPINFO previewInfo = {};
    Flag painterARunning{0};
    Flag painterBRunning{0};
    Flag liveRunning{0};
    Flag readerBRunning{0};
    Flag stillShown{0};

    // The pipeline's events (auto-reset) and reader A's thread handle.
    HANDLE readDoneA = nullptr;
    HANDLE readDoneB = nullptr;
    HANDLE filledA = nullptr;
    HANDLE filledB = nullptr;
    HANDLE freeA = nullptr;
    HANDLE freeB = nullptr;
    HANDLE paintDoneA = nullptr;
    HANDLE paintDoneB = nullptr;
    HANDLE firstFrameShown = nullptr;
    HANDLE readerStarted = nullptr;
    HANDLE readerThread = nullptr;
    HANDLE readerFinished = nullptr;
    HANDLE readerBFinished = nullptr;
    HANDLE painterAFinished = nullptr;
    HANDLE painterBFinished = nullptr;

    HHOOK keyboardHook = nullptr;
    HHOOK mouseHook = nullptr;
    // Live video switched the system screen saver off; the end of the program
    // switches it back on (screen_saver.h).
    Flag screenSaverSwitchedOff{0};
    Flag cameraReady{0};
    std::atomic<uint32_t> areaWidth{0};
    std::atomic<uint32_t> areaHeight{0};
    std::atomic<uint32_t> streamError{0};
    std::atomic<uint32_t> controlError{0};
    std::atomic<uint32_t> status1{0};
    std::atomic<uint32_t> status2{0};
    std::atomic<uint32_t> lastStatus1{0xFFFFFFFF};
    std::atomic<uint32_t> lastStatus2{0xFFFFFFFF};
    Flag commandPending{0};
    Flag miniPanelShown{0};
    Flag controlPanelShown{1};
    Flag recordPanelShown{0};
    Flag zoomShown{0};
    std::atomic<uint32_t> zoomReply{0};
    Flag irisShown{0};
    std::atomic<uint32_t> irisReply{0};
    Flag safeMode{0};
    HANDLE instanceMutex = nullptr;
    std::atomic<uint32_t> delayTime{0};
    Flag alwaysFull{0};
    Flag fullInEffect{0};
    zvp::ui::CriticalSection frameLock;

    // --- Recording block ---
    PacingTimerHolder pacingTimer{nullptr, nullptr};
    Flag recordingOn{0};
    BSTR outputFileName = nullptr;
    std::atomic<uint8_t> compressionCode{12};
    Flag limitEnabled{0};
    std::atomic<uint32_t> limitMinutes{60};
    std::atomic<uint64_t> estimatedSizeKB{0};
    Flag timeStampOn{0};
    Flag captionOn{0};
    char captionText[51] = {};  // bytes in the Korean code page, zero-terminated
    std::atomic<uint32_t> recordStartTick{0};
    std::atomic<int32_t> frameRate{15};
    BYTE* recordFrame = nullptr;  // written and read under frameLock
    // The newest picture the painters drew, live, whether recording or not,
    // for Copy: its bits and size, written and read under frameLock. The
    // painter that wrote it converts into it again only after its partner
    // has published the next one.
    const BYTE* shownFrame = nullptr;
    uint32_t shownFrameWidth = 0;
    uint32_t shownFrameHeight = 0;
    HANDLE recorderThread = nullptr;
    HANDLE frameEvent = nullptr;
    HANDLE finishedEvent = nullptr;
    std::atomic<uint32_t> framesDelivered{0};
    // 0: every picture is recorded; otherwise one picture is taken every so
    // many seconds (1, 5, 10, 30 or 60) and written at the frame rate.
    std::atomic<uint32_t> recordIntervalSeconds{0};

    // --- What the user does to the picture (context menu and keys) ---
    Flag mirrorOn{0};                   // left and right swapped, kept in the settings
    Flag flipOn{0};                     // top and bottom swapped, kept in the settings
    Flag penOn{0};                      // a left-button drag on the picture draws
    std::atomic<uint8_t> penColour{0};  // a zvp::PenColour, red at start
    zvp::PenDrawing penDrawing;

private:
    std::array<HANDLE*, 14> PipelineEvents();
    void ClosePipelineEvents();
};

// A fatal failure has been met (its error code is set) or reported (a
// report's message has been shown): the program is closing. Live is not
// started again and the controls the report disabled are not given back.
inline bool FatalFailureMet(const ViewerApp& app) {
    return app.streamError != 0 || app.controlError != 0 || app.errorReportArmed == 0;
}

// Buffers of the movable global heap, zero-filled and locked while in use.
// AllocateLockedBuffer returns the locked address (null on failure) and the
// handle through `memory`; FreeLockedBuffer takes the locked address.
BYTE* AllocateLockedBuffer(SIZE_T bytes, HGLOBAL* memory);
void FreeLockedBuffer(BYTE* bits);
