// The base of every window of the viewer: a dialog from a resource template.
//
// Each window is one object whose dialog procedure is a static function that
// finds the object and forwards to it, so several modeless dialogs can live at
// once without any static state. The object is attached before the first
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
    // One message, answered as a dialog procedure answers: TRUE when handled
    // (or a brush for colour requests), FALSE to leave it to the system.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static Dialog* Attached(HWND window);
    void Attach(HWND window);

    HWND window_ = nullptr;
};

}  // namespace zvp::ui
