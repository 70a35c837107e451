/*
 * Connects dialog windows to their Dialog objects through GWLP_USERDATA. RunModal and
 * CreateModeless mark the object as being created on this thread and also pass it as the creation
 * parameter. The shared Procedure attaches the object to the window on its first message, forwards
 * every message through Dispatch to the virtual handlers, and detaches the object on WM_NCDESTROY;
 * the destructor detaches it if the object goes first.
 */
#include "ui/dialog.h"

namespace zvp::ui {
namespace {

// The object whose dialog is being created on this thread. The dialog
// manager sends WM_SETFONT and WM_CREATE before WM_INITDIALOG hands over the
// creation parameter; the first message of a new dialog claims this object.
thread_local Dialog* creating = nullptr;

class CreatingScope {
public:
    // Saves the previous value and restores it, so a dialog created during another dialog's
    // creation gets the outer marker back afterwards.
    explicit CreatingScope(Dialog* dialog) : previous_(creating) { creating = dialog; }
    CreatingScope(const CreatingScope&) = delete;
    CreatingScope& operator=(const CreatingScope&) = delete;
    ~CreatingScope() { creating = previous_; }

private:
    Dialog* previous_;
};

}  // namespace

Dialog::~Dialog() {
    // With the user data cleared, later messages find no object.
    if (window_ != nullptr && ::IsWindow(window_)) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

INT_PTR Dialog::RunModal(HINSTANCE module, int templateId, HWND owner) {
    CreatingScope scope(this);
    return ::DialogBoxParamW(module, MAKEINTRESOURCEW(templateId), owner, &Dialog::Procedure,
                             reinterpret_cast<LPARAM>(this));
}

HWND Dialog::CreateModeless(HINSTANCE module, int templateId, HWND owner) {
    CreatingScope scope(this);
    return ::CreateDialogParamW(module, MAKEINTRESOURCEW(templateId), owner, &Dialog::Procedure,
                                reinterpret_cast<LPARAM>(this));
}

Dialog* Dialog::Attached(HWND window) {
    return reinterpret_cast<Dialog*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Dialog::Attach(HWND window) {
    window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = Attached(window);
    if (self == nullptr) {
        if (message == WM_INITDIALOG) {
            self = reinterpret_cast<Dialog*>(lParam);
        } else if (creating != nullptr && creating->window_ == nullptr) {
            self = creating;
        }
        if (self == nullptr) {
            return FALSE;
        }
        self->Attach(window);
        // Once the object is attached the marker is cleared, so a window whose first message
        // arrives later during this creation does not claim the same object.
        if (creating == self) {
            creating = nullptr;
        }
    }
    INT_PTR result = self->Dispatch(message, wParam, lParam);
    // After WM_NCDESTROY the handle is dead. Resetting window_ keeps the destructor from touching
    // it and leaves the object free to create another dialog.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
    }
    return result;
}

// Handlers' bools become TRUE or FALSE. WM_CTLCOLORSTATIC instead returns the brush itself, cast
// to INT_PTR, as a dialog procedure must for that message.
INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInit();
        case WM_COMMAND:
            // LOWORD holds the control, menu or accelerator id, and HIWORD holds the notification
            // code.
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_DRAWITEM:
            return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_TIMER:
            return OnTimer(wParam);
        case WM_HSCROLL:
            return OnHorizontalScroll(reinterpret_cast<HWND>(lParam));
        case WM_LBUTTONDOWN:
            return OnLeftButtonDown(lParam);
        case WM_SHOWWINDOW:
            return OnShowWindow(wParam != 0, lParam);
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<INT_PTR>(
                OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
        case WM_DESTROY:
            OnDestroy();
            return FALSE;
        default:
            return OnMessage(message, wParam, lParam);
    }
}

}  // namespace zvp::ui
