// Windows are changed only by the thread that owns them.
//
// A worker that enables, shows, retitles or times another thread's window
// makes the two threads wait on each other's message queues and can leave a
// window half-changed while its owner draws it; workers post one of the
// program's messages (ui/program_messages.h) instead. The small wrappers
// below are how the program changes windows, and in a checked run each of
// them verifies that the caller owns the window.
//
// Checked runs: every build without NDEBUG, and any build started with the
// environment variable ZVP_CHECK_WINDOW_THREADS=1 (the test harness sets it
// for the program under test). A change from the wrong thread then ends the
// program with a line on standard error, unless a ScopedWindowThreadRecord
// is collecting them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zvp::ui {

// True when the calling thread owns `window`. A null or destroyed window
// counts as owned: there is nothing on it to change.
bool OwnsWindow(HWND window);

// In a checked run, reports a change named `change` made to `window` from a
// thread that does not own it.
void CheckWindowThread(HWND window, const char* change);

// The changes the program makes to windows, each checked.
void EnableWindowChecked(HWND window, bool enabled);
void ShowWindowChecked(HWND window, int command);
void SetWindowTextChecked(HWND window, const wchar_t* text);
void StartWindowTimer(HWND window, UINT_PTR timer, UINT periodMs);
void StopWindowTimer(HWND window, UINT_PTR timer);

// While one of these lives, checks run whatever the build, and changes from
// the wrong thread are recorded instead of ending the program. For tests.
class ScopedWindowThreadRecord {
public:
    ScopedWindowThreadRecord();
    ScopedWindowThreadRecord(const ScopedWindowThreadRecord&) = delete;
    ScopedWindowThreadRecord& operator=(const ScopedWindowThreadRecord&) = delete;
    ~ScopedWindowThreadRecord();

    // The names of the changes made from the wrong thread, in order.
    std::vector<std::string> Violations() const;
};

}  // namespace zvp::ui
