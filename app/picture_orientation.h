// Which way round the picture is shown, as the painters and the still
// capture read it from the application object: both flags at once, so that
// one picture is never converted half under a change.
#pragma once

#include "app/viewer_app.h"
#include "imaging/dip_convert.h"

inline zvp::Orientation PictureOrientation(const ViewerApp& app) {
    return {app.mirrorOn != 0, app.flipOn != 0};
}

// Keeps how the still's picture was turned as it was converted.
inline void RecordStillOrientation(ViewerApp& app, zvp::Orientation orientation) {
    app.stillMirrored = orientation.mirror ? 1 : 0;
    app.stillFlipped = orientation.flip ? 1 : 0;
}
