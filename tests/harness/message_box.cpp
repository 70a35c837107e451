/*
 * Finds, reads and answers the message boxes of another process. A top-level window counts as a
 * message box when it has the dialog class and a child with control ID 0xFFFF, the static control
 * holding its text. Waiting goes through WaitForWindowOf with the caption, class and that control
 * ID. Answering posts the button's click to the box and then waits for the box window to be
 * destroyed.
 */
#include "tests/harness/message_box.h"

#include "tests/harness/common_dialogs.h"
#include "tests/harness/windows.h"

namespace zvp::harness {

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
// The static control that carries a message box's text.
constexpr int kMessageTextId = 0xFFFF;

bool IsMessageBox(HWND window) {
    return GetDlgItem(window, kMessageTextId) != nullptr;
}

}  // namespace

HWND WaitForMessageBox(DWORD processId, const std::wstring& caption, Duration timeout) {
    return WaitForWindowOf(
        processId, {.title = caption, .className = kDialogClass, .controlId = kMessageTextId},
        timeout);
}

HWND FindAnyMessageBox(DWORD processId) {
    for (HWND window : TopLevelWindows(processId)) {
        if (IsShown(window) && ClassName(window) == kDialogClass && IsMessageBox(window)) {
            return window;
        }
    }
    return nullptr;
}

std::wstring MessageBoxText(HWND box) {
    return WindowText(GetDlgItem(box, kMessageTextId));
}

// PostMessageW returns without waiting for the dialog to handle the click, so success is judged
// only by the box window ceasing to exist within the timeout. A missing button or a failed post
// returns false at once.
bool AnswerMessageBox(HWND box, int buttonId, Duration timeout) {
    HWND button = GetDlgItem(box, buttonId);
    if (button == nullptr)
        return false;
    if (!PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button))) {
        return false;
    }
    return WaitFor([&] { return !IsWindow(box); }, timeout);
}

}  // namespace zvp::harness
