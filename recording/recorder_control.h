// Starting and stopping the recorder thread: the recorder's half of the
// application's recording toggle. Starting creates the two events afresh and
// runs the recorder at the highest priority; stopping asks it to finish and
// waits for it to end: up to five seconds for the file to be closed, after
// which a recorder stuck in the library is ended, and for as long as the user
// takes to read the message of a recorder that has failed while finishing.
#pragma once

#include <windows.h>

#include "recording/avi_encoder_thread.h"

class ViewerApp;

inline constexpr DWORD kRecorderStopWaitMs = 5000;

// False when the events or the thread could not be made (recording stays off).
// A recording that fails ends with EndRecordingAfterFailure.
bool StartRecorder(ViewerApp& app);
// The same with a recorder environment of the caller's (the program's end of
// a recording; tests make steps fail).
bool StartRecorderWith(ViewerApp& app, RecorderEnvironment environment);
void StopRecorder(ViewerApp& app);
// The same with a limit of the caller's for a recorder still at its work.
void StopRecorderWithin(ViewerApp& app, DWORD limitMs);
// Whether the last stop saw the recorder finish normally, its file closed
// whole; false after a failure (shown or still on screen), a recorder that
// was given up on, or a stop that found the recorder already ending.
bool LastStopEndedWhole();
