/*
 * Checks that calls changing a window come from the thread that owns it, since each wrapper below
 * runs CheckWindowThread before its Win32 call. Checking is on in debug builds, and in release
 * builds when an environment variable starts with 1. A live ScopedWindowThreadRecord also turns
 * checking on and records violations instead of aborting. One process-wide record under a mutex is
 * shared by nested scopes.
 */
#include "ui/window_thread.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zvp::ui {
namespace {

constexpr char kCheckVariable[] = "ZVP_CHECK_WINDOW_THREADS";

bool CheckedByBuildOrEnvironment() {
#ifndef NDEBUG
    return true;
#else
    char value[8] = {};
    const DWORD length = ::GetEnvironmentVariableA(kCheckVariable, value, sizeof value);
    // GetEnvironmentVariableA returns 0 for an unset variable and the size it needs when the
    // buffer is too small, so both leave checking off. A value of "1" returns 1 and turns it on.
    return length > 0 && length < sizeof value && value[0] == '1';
#endif
}

struct Record {
    std::mutex lock;
    int scopes = 0;
    std::vector<std::string> violations;
};

Record& TheRecord() {
    static Record record;
    return record;
}

bool Checked() {
    // The build and environment answer is read once, and only the scope count is looked up on each
    // call.
    static const bool byBuild = CheckedByBuildOrEnvironment();
    if (byBuild) {
        return true;
    }
    Record& record = TheRecord();
    std::lock_guard guard(record.lock);
    return record.scopes > 0;
}

}  // namespace

bool OwnsWindow(HWND window) {
    if (window == nullptr || !::IsWindow(window)) {
        // A null or destroyed window is let through, since no thread owns it.
        return true;
    }
    return ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
}

void CheckWindowThread(HWND window, const char* change) {
    if (!Checked() || OwnsWindow(window)) {
        return;
    }
    Record& record = TheRecord();
    {
        std::lock_guard guard(record.lock);
        if (record.scopes > 0) {
            record.violations.emplace_back(change);
            return;
        }
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s on window %p from thread %lu, which does not own it\n",
                  change, static_cast<void*>(window), ::GetCurrentThreadId());
    ::OutputDebugStringA(line);
    std::fputs(line, stderr);
    // abort does not flush streams, so stderr is flushed first and the line is not lost.
    std::fflush(stderr);
    std::abort();
}

void EnableWindowChecked(HWND window, bool enabled) {
    CheckWindowThread(window, "EnableWindow");
    ::EnableWindow(window, enabled ? TRUE : FALSE);
}

void ShowWindowChecked(HWND window, int command) {
    CheckWindowThread(window, "ShowWindow");
    ::ShowWindow(window, command);
}

void SetWindowTextChecked(HWND window, const wchar_t* text) {
    CheckWindowThread(window, "SetWindowText");
    ::SetWindowTextW(window, text);
}

void StartWindowTimer(HWND window, UINT_PTR timer, UINT periodMs) {
    CheckWindowThread(window, "SetTimer");
    ::SetTimer(window, timer, periodMs, nullptr);
}

void StopWindowTimer(HWND window, UINT_PTR timer) {
    CheckWindowThread(window, "KillTimer");
    ::KillTimer(window, timer);
}

ScopedWindowThreadRecord::ScopedWindowThreadRecord() {
    Record& record = TheRecord();
    std::lock_guard guard(record.lock);
    // Only the outermost scope clears earlier violations, and inner scopes add to the same list.
    if (record.scopes++ == 0) {
        record.violations.clear();
    }
}

ScopedWindowThreadRecord::~ScopedWindowThreadRecord() {
    Record& record = TheRecord();
    std::lock_guard guard(record.lock);
    --record.scopes;
}

std::vector<std::string> ScopedWindowThreadRecord::Violations() const {
    Record& record = TheRecord();
    std::lock_guard guard(record.lock);
    return record.violations;
}

}  // namespace zvp::ui
