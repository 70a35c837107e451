// Starting and stopping the recorder thread: the recorder's half of the
// application's recording toggle. Starting creates the two events afresh and
// runs the recorder at the highest priority; stopping asks it to finish,
// waits up to five seconds for the file to be closed and ends a recorder
// stuck in the library after that.
#pragma once

#include <windows.h>

class ViewerApp;

inline constexpr DWORD kRecorderStopWaitMs = 5000;

// False when the events or the thread could not be made (recording stays off).
bool StartRecorder(ViewerApp& app);
void StopRecorder(ViewerApp& app);
