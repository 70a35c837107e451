#include "app/picture_actions.h"
#include "app/still_operations.h"
#include "app/viewer_app.h"

namespace {

void ShowChange(ViewerApp& app, LiveServices& live) {
    if (app.stillShown && !app.liveRunning) {
        RepaintStill(app, live);
    }
}

}  // namespace

void ToggleMirror(ViewerApp& app, LiveServices& live) {
    app.mirrorOn = app.mirrorOn ? 0 : 1;
    ShowChange(app, live);
}

void ToggleFlip(ViewerApp& app, LiveServices& live) {
    app.flipOn = app.flipOn ? 0 : 1;
    ShowChange(app, live);
}
