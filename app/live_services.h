// Everything the live pipeline asks of the rest of the program: the camera's
// data pipe and control exchange, the picture work, the draws, the failure
// reports and the other windows it tells about live and still. The program
// passes the real services (live_services_win32.cpp); tests pass a camera and
// windows of their own, so every path of the threads can be driven in-process.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "device/request_workers.h"
#include "ui/coded_message.h"

class ViewerApp;
namespace zvp {
struct PictureHeader;
}  // namespace zvp

// The buffers the pipeline's threads allocate as they start, by their owner.
enum class LiveBuffer { ReaderA, ReaderB, PainterA, PainterB, StripStill, RecoveredStrip };

class LiveServices {
public:
    virtual ~LiveServices() = default;

    // Locked global memory for one of the pipeline's buffers (`memory` may be
    // null); null when there is none. Tests make chosen ones fail.
    virtual BYTE* AllocateBuffer(LiveBuffer buffer, SIZE_T bytes, HGLOBAL* memory);

    // The data pipe (pipe 1) on the camera's stream handle. ReadPipe and
    // ResetPipe return 0 on success; -1 means no handle or a timed-out request.
    virtual int ResetPipe(uint32_t pipe) = 0;
    virtual bool OpenStream() = 0;
    virtual void CloseStream(bool closeIt) = 0;
    virtual int ReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size) = 0;

    // The control exchange: the reply, or 0xFFFFFFFF when the request failed.
    virtual uint32_t SendCommand(uint32_t command) = 0;
    virtual void ExchangeStatus() = 0;
    virtual void DisableAllControls() = 0;
    virtual void ReportStreamError() = 0;
    virtual void ReportControlError() = 0;

    // The filter pass of modes 1 to 4 over a converted picture; 0 on failure.
    virtual int ApplyToolkitFilter(uint8_t* bits, const zvp::PictureHeader& header,
                                   uint8_t mode) = 0;

    // The renderer's two draws (see renderer.h).
    virtual void DrawUsb2(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                          bool overlay) = 0;
    virtual void DrawUsb1(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                          bool overlay) = 0;

    // A coded message box owned by the main window (the screen test's).
    virtual void ShowMessage(const zvp::ui::CodedMessage& message) = 0;
    // The same shown by the main window's own thread while the caller goes
    // on: a warning must not hold up the painter that finds its reason.
    // `message` must be a constant that outlives the windows.
    virtual void PostWarning(const zvp::ui::CodedMessage& message) = 0;

    // Other parts of the program.
    virtual void ToggleRecording() = 0;
    // False when the capture failed and has been reported.
    virtual bool CaptureFullStill() = 0;
    // Tells the control panel, the mini panel and the recording dialog's
    // "DIP" button whether live runs (true) or a still is shown (false).
    virtual void ShowLiveState(bool live) = 0;
    virtual void ScreenSaverOff() = 0;

    // Status exchanges still running; their services must outlive them.
    std::atomic<int> statusThreadsRunning{0};
    // The threads the status exchanges run on, parked between exchanges.
    zvp::RequestWorkers statusWorkers;
};
