/*
 * Carries the application's control traffic to the camera and turns a broken exchange or stream
 * into one report. SendCommand and SendCommandOnce hold deviceLock for the whole vendor request,
 * so requests from different threads never interleave on the device. ExchangeStatus either sends
 * the queued command or asks for one word per call, alternating through pollPhase, and passes
 * changed status words to the panel. ReportStreamError and ReportControlError map the recorded
 * error code to its message, show at most one box through errorReportArmed and arm the end-program
 * timer.
 */
#include "app/camera_link.h"

#include <atomic>

#include "device/camera_commands.h"
#include "ui/message_box.h"
#include "ui/window_thread.h"

namespace {

using zvp::ui::CodedMessage;

// A good reply is stored into `into`; a failed one leaves the last known word in place. The reply
// is returned either way, so the caller can still see the failure.
uint32_t Query(ViewerApp& app, zvp::CameraDevice& camera, uint32_t query,
               std::atomic<uint32_t>& into) {
    const uint32_t reply = SendCommand(app, camera, query);
    if (reply != zvp::kCommandFailed) {
        into = reply;
    }
    return reply;
}

// Hands a status word over when its low half changed since the last hand-over.
// The first accepted word always goes over: the "nothing yet" mark becomes the
// word's complement first, which differs from it in every bit.
bool Changed(uint32_t word, std::atomic<uint32_t>& last) {
    if (last == kNothingHandedOver) {
        last = ~word;
    }
    // Only the low 16 bits count: word 0x00010005 against last 0x00020005 gives 0x00030000, which
    // masks to 0, so nothing is handed over.
    return ((word ^ last) & 0xFFFF) != 0;
}

void CheckStatus(ViewerApp& app, StatusHandOver* panel) {
    if (panel == nullptr) {
        return;  // the panel takes over the words once it exists
    }
    // Each word is read once, so the check, the comparison and the remembered value all use the
    // same value.
    const uint32_t status1 = app.status1;
    if (zvp::IsStatus1(status1) && Changed(status1, app.lastStatus1)) {
        panel->UpdateStatus1();
        // The word is remembered only after the panel took it; a word failing IsStatus1 is neither
        // handed over nor remembered.
        app.lastStatus1 = status1;
    }
    const uint32_t status2 = app.status2;
    if (zvp::IsStatus2(status2) && Changed(status2, app.lastStatus2)) {
        panel->UpdateStatus2();
        // The live part of status2 goes over only while no still is shown.
        if (!app.stillShown) {
            panel->UpdateStatus2Live();
        }
        app.lastStatus2 = status2;
    }
}

// Shows `message` if the report is still armed; the first report disarms it,
// so two failures in a row show one box. Two threads may report at once.
void Report(ViewerApp& app, const CodedMessage* message) {
    if (message != nullptr) {
        uint32_t armed = 1;
        // Swapping 1 for 0 lets one caller win; every later caller, on any thread, finds 0 and
        // returns with no second box or timer.
        if (!app.errorReportArmed.compare_exchange_strong(armed, 0)) {
            return;
        }
        zvp::ui::ShowCodedMessage(app.mainWindow, *message);
    } else if (!app.errorReportArmed) {
        return;
    }
    ArmEndProgramTimer(app.mainWindow);
}

// Returning TRUE keeps EnumChildWindows going over every child.
BOOL CALLBACK DisableChild(HWND child, LPARAM) {
    zvp::ui::EnableWindowChecked(child, false);
    return TRUE;
}

}  // namespace

uint32_t SendCommand(ViewerApp& app, zvp::CameraDevice& camera, uint32_t command) {
    uint8_t reply[zvp::kReplySize] = {};
    zvp::ui::CriticalSectionLock lock(app.deviceLock);
    const int result =
        camera.SendVendorRequestRetrying(zvp::kCameraRequest, command, reply, sizeof reply);
    // A result of -1 after the retries becomes kCommandFailed; any other result assembles the
    // reply buffer.
    return result == -1 ? zvp::kCommandFailed : zvp::AssembleReply(reply);
}

uint32_t SendCommandOnce(ViewerApp& app, zvp::CameraDevice& camera, uint32_t command) {
    uint8_t reply[zvp::kReplySize] = {};
    zvp::ui::CriticalSectionLock lock(app.deviceLock);
    const int result = camera.SendVendorRequest(zvp::kCameraRequest, command, reply, sizeof reply);
    // Unlike SendCommand, a nonzero result is returned as it is, so the caller sees how the single
    // attempt failed.
    return result == 0 ? zvp::AssembleReply(reply) : static_cast<uint32_t>(result);
}

void ExchangeStatus(ViewerApp& app, zvp::CameraDevice& camera, StatusHandOver* panel) {
    if (app.commandPending) {
        // Cleared before sending, so a failed command is not sent again.
        app.commandPending = 0;
        if (SendCommand(app, camera, app.pendingCommand) == zvp::kCommandFailed) {
            app.controlError = kControlRequestFailed;
        }
        return;
    }
    // Two calls cover both words: phase 0 with zoom shown asks for the zoom reading, then phase 1
    // with iris hidden asks for status2.
    const bool firstWord = app.pollPhase == 0;
    Flag& readingShown = firstWord ? app.zoomShown : app.irisShown;
    if (readingShown) {
        if (Query(app, camera, firstWord ? kZoomQuery : kIrisQuery,
                  firstWord ? app.zoomReply : app.irisReply) == zvp::kCommandFailed) {
            app.controlError = kControlQueryFailed;
            // Returning before the phase flips means the same word is asked for again on the next
            // call.
            return;
        }
    } else {
        if (Query(app, camera, firstWord ? kStatus1Query : kStatus2Query,
                  firstWord ? app.status1 : app.status2) == zvp::kCommandFailed) {
            app.controlError = kControlRequestFailed;
            return;
        }
        CheckStatus(app, panel);
    }
    app.pollPhase = firstWord ? 1 : 0;
}

void ReportStreamError(ViewerApp& app) {
    switch (app.streamError) {
        case kStreamReadFailedUsb2:
            return Report(app, &kStreamReadFailedUsb2Message);
        case kStreamReadFailedUsb1:
            return Report(app, &kStreamReadFailedUsb1Message);
        case kStreamFilterFailed:
            return Report(app, &kFilterFailedMessage);
        case kStreamAllocFailed:
            return Report(app, &kAllocFailedMessage);
        default:
            return Report(app, nullptr);
    }
}

void ReportControlError(ViewerApp& app) {
    switch (app.controlError) {
        case kControlRequestFailed:
            return Report(app, &kControlRequestFailedMessage);
        case kControlQueryFailed:
            return Report(app, &kControlQueryFailedMessage);
        case kControlReaderAlloc:
            // Said like the other buffers that cannot be had, rather than
            // ending the program without a word.
            return Report(app, &kAllocFailedMessage);
        default:
            return Report(app, nullptr);
    }
}

void DisableAllControls(ViewerApp& app, const std::function<void()>& disableRecordPanel) {
    for (HWND window : {app.mainWindow, app.controlPanelWindow, app.miniPanelWindow}) {
        if (window != nullptr) {
            EnumChildWindows(window, DisableChild, 0);
        }
    }
    if (app.recordWindow != nullptr) {
        if (disableRecordPanel) {
            disableRecordPanel();
        } else {
            EnumChildWindows(app.recordWindow, DisableChild, 0);
        }
    }
}
