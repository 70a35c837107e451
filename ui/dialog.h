// The base of every window of the viewer: a dialog from a resource template.
//
// Each window is one object whose dialog procedure is a static function that
// finds the object and forwards each message to the object's handler for it,
// so several modeless dialogs can live at once without any static state and
// no window writes a message switch of its own. The object is attached before the first
// message reaches the procedure (messages sent while the dialog is being
// created, such as WM_CREATE, included) and detached when the window is gone.
#pragma once

#include <windows.h>

namespace zvp::ui {

class Dialog {
public:
    Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    // A window still open when its object goes is detached, never left
    // pointing at a dead object.
    virtual ~Dialog();

    // Runs the template as a modal dialog; returns EndDialog's result, or -1
    // when the dialog could not be created.
    INT_PTR RunModal(HINSTANCE module, int templateId, HWND owner);
    // Creates the template as a modeless dialog (hidden unless the template
    // says WS_VISIBLE); returns its window or null.
    HWND CreateModeless(HINSTANCE module, int templateId, HWND owner);

    HWND window() const { return window_; }
    HWND Item(int controlId) const { return ::GetDlgItem(window_, controlId); }

protected:
    // The handlers of the messages the viewer's windows answer. Each returns
    // what a dialog procedure returns for its message: true when handled,
    // false to leave the message to the system. A window overrides only the
    // handlers it needs.

    // WM_INITDIALOG; true lets the system give the first control the focus.
    virtual bool OnInit() { return true; }
    // WM_COMMAND from a control, a menu or an accelerator.
    virtual bool OnCommand(int /*controlId*/, int /*notification*/) { return false; }
    // WM_DRAWITEM for an owner-drawn control.
    virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
    // WM_TIMER.
    virtual bool OnTimer(UINT_PTR /*timer*/) { return false; }
    // WM_HSCROLL from a horizontal slider.
    virtual bool OnHorizontalScroll(HWND /*control*/) { return false; }
    // WM_LBUTTONDOWN on the dialog itself (client coordinates in `position`).
    virtual bool OnLeftButtonDown(LPARAM /*position*/) { return false; }
    // WM_SHOWWINDOW; `reason` is the message's status code.
    virtual bool OnShowWindow(bool /*shown*/, LPARAM /*reason*/) { return false; }
    // WM_CTLCOLORSTATIC: the brush a static control paints its background
    // with, or null to leave it to the system.
    virtual HBRUSH OnCtlColor(HDC /*dc*/, HWND /*control*/) { return nullptr; }
    // WM_DESTROY: the window's children still exist.
    virtual void OnDestroy() {}
    // Every other message, the program's own included.
    virtual INT_PTR OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
        return FALSE;
    }

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static Dialog* Attached(HWND window);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window);

    HWND window_ = nullptr;
};

// A window whose every command is a button's click (the panels and the
// filter dialog): the click goes to OnClick, and the message counts as
// handled whatever it was.
class ClickDialog : public Dialog {
protected:
    virtual void OnClick(int controlId) = 0;

private:
    bool OnCommand(int controlId, int notification) final {
        if (notification == BN_CLICKED) {
            OnClick(controlId);
        }
        return true;
    }
};

}  // namespace zvp::ui
