// Every message the program posts to its own windows and every window timer,
// in one place.
//
// Worker threads never change a window themselves: they post one of these
// messages and the window's own thread acts on it. Keeping the numbers
// together is what keeps two of them from ever meaning the same thing to one
// window, and lets a reader see at a glance who asks which window for what.
#pragma once

#include <windows.h>

namespace zvp::ui {

// --- Posted messages (WM_APP + n). ---

// To the main window, from a pipeline thread that met a fatal failure: stop
// the recording if one still runs, disable every control of every window,
// and report the failure (wParam kStreamFailure or kControlFailure), which
// ends the program.
inline constexpr UINT kStopRecordingMessage = WM_APP + 0x20;
inline constexpr UINT kDisableAllControlsMessage = WM_APP + 0x21;
inline constexpr UINT kReportFailureMessage = WM_APP + 0x22;
inline constexpr WPARAM kStreamFailure = 0;
inline constexpr WPARAM kControlFailure = 1;
// To any skinned window: the state its controls follow has changed; it sets
// them again (UpdateUI).
inline constexpr UINT kUpdateUIMessage = WM_APP + 0x24;
// To the main window, from the recorder that ended a recording by itself:
// show the recording state (wParam 1 recording, 0 not).
inline constexpr UINT kRecordingStateMessage = WM_APP + 0x23;

// To the mini panel and the control panel: a Save As or print worker has
// ended, their capture buttons are usable again.
inline constexpr UINT kCaptureButtonsBackMessage = WM_APP + 0x40;
// To the control panel: a status exchange handed over status word 1
// (wParam the word, lParam the word it was given before), status word 2
// (the same), or status word 2 while live video runs (wParam the word).
inline constexpr UINT kStatus1Message = WM_APP + 0x41;
inline constexpr UINT kStatus2Message = WM_APP + 0x42;
inline constexpr UINT kStatus2RulesMessage = WM_APP + 0x43;
// To the Video Panel: the recorder ended a recording after a failure and has
// shown why; the panel goes back to idle.
inline constexpr UINT kRecordingEndedMessage = WM_APP + 0x30;
// To the Video Panel: start (wParam 1; lParam the time limit in ms, 0 for
// none) or stop (wParam 0) the recording timers.
inline constexpr UINT kRecordingTimersMessage = WM_APP + 0x31;
// To the Video Panel, from its capture-process worker: the settings passed
// their checks and the file is chosen; the panel starts the recording.
inline constexpr UINT kCaptureCheckedMessage = WM_APP + 0x32;
// To the Video Panel: the recording interval, chosen outside the panel, has
// changed; the panel shows the size estimate for it.
inline constexpr UINT kRecordIntervalChosenMessage = WM_APP + 0x33;
// To any window that shows coded messages for other threads: show the
// message whose address is lParam (see PostCodedMessage).
inline constexpr UINT kShowPostedMessage = WM_APP + 0x50;
// To the page-setup dialog, from its own hook: apply the margins it opened
// with once the common dialog has finished setting up its controls.
inline constexpr UINT kApplyOpeningMarginsMessage = WM_APP + 0x135;

// --- Window timers, by the window that owns them. ---

// Main window: while a still is shown, timer 1 repaints it and runs the
// status exchange; timer 2 ends the program after a failure report.
inline constexpr UINT_PTR kMainStillTimer = 1;
inline constexpr UINT kMainStillTimerPeriodMs = 100;
inline constexpr UINT_PTR kEndProgramTimer = 2;
inline constexpr UINT kEndProgramDelayMs = 100;

// Control panel: the number-choice time-out and the zoom and iris readings,
// which stay on the picture for a while after their button is let go (the
// mini panel and the Video Panel arm the same timers).
inline constexpr UINT_PTR kNumberChoiceTimer = 1;
inline constexpr UINT_PTR kZoomReadingTimer = 2;
inline constexpr UINT_PTR kIrisReadingTimer = 3;
inline constexpr UINT kReadingShownMs = 2000;

// Mini panel: hides the panel when the pointer has left it.
inline constexpr UINT_PTR kMiniHideTimer = 1;

// Video Panel: the time limit and the clock of a recording, and the delay
// and repeat of the held frame-rate and limit buttons.
inline constexpr UINT_PTR kRecordLimitTimer = 1;
inline constexpr UINT_PTR kRecordClockTimer = 2;
inline constexpr UINT kRecordClockPeriodMs = 1000;
inline constexpr UINT_PTR kFrameStepDelayTimer = 3;
inline constexpr UINT_PTR kFrameStepRepeatTimer = 4;
inline constexpr UINT_PTR kLimitStepDelayTimer = 5;
inline constexpr UINT_PTR kLimitStepRepeatTimer = 6;

}  // namespace zvp::ui
