/*
 * Drives the program's common dialogs from outside its process: WaitForDialog finds a dialog-class
 * window of that process by title, SetControlText sends a control its text, and AnswerDialog posts
 * a button click and waits until the dialog window is gone. AnswerSaveDialog chains these for a
 * save dialog.
 */
#include "tools/harness/common_dialogs.h"

#include <dlgs.h>

#include "tools/harness/windows.h"

namespace zvp::harness {

HWND WaitForDialog(DWORD processId, const std::wstring& title, Duration timeout) {
    // #32770 is the system's dialog window class.
    return WaitForWindowOf(processId, {.title = title, .className = L"#32770"}, timeout);
}

bool SetControlText(HWND dialog, int id, const std::wstring& text, Duration timeout) {
    HWND control = GetDlgItem(dialog, id);
    DWORD_PTR result = 0;
    // WM_SETTEXT returns TRUE when the control took the text; the timeout keeps a hung program
    // from blocking the caller.
    return control != nullptr &&
           SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_ABORTIFHUNG, static_cast<UINT>(timeout.count()),
                               &result) != 0 &&
           result == TRUE;
}

bool AnswerDialog(HWND dialog, int buttonId, Duration timeout) {
    HWND button = GetDlgItem(dialog, buttonId);
    if (button == nullptr)
        return false;
    if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button))) {
        return false;
    }
    // The click is posted, so the dialog's own thread handles it; success means the window was
    // destroyed within the timeout.
    return WaitFor([&] { return !IsWindow(dialog); }, timeout);
}

bool AnswerSaveDialog(HWND dialog, const std::wstring& path, Duration timeout) {
    // The file name is an edit (edt1) in the classic layout and a combo box
    // (cmb13) in the explorer one.
    const int nameId = GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
    return SetControlText(dialog, nameId, path, timeout) && AnswerDialog(dialog, IDOK, timeout);
}

}  // namespace zvp::harness
