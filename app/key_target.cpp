/*
 * Works out where a typed key is headed by asking Win32 for the focus or active window and
 * comparing its top-level window with the fixed set of window handles held in ViewerApp.
 * ModalDialogOpen walks every top-level window with EnumWindows, passing a ModalSearch through the
 * LPARAM. It stops at the first visible dialog-class window of this process that is not one of
 * those handles.
 */
#include "app/key_target.h"

#include <iterator>

#include "app/viewer_app.h"

namespace {

// The class of message boxes and of every dialog made from a template,
// the common dialogs and the folder browser included.
constexpr wchar_t kDialogClass[] = L"#32770";

bool HasClass(HWND window, const wchar_t* name) {
    wchar_t actual[32] = {};
    return ::GetClassNameW(window, actual, static_cast<int>(std::size(actual))) > 0 &&
           ::lstrcmpiW(actual, name) == 0;
}

struct ModalSearch {
    const ViewerApp* app = nullptr;
    DWORD processId = 0;
    bool found = false;
};

BOOL CALLBACK FindModalDialog(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<ModalSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && ::IsWindowVisible(window) && HasClass(window, kDialogClass) &&
        !IsSkinnedWindow(*search.app, window)) {
        search.found = true;
        // Returning FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool IsSkinnedWindow(const ViewerApp& app, HWND window) {
    if (window == nullptr) {
        return false;
    }
    for (HWND own : {app.mainWindow, app.controlPanelWindow, app.miniPanelWindow, app.splashWindow,
                     app.dipWindow, app.aboutWindow, app.optionsWindow, app.recordWindow}) {
        if (own == window) {
            return true;
        }
    }
    return false;
}

bool KeyGoesToSkinnedWindow(const ViewerApp& app) {
    HWND target = ::GetFocus();
    if (target == nullptr) {
        target = ::GetActiveWindow();
    }
    // Edit fields are left out so that Enter, Esc and Space reach them even inside a skinned
    // window; GetAncestor with GA_ROOT then maps a child control to its top-level window.
    if (target == nullptr || HasClass(target, L"Edit")) {
        return false;
    }
    return IsSkinnedWindow(app, ::GetAncestor(target, GA_ROOT));
}

bool ModalDialogOpen(const ViewerApp& app) {
    ModalSearch search{&app, ::GetCurrentProcessId(), false};
    ::EnumWindows(FindModalDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
