// The pen's side of the mouse on the main window: with the pen on, a press
// on the picture begins a stroke, the drag draws it (the mouse captured, so a
// drag that leaves the window runs out to the picture's edge) and the
// release ends it; over the picture the cursor is a pen. With the pen off, or
// a press beside the picture, the main window treats the mouse as before.
//
// The system can take the capture away in the middle of a drag (a change of
// focus cancels it); the stroke then goes on for as long as the moves over
// the window still come with the button held.
#pragma once

#include <windows.h>

#include <optional>

#include "app/pen_input_mapping.h"

class LiveServices;
class ViewerApp;

class PenInput {
public:
    PenInput(ViewerApp& app, LiveServices& live) : app_(app), live_(live) {}

    // WM_LBUTTONDOWN at client `position`: true when it began a stroke, and
    // the press is the pen's alone.
    bool Press(HWND window, LPARAM position);
    // WM_MOUSEMOVE, WM_LBUTTONUP and WM_SETCURSOR: the dialog procedure's
    // answer when the pen handled the message.
    std::optional<INT_PTR> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::optional<zvp::ShownPicture> Shown() const;
    void DragTo(LPARAM position);
    void EndDrag(HWND window);
    bool SetPenCursor(HWND window, LPARAM hitTest);
    // A still is not painted again by itself: the stroke shows now.
    void ShowDrawing();

    ViewerApp& app_;
    LiveServices& live_;
    // The picture as it was when the drag began.
    std::optional<zvp::ShownPicture> dragging_;
    zvp::PenPoint last_;
};
