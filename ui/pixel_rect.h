// Rectangles in client pixels, as the window tables of the viewer give them.
//
// Skinned windows place every control in pixels at initialisation (the
// template's dialog units would not line up with the bitmaps), so each window
// keeps a table of these and hands it to PlaceControls.
#pragma once

namespace zvp::ui {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlPlacement {
    int controlId;
    PixelRect rect;
};

}  // namespace zvp::ui
