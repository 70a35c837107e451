// Finding the windows of a program under test and reading their state from
// outside: top-level windows by title, class or a control they hold, and the
// text, visibility and enabled state of any window or control.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/harness/wait.h"

namespace zvp::harness {

// What a wanted top-level window looks like; every field that is set must
// match. A dialog is told apart by a control id only it has (the main window
// by its skin background 2103, a panel by one of its buttons).
struct WindowQuery {
    std::optional<std::wstring> title;      // the whole title, exactly
    std::optional<std::wstring> className;  // L"#32770" for dialogs and message boxes
    std::optional<int> controlId;           // a child control with this id exists
    bool visibleOnly = true;
};

// Top-level windows (owned ones included) of one process, on whichever
// desktop they are, in Z order per desktop.
std::vector<HWND> TopLevelWindows(DWORD processId);

HWND FindWindowOf(DWORD processId, const WindowQuery& query);
HWND WaitForWindowOf(DWORD processId, const WindowQuery& query, Duration timeout = kDefaultTimeout);
// True once no window of the process matches any more.
bool WaitForNoWindowOf(DWORD processId, const WindowQuery& query,
                       Duration timeout = kDefaultTimeout);

// One line per top-level window of the process (class, title, shown or
// hidden), for the failure message of a scenario that did not find its window.
std::wstring DescribeWindows(DWORD processId);

// The control `id` of a dialog; nullptr when it has none.
HWND Control(HWND dialog, int id);

std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
// Visible means the window and all its parents up to its top-level window
// are; enabled likewise.
bool IsShown(HWND window);
bool IsEnabled(HWND window);
// The window's rectangle in screen coordinates (X root coordinates under Wine).
RECT ScreenRect(HWND window);

bool WaitForText(HWND window, const std::wstring& text, Duration timeout = kDefaultTimeout);
bool WaitForShown(HWND window, bool shown, Duration timeout = kDefaultTimeout);
bool WaitForEnabled(HWND window, bool enabled, Duration timeout = kDefaultTimeout);

// Waits until the window's thread has handled everything sent to it before;
// false when the thread does not answer in time or the window is gone.
bool WaitUntilIdle(HWND window, Duration timeout = kDefaultTimeout);

// Waits until every shown window of the process, controls included, has
// painted what it had to paint, and each window's thread answers.
bool WaitUntilPainted(DWORD processId, Duration timeout = kDefaultTimeout);

}  // namespace zvp::harness
