// The recorder thread: for one recording it sets up the media layer for the
// settings in ViewerApp's recording block, then once per pacing tick copies
// the newest painted picture, stamps it with the date, time and caption the
// user asked for, and hands it to the file; it closes the file when recording
// is switched off. Every failure ends the recording with its coded message.
#pragma once

#include <windows.h>

#include <functional>

#include "recording/convert_object.h"
#include "recording/pacing_timer.h"
#include "recording/recorder_messages.h"
#include "ui/program_messages.h"

class ViewerApp;

// What the recorder needs from the rest of the program. The program gives its
// own end of a recording; tests shorten the time limit, cap the file size,
// capture the messages, make one step fail or run the recording on a clock
// and a multimedia timer of their own.
struct RecorderEnvironment {
    // The recording-ended operation, called on the recorder thread after a
    // failure.
    std::function<void(ViewerApp&)> recordingEnded;
    // Milliseconds in one minute of the capture time limit.
    UINT limitMinuteMs = 60'000;
    zvp::recording::ConvertOptions convertOptions;
    // A step to fail as if its call had failed.
    RecorderStep failAt = RecorderStep::kNone;
    // Told on the recorder thread once a failed recording has freed its
    // objects and closed its file: from then on the recorder only shows its
    // message and ends, however long the user takes to read it.
    std::function<void()> leftTheLibrary;
    // The milliseconds the pacing counts from the start of the recording.
    std::function<DWORD()> tickCount = [] { return GetTickCount(); };
    // The local time a picture is stamped with, read when it is taken.
    std::function<SYSTEMTIME()> localTime = [] {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        return now;
    };
    // The multimedia timer that wakes the recorder for each picture.
    const MultimediaTimerApi* timerApi = &SystemTimerApi();
};

// The Video Panel's answer, on its own thread, to kRecordingTimersMessage
// (ui/program_messages.h), which the recorder posts instead of setting the
// timers itself, since a window's timers belong to the thread that owns it:
// the time-limit and clock timers set or killed. A start that arrives after
// the recording has already stopped sets nothing.
void ApplyRecordingTimers(const ViewerApp& app, HWND panel, WPARAM start, LPARAM limitMs);

// What a recording ended by failure needs when the caller gives no other end:
// recording off, the panel's timers 1 and 2 and the pacing event killed, the
// thread handle closed unless a stop has already taken it, and the panel told.
void EndRecordingAfterFailure(ViewerApp& app);

// Runs one recording for app; returns 0.
DWORD RunAviEncoder(ViewerApp& app, const RecorderEnvironment& environment);
