/*
 * Finds and inspects the windows of another process. TopLevelWindows walks every desktop of the
 * window station, falling back to EnumWindows, and collects the windows whose owner process
 * matches. FindWindowOf filters these through a WindowQuery, and the Wait helpers repeat such
 * checks through WaitFor. WaitUntilPainted combines pending update regions of windows and their
 * controls with a WM_NULL round trip to each window's thread.
 */
#include "tools/harness/windows.h"

namespace zvp::harness {

namespace {

// Longer than any title, caption or message text of the program.
constexpr size_t kLongestText = 4096;

// Passed through the LPARAM of the enumeration callbacks; the windows from all desktops accumulate
// in one vector.
struct Enumeration {
    DWORD processId;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM parameter) {
    auto* enumeration = reinterpret_cast<Enumeration*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == enumeration->processId)
        enumeration->windows.push_back(window);
    // Returning TRUE keeps the enumeration going, so every window is visited.
    return TRUE;
}

// A program started on a virtual desktop of its own has its windows there,
// out of reach of EnumWindows (and of EnumThreadWindows under Wine), so every
// desktop of the window station is looked through.
BOOL CALLBACK CollectFromDesktop(LPWSTR name, LPARAM parameter) {
    // A desktop that cannot be opened is skipped without ending the enumeration of the others.
    HDESK desktop = OpenDesktopW(name, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    if (desktop == nullptr)
        return TRUE;
    EnumDesktopWindows(desktop, CollectWindowOfProcess, parameter);
    CloseDesktop(desktop);
    return TRUE;
}

// The window's own style bits up to its top-level window. IsWindowVisible
// and IsWindowEnabled would also ask the desktop, which for a window on
// another desktop answers "hidden".
bool StyleHoldsUpToTop(HWND window, LONG bit, bool set) {
    // Climbs through GA_PARENT and stops at the first window without WS_CHILD. With WS_DISABLED
    // and set false, a control counts as enabled only if neither it nor any parent up to the top
    // is disabled.
    for (HWND w = window; w != nullptr; w = GetAncestor(w, GA_PARENT)) {
        const LONG style = GetWindowLongW(w, GWL_STYLE);
        if (((style & bit) != 0) != set)
            return false;
        if ((style & WS_CHILD) == 0)
            return true;
    }
    // A parent chain that ends before a window without WS_CHILD counts as not holding the style.
    return false;
}

bool Matches(HWND window, const WindowQuery& query) {
    if (query.visibleOnly && !IsShown(window))
        return false;
    if (query.title && WindowText(window) != *query.title)
        return false;
    if (query.className && ClassName(window) != *query.className)
        return false;
    // GetDlgItem looks among the window's direct children for the id.
    if (query.controlId && GetDlgItem(window, *query.controlId) == nullptr)
        return false;
    return true;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId) {
    Enumeration enumeration{processId, {}};
    // If enumerating the desktops fails, partial results are dropped and only the windows
    // EnumWindows reaches are collected.
    if (!EnumDesktopsW(GetProcessWindowStation(), CollectFromDesktop,
                       reinterpret_cast<LPARAM>(&enumeration))) {
        enumeration.windows.clear();
        EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&enumeration));
    }
    return enumeration.windows;
}

HWND FindWindowOf(DWORD processId, const WindowQuery& query) {
    // The first match in enumeration order is returned.
    for (HWND window : TopLevelWindows(processId)) {
        if (Matches(window, query))
            return window;
    }
    return nullptr;
}

HWND WaitForWindowOf(DWORD processId, const WindowQuery& query, Duration timeout) {
    HWND found = nullptr;
    // found keeps the result of the last lookup: null after a timeout, and the matching window
    // otherwise.
    WaitFor([&] { return (found = FindWindowOf(processId, query)) != nullptr; }, timeout);
    return found;
}

bool WaitForNoWindowOf(DWORD processId, const WindowQuery& query, Duration timeout) {
    return WaitFor([&] { return FindWindowOf(processId, query) == nullptr; }, timeout);
}

std::wstring DescribeWindows(DWORD processId) {
    std::wstring description;
    for (HWND window : TopLevelWindows(processId)) {
        description += ClassName(window) + L" \"" + WindowText(window) + L"\" " +
                       (IsShown(window) ? L"shown" : L"hidden") + L"\n";
    }
    return description.empty() ? L"(no windows)\n" : description;
}

HWND Control(HWND dialog, int id) {
    return dialog ? GetDlgItem(dialog, id) : nullptr;
}

std::wstring WindowText(HWND window) {
    // For a window of another process GetWindowTextW reads the stored text
    // without sending a message, so a busy program cannot block the test.
    // (GetWindowTextLengthW would send one, hence the fixed buffer.)
    std::wstring text(kLongestText, L'\0');
    // The returned length excludes the terminating null. A result of 0 or less leaves an empty
    // string.
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

bool IsShown(HWND window) {
    return window != nullptr && IsWindow(window) && StyleHoldsUpToTop(window, WS_VISIBLE, true);
}

bool IsEnabled(HWND window) {
    return window != nullptr && IsWindow(window) && StyleHoldsUpToTop(window, WS_DISABLED, false);
}

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool WaitForText(HWND window, const std::wstring& text, Duration timeout) {
    return WaitFor([&] { return WindowText(window) == text; }, timeout);
}

bool WaitForShown(HWND window, bool shown, Duration timeout) {
    return WaitFor([&] { return IsShown(window) == shown; }, timeout);
}

bool WaitForEnabled(HWND window, bool enabled, Duration timeout) {
    return WaitFor([&] { return IsEnabled(window) == enabled; }, timeout);
}

namespace {

BOOL CALLBACK FindPendingPaint(HWND window, LPARAM found) {
    // EnumChildWindows visits all descendants, not only direct children. Returning FALSE stops it
    // at the first visible window with a pending update region.
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

bool HasPendingPaint(HWND window) {
    bool found = false;
    // The window itself is checked first, and its descendants are enumerated only when it has
    // nothing to paint.
    if (FindPendingPaint(window, reinterpret_cast<LPARAM>(&found)))
        EnumChildWindows(window, FindPendingPaint, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

bool WaitUntilPainted(DWORD processId, Duration timeout) {
    return WaitFor(
        [&] {
            for (HWND window : TopLevelWindows(processId)) {
                // Any window that still has an update region, or whose thread does not answer,
                // fails this poll, and the whole set is checked again on the next one.
                if (HasPendingPaint(window) || !WaitUntilIdle(window, timeout))
                    return false;
            }
            return true;
        },
        timeout);
}

bool WaitUntilIdle(HWND window, Duration timeout) {
    DWORD_PTR ignored = 0;
    // Zero means the wait timed out, the thread was judged hung (SMTO_ABORTIFHUNG returns at once
    // then), or the window is gone.
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                               static_cast<UINT>(timeout.count()), &ignored) != 0;
}

}  // namespace zvp::harness
