#include "app/picture_actions.h"
#include "app/still_operations.h"
#include "app/viewer_app.h"

void TogglePen(ViewerApp& app) {
    app.penOn = app.penOn ? 0 : 1;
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
