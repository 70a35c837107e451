/*
 * Handles the pen's mouse messages for the main window. A press maps the click onto the shown
 * picture and starts a stroke, moves extend it, and a release or a move without the button ends
 * it. Press stores the picture's placement in dragging_, and every later move maps through that
 * stored placement instead of re-reading the current one. Each change to the drawing repaints the
 * still when one is shown and live is not running.
 */
#include "app/pen_input.h"

#include <windowsx.h>

#include "app/pen_cursor.h"
#include "app/still_operations.h"
#include "app/viewer_app.h"

std::optional<zvp::ShownPicture> PenInput::Shown() const {
    const zvp::Placement placement{app_.placement[kDestX], app_.placement[kDestY],
                                   app_.placement[kTextBottom], app_.placement[kSrcX],
                                   app_.placement[kSrcY]};
    return zvp::ShownPictureOf(app_.viewMode, placement,
                               zvp::ScreenSize{app_.areaWidth, app_.areaHeight});
}

bool PenInput::Press(HWND window, LPARAM position) {
    if (!app_.penOn) {
        return false;
    }
    const std::optional<zvp::ShownPicture> shown = Shown();
    if (!shown) {
        return false;
    }
    const std::optional<zvp::PenPoint> point =
        zvp::PenPointOnPicture(*shown, GET_X_LPARAM(position), GET_Y_LPARAM(position));
    if (!point) {
        return false;
    }
    // DragTo dereferences dragging_ without checking it. OnMessage forwards moves only while it
    // holds a value, and it is set here before the stroke begins.
    dragging_ = shown;
    last_ = *point;
    app_.penDrawing.BeginStroke(static_cast<zvp::PenColour>(app_.penColour.load()), *point);
    ::SetCapture(window);
    ShowDrawing();
    return true;
}

void PenInput::DragTo(LPARAM position) {
    const zvp::PenPoint point =
        zvp::PenPointTowards(*dragging_, GET_X_LPARAM(position), GET_Y_LPARAM(position));
    // A move that maps to the same document point adds nothing to the stroke and causes no
    // repaint.
    if (point == last_) {
        return;
    }
    last_ = point;
    app_.penDrawing.ExtendStroke(point);
    ShowDrawing();
}

void PenInput::EndDrag(HWND window) {
    if (!dragging_) {
        return;
    }
    dragging_.reset();
    if (::GetCapture() == window) {
        ::ReleaseCapture();
    }
}

bool PenInput::SetPenCursor(HWND window, LPARAM hitTest) {
    if (!app_.penOn || LOWORD(hitTest) != HTCLIENT) {
        return false;
    }
    // During a drag the cursor stays a pen even off the picture; otherwise it is a pen only over
    // the visible picture.
    if (!dragging_) {
        POINT cursor;
        const std::optional<zvp::ShownPicture> shown = Shown();
        if (!shown || !::GetCursorPos(&cursor) || !::ScreenToClient(window, &cursor) ||
            !zvp::PenPointOnPicture(*shown, cursor.x, cursor.y)) {
            return false;
        }
    }
    const HCURSOR pen = PenCursor();
    if (pen == nullptr) {
        return false;
    }
    ::SetCursor(pen);
    return true;
}

void PenInput::ShowDrawing() {
    if (app_.stillShown && !app_.liveRunning) {
        RepaintStill(app_, live_);
    }
}

std::optional<INT_PTR> PenInput::OnMessage(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            if (!dragging_) {
                return std::nullopt;
            }
            if (!app_.penOn || (wParam & MK_LBUTTON) == 0) {
                // The pen was put away in the middle of a drag, or the button
                // was released where this window did not see it.
                EndDrag(window);
                return TRUE;
            }
            DragTo(lParam);
            return TRUE;
        case WM_LBUTTONUP:
            if (!dragging_) {
                return std::nullopt;
            }
            // With the pen put away, the release point is not added to the stroke, but the drag
            // still ends and the capture is released.
            if (app_.penOn) {
                DragTo(lParam);
            }
            EndDrag(window);
            return TRUE;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) != window || !SetPenCursor(window, lParam)) {
                return std::nullopt;
            }
            ::SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
            return TRUE;
        default:
            return std::nullopt;
    }
}
