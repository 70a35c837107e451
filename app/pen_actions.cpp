#include "app/picture_actions.h"
#include "app/still_operations.h"
#include "app/viewer_app.h"

namespace {

// The cursor changes as soon as the pen is taken up or put away, not only at
// the next move of the mouse.
void RefreshCursor(HWND window) {
    POINT cursor;
    if (window == nullptr || !::GetCursorPos(&cursor) || ::WindowFromPoint(cursor) != window) {
        return;
    }
    ::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

}  // namespace

void TogglePen(ViewerApp& app) {
    app.penOn = app.penOn ? 0 : 1;
    RefreshCursor(app.mainWindow);
}

void ChoosePenColour(ViewerApp& app, zvp::PenColour colour) {
    app.penColour = static_cast<uint8_t>(colour);
}

void ClearDrawing(ViewerApp& app, LiveServices& live) {
    app.penDrawing.Clear();
    if (app.stillShown && !app.liveRunning) {
        RepaintStill(app, live);
    }
}
