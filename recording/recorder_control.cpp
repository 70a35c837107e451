#include "recording/recorder_control.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "app/viewer_app.h"
#include "recording/file_sink.h"
#include "recording/pacing_timer.h"
#include "ui/program_messages.h"
#include "ui/window_thread.h"

namespace {

// What one recorder thread runs on; the thread owns it.
struct RecorderRun {
    ViewerApp& app;
    RecorderEnvironment environment;
};

DWORD WINAPI RecorderThread(LPVOID parameter) {
    const std::unique_ptr<RecorderRun> run(static_cast<RecorderRun*>(parameter));
    return RunAviEncoder(run->app, run->environment);
}

// Set by the recorder once a failed recording has closed its file; the one
// recorder of the program at a time.
std::atomic<bool> recorderLeftTheLibrary{false};

std::atomic<bool> lastStopEndedWhole{false};

// How often a waiting stop looks for messages sent to its windows even when
// none woke it, so that the system never takes the screen for hung.
constexpr DWORD kStopPollMs = 500;

// Waits for the recorder to end, normally or by failure. Meanwhile the
// messages other threads send to this thread's windows are handled (and only
// those: no input, timer or posted message runs in the middle of a stop): the
// recorder's failure box, owned by the main window, and its turning the main
// window back to not-recording both wait for them. A recorder still in the
// library after the limit is given up on; one that has left it only waits
// for the user to read its message.
enum class RecorderEnd { kFinished, kEnded, kGivenUp };
RecorderEnd WaitForRecorder(HANDLE finished, HANDLE thread, DWORD limitMs) {
    const HANDLE ends[] = {finished, thread};
    const DWORD started = GetTickCount();
    for (;;) {
        const DWORD waited = GetTickCount() - started;
        const bool limitless = recorderLeftTheLibrary;
        if (!limitless && waited >= limitMs) {
            return RecorderEnd::kGivenUp;
        }
        const DWORD slice = limitless ? kStopPollMs : std::min(kStopPollMs, limitMs - waited);
        const DWORD result = MsgWaitForMultipleObjects(2, ends, FALSE, slice, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0) {
            return RecorderEnd::kFinished;
        }
        if (result == WAIT_OBJECT_0 + 1) {
            return RecorderEnd::kEnded;
        }
        if (result == WAIT_FAILED) {
            return RecorderEnd::kGivenUp;
        }
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

void CloseAndClear(HANDLE& handle) {
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

}  // namespace

bool StartRecorder(ViewerApp& app) {
    return StartRecorderWith(app, {.recordingEnded = EndRecordingAfterFailure});
}

bool StartRecorderWith(ViewerApp& app, RecorderEnvironment environment) {
    {
        zvp::ui::CriticalSectionLock lock(app.frameLock);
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
    recorderLeftTheLibrary = false;
    environment.leftTheLibrary = [previous = std::move(environment.leftTheLibrary)] {
        recorderLeftTheLibrary = true;
        if (previous) {
            previous();
        }
    };
    auto run = std::make_unique<RecorderRun>(RecorderRun{app, std::move(environment)});
    app.recorderThread =
        CreateThread(nullptr, 0, RecorderThread, run.get(), CREATE_SUSPENDED, nullptr);
    if (app.recorderThread == nullptr) {
        app.recordingOn = 0;
        return false;
    }
    run.release();  // the thread's now
    SetThreadPriority(app.recorderThread, THREAD_PRIORITY_HIGHEST);
    ResumeThread(app.recorderThread);
    return true;
}

void StopRecorder(ViewerApp& app) {
    StopRecorderWithin(app, kRecorderStopWaitMs);
}

void StopRecorderWithin(ViewerApp& app, DWORD limitMs) {
    lastStopEndedWhole = false;
    app.recordingOn = 0;
    zvp::ui::StopWindowTimer(app.recordWindow, zvp::ui::kRecordLimitTimer);
    zvp::ui::StopWindowTimer(app.recordWindow, zvp::ui::kRecordClockTimer);
    if (app.pacingTimer) {
        app.pacingTimer->Kill();
    }
    SetEvent(app.frameEvent);
    // Taken from the recorder, which closes it itself when it ends by failure
    // and finds it still there. Not there: the recorder has already closed
    // its file and is ending.
    HANDLE thread = InterlockedExchangePointer(&app.recorderThread, nullptr);
    if (thread == nullptr) {
        return;
    }
    const RecorderEnd end = WaitForRecorder(app.finishedEvent, thread, limitMs);
    if (end == RecorderEnd::kGivenUp) {
        // Stuck in the library for longer than any write takes: give up on
        // it, and close its file, whole as its last checkpoint left it.
        TerminateThread(thread, 1);
        zvp::recording::FileSink::CloseFilesOfAbandonedRecording();
    }
    CloseHandle(thread);
    lastStopEndedWhole = end == RecorderEnd::kFinished;
}

bool LastStopEndedWhole() {
    return lastStopEndedWhole;
}
