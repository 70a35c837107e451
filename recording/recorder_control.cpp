#include "recording/recorder_control.h"

#include "app/viewer_app.h"
#include "recording/avi_encoder_thread.h"
#include "recording/pacing_timer.h"

namespace {

// The recorder on the application object it was started for.
DWORD WINAPI RecorderThread(LPVOID app) {
    return RunAviEncoder(*static_cast<ViewerApp*>(app), ProgramRecorderEnvironment());
}

void CloseAndClear(HANDLE& handle) {
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

}  // namespace

bool StartRecorder(ViewerApp& app) {
    {
        CriticalSectionLock lock(app.frameLock);
        app.recordFrame = nullptr;
    }
    CloseAndClear(app.frameEvent);
    CloseAndClear(app.finishedEvent);
    app.frameEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    app.finishedEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (app.frameEvent == nullptr || app.finishedEvent == nullptr) {
        return false;
    }
    app.recordingOn = 1;
    app.recorderThread = CreateThread(nullptr, 0, RecorderThread, &app, CREATE_SUSPENDED, nullptr);
    if (app.recorderThread == nullptr) {
        app.recordingOn = 0;
        return false;
    }
    SetThreadPriority(app.recorderThread, THREAD_PRIORITY_HIGHEST);
    ResumeThread(app.recorderThread);
    return true;
}

void StopRecorder(ViewerApp& app) {
    app.recordingOn = 0;
    KillTimer(app.recordWindow, 1);
    KillTimer(app.recordWindow, 2);
    if (app.pacingTimer) {
        app.pacingTimer->Kill();
    }
    SetEvent(app.frameEvent);
    if (WaitForSingleObject(app.finishedEvent, kRecorderStopWaitMs) != WAIT_OBJECT_0 &&
        app.recorderThread != nullptr) {
        // Stuck in the library for longer than any write takes: give up on it.
        TerminateThread(app.recorderThread, 1);
    }
    CloseAndClear(app.recorderThread);
}
