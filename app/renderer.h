// The display of every picture, live or still: where it goes in each view,
// the screen test before each draw, the histogram graph and the overlay
// texts painted on it, and the copy into the main window — unscaled at
// USB 2.0, and at USB 1.1 also scaled down to the view's size.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "app/placement.h"
#include "app/renderer_histogram.h"
#include "app/renderer_overlays.h"
#include "app/renderer_surface.h"
#include "imaging/pen_drawing.h"
#include "ui/coded_message.h"
#include "ui/win32_handles.h"

class LiveServices;
class ViewerApp;

// The screen test's two messages.
extern const zvp::ui::CodedMessage kScreenTooSmallMessage;
extern const zvp::ui::CodedMessage kScreenCutOffMessage;

// Stores the placement of the current view in ViewerApp::placement.
void ComputeLivePlacement(ViewerApp& app);

// The screen test made first by both draws; false when the screen is too
// small and nothing may be drawn (the program is then ending).
bool PassScreenTest(ViewerApp& app, LiveServices& services);
// The same against a given screen size.
bool PassScreenTest(ViewerApp& app, LiveServices& services, zvp::ScreenSize screen);

// Copies width x height pixels of the picture, from the visible part, to the
// placement in the main window; with `overlay`, the live texts on top.
void DrawPictureUsb2(ViewerApp& app, LiveServices& services, const BITMAPINFO& info,
                     const BYTE* bits, int width, int height, bool overlay);

// The same for the strip pipeline: in the Half and Quarter views the picture
// is first scaled to width x height, dropping rows and columns.
void DrawPictureUsb1(ViewerApp& app, LiveServices& services, const BITMAPINFO& info,
                     const BYTE* bits, int width, int height, bool overlay);

// What is painted on the picture before it is copied.
enum class GraphKind { None, WithMarker, Plain };
struct PictureExtras {
    GraphKind graph = GraphKind::None;
    const uint32_t* histogram = nullptr;  // 256 counters
    uint8_t threshold = 0;
    bool overlay = false;
    zvp::OverlayState overlayState;
    // The pen's drawing, under the graph and the texts.
    std::vector<zvp::PenStroke> strokes;
};

// The graph kind of a mode byte (drawn only at USB 2.0).
GraphKind GraphKindFor(bool highSpeed, uint8_t dipMode);
// The overlay inputs as they are now in the application.
zvp::OverlayState OverlayStateOf(const ViewerApp& app);

// The picture as it is shown, composed on `surface` (made `target` large and
// compatible with `reference`): the picture, scaled colour-on-colour when the
// sizes differ, with the drawing burned in at that size and the graph and
// the texts painted on it. False when the
// picture cannot be drawn.
bool ComposePicture(PictureSurface& surface, HDC reference, const BITMAPINFO& info,
                    const BYTE* bits, SIZE target, const PictureExtras& extras);

// Whether the drawing, the graph or any text is painted over the picture.
bool PaintsOverPicture(const PictureExtras& extras);

// Copies `copy` pixels from `from` in the picture to `dest` on `dc` straight
// from the picture's memory, for pictures with nothing painted over them.
// False, with nothing drawn, when the picture is not bottom-up, the part lies
// outside the picture or the picture cannot be drawn.
bool CopyPictureStraight(HDC dc, POINT dest, const BITMAPINFO& info, const BYTE* bits, SIZE copy,
                         zvp::SourceOffset from);

// The two painting steps, on a context that holds the picture.
void PaintHistogramGraph(HDC dc, const zvp::HistogramGraph& graph);
void PaintOverlays(HDC dc, const zvp::OverlayList& texts);
