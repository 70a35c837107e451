/*
 * Paints pictures into the main window. DrawPictureUsb2 and DrawPictureUsb1 each pass the screen
 * test first, then give Draw the picture, the size to scale it to, the size to copy and the
 * visible offset. Draw copies straight onto the window when no scaling and nothing painted over it
 * are needed. Otherwise it composes the picture on a lent surface (stretch, pen strokes, histogram
 * graph, overlay texts) and blits the visible part. ComputeLivePlacement fills app.placement,
 * which Draw and OverlayStateOf read.
 */
#include "app/renderer.h"

#include <cstdlib>
#include <cstring>

#include "app/end_program_timer.h"
#include "app/live_services.h"
#include "app/viewer_app.h"
#include "imaging/pen_raster.h"

using zvp::ui::ScopedPen;
using zvp::ui::ScopedSelect;
using zvp::ui::ScopedWindowDC;

// Shown by PassScreenTest on a TooSmall verdict, after which the end-program timer is armed.
const zvp::ui::CodedMessage kScreenTooSmallMessage{
    L"ERROR (AWN00002)", L"프로그램이 실행되기 위해서는 최소 1024x720 이상의 해상도가 필요합니다. ",
    zvp::ui::MessageIcon::Stop};
const zvp::ui::CodedMessage kScreenCutOffMessage{
    L"WARNING (AWN00001)",
    L"전체 화면 보기에서 영상의 일부분이 보이지 않습니다.\n전체 영상을 보기 위해서는 최소 "
    L"1280x1024 이상의 해상도가 필요합니다. ",
    zvp::ui::MessageIcon::Exclamation};

namespace {

// GraphKindFor matches this dipMode exactly; any other mode with kDipHistogramBit set gets the
// plain graph.
constexpr uint8_t kDipBinarize = 96;
constexpr uint8_t kDipHistogramBit = 16;

zvp::ScreenSize CurrentScreen() {
    return {static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)),
            static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN))};
}

zvp::ScreenSize AreaOf(const ViewerApp& app) {
    return {app.areaWidth.load(), app.areaHeight.load()};
}

// Height taken as absolute: a negative biHeight marks a top-down picture of the same size.
SIZE PictureSizeOf(const BITMAPINFO& info) {
    return {info.bmiHeader.biWidth, std::abs(info.bmiHeader.biHeight)};
}

// The overlay state is gathered only when overlays are asked for. The strokes are a snapshot, so
// later pen input does not change a picture being composed.
PictureExtras ExtrasOf(const ViewerApp& app, bool overlay) {
    PictureExtras extras;
    extras.graph = GraphKindFor(app.highSpeed != 0, app.dipMode);
    extras.histogram = app.histogram;
    extras.threshold = app.dipThreshold;
    extras.overlay = overlay;
    if (overlay) {
        extras.overlayState = OverlayStateOf(app);
    }
    // The drawing is part of the picture, live or still.
    extras.strokes = app.penDrawing.Snapshot();
    return extras;
}

void PaintExtras(HDC dc, const PictureExtras& extras) {
    if (extras.graph != GraphKind::None && extras.histogram != nullptr) {
        PaintHistogramGraph(
            dc, zvp::BuildHistogramGraph(extras.histogram, extras.graph == GraphKind::WithMarker,
                                         extras.threshold));
    }
    if (extras.overlay) {
        PaintOverlays(dc, zvp::BuildOverlays(extras.overlayState));
    }
}

// `target` is the size the picture is scaled to, `copy` the size of the rectangle put on the
// window, and `from` its top-left within the target. The straight copy is tried only when no
// scaling and no painting over are needed. If it refuses, the composing path below still runs.
void Draw(ViewerApp& app, const BITMAPINFO& info, const BYTE* bits, SIZE target, SIZE copy,
          zvp::SourceOffset from, bool overlay) {
    ScopedWindowDC windowDc(app.mainWindow);
    if (!windowDc) {
        return;
    }
    const PictureExtras extras = ExtrasOf(app, overlay);
    const POINT dest{app.placement[kDestX], app.placement[kDestY]};
    const SIZE size = PictureSizeOf(info);
    if (target.cx == size.cx && target.cy == size.cy && !PaintsOverPicture(extras) &&
        CopyPictureStraight(windowDc.get(), dest, info, bits, copy, from)) {
        return;
    }
    const LentSurface surface;
    // A picture that cannot be composed is skipped; the next is tried anew.
    if (ComposePicture(*surface, windowDc.get(), info, bits, target, extras)) {
        // Only the visible `copy` rectangle from `from` goes to the window, at the placement's
        // destination.
        BitBlt(windowDc.get(), dest.x, dest.y, copy.cx, copy.cy, surface->dc(), from.x, from.y,
               SRCCOPY);
    }
}

}  // namespace

// Without a window or client rectangle clientBottom stays 0, which only affects the Full view's
// textBottom. An unknown view mode leaves the previous placement in app.placement.
void ComputeLivePlacement(ViewerApp& app) {
    int32_t clientBottom = 0;
    RECT client;
    if (app.mainWindow != nullptr && GetClientRect(app.mainWindow, &client)) {
        clientBottom = client.bottom;
    }
    const std::optional<zvp::Placement> placement =
        zvp::ComputePlacement(app.viewMode, CurrentScreen(), AreaOf(app), clientBottom);
    if (!placement) {
        return;
    }
    app.placement[kDestX] = placement->destX;
    app.placement[kDestY] = placement->destY;
    app.placement[kTextBottom] = placement->textBottom;
    app.placement[kSrcX] = placement->srcX;
    app.placement[kSrcY] = placement->srcY;
}

bool PassScreenTest(ViewerApp& app, LiveServices& services) {
    return PassScreenTest(app, services, CurrentScreen());
}

// The last tested size goes out, through TestScreen and back, so the record survives in
// app.lastScreenWidth/Height between draws. On TooSmall the controls are disabled, the message is
// shown, the end timer is armed and nothing is drawn.
bool PassScreenTest(ViewerApp& app, LiveServices& services, zvp::ScreenSize screen) {
    zvp::ScreenSize last{app.lastScreenWidth, app.lastScreenHeight};
    const zvp::ScreenVerdict verdict = zvp::TestScreen(screen, last);
    app.lastScreenWidth = last.width;
    app.lastScreenHeight = last.height;
    switch (verdict) {
        case zvp::ScreenVerdict::TooSmall:
            services.DisableAllControls();
            services.ShowMessage(kScreenTooSmallMessage);
            ArmEndProgramTimer(app.mainWindow);
            return false;
        case zvp::ScreenVerdict::CutOff:
            // The main window shows it: a painter waiting for the user would
            // stall the pipeline, and a stop would find it hung.
            services.PostWarning(kScreenCutOffMessage);
            return true;
        default:
            return true;
    }
}

// The picture keeps its own size; only a width × height window of it is shown, starting at the
// visible offset.
void DrawPictureUsb2(ViewerApp& app, LiveServices& services, const BITMAPINFO& info,
                     const BYTE* bits, int width, int height, bool overlay) {
    if (!PassScreenTest(app, services)) {
        return;
    }
    const zvp::SourceOffset from = zvp::VisibleOffset(CurrentScreen(), AreaOf(app));
    Draw(app, info, bits, PictureSizeOf(info), SIZE{width, height}, from, overlay);
}

void DrawPictureUsb1(ViewerApp& app, LiveServices& services, const BITMAPINFO& info,
                     const BYTE* bits, int width, int height, bool overlay) {
    if (!PassScreenTest(app, services)) {
        return;
    }
    SIZE target{width, height};
    zvp::SourceOffset from;
    const uint8_t view = app.viewMode;
    // In the Full and Screen views with a known area, the picture is stretched to the whole area
    // and copied from the visible offset. Otherwise it is drawn at width × height from 0, 0.
    if ((view == kViewFull || view == kViewScreen) && app.areaWidth != 0 && app.areaHeight != 0) {
        target = {static_cast<LONG>(app.areaWidth.load()),
                  static_cast<LONG>(app.areaHeight.load())};
        from = zvp::VisibleOffset(CurrentScreen(), AreaOf(app));
    }
    Draw(app, info, bits, target, target, from, overlay);
}

// Only a high-speed picture gets a graph. Mode 96 lacks bit 16, hence its own test: 17 has the bit
// and gives Plain, while 0 gives None.
GraphKind GraphKindFor(bool highSpeed, uint8_t dipMode) {
    if (!highSpeed) {
        return GraphKind::None;
    }
    if (dipMode == kDipBinarize) {
        return GraphKind::WithMarker;
    }
    return (dipMode & kDipHistogramBit) ? GraphKind::Plain : GraphKind::None;
}

// The overlay builder gets a copy of everything it reads, including the screen width taken now.
zvp::OverlayState OverlayStateOf(const ViewerApp& app) {
    zvp::OverlayState state;
    state.viewMode = app.viewMode;
    state.screenWidth = CurrentScreen().width;
    state.placement = {app.placement[kDestX], app.placement[kDestY], app.placement[kTextBottom],
                       app.placement[kSrcX], app.placement[kSrcY]};
    state.liveRunning = app.liveRunning != 0;
    state.stillShown = app.stillShown != 0;
    state.zoomShown = app.zoomShown != 0;
    state.zoomReply = app.zoomReply;
    state.irisShown = app.irisShown != 0;
    state.irisReply = app.irisReply;
    state.quickSaveBusy = app.quickSaveBusy != 0;
    state.status2 = app.status2;
    state.resendMode = app.resendMode != 0;
    return state;
}

// Returns false when the surface cannot be prepared or the stretch draws no rows, so the caller
// skips the picture.
bool ComposePicture(PictureSurface& surface, HDC reference, const BITMAPINFO& info,
                    const BYTE* bits, SIZE target, const PictureExtras& extras) {
    if (!surface.Prepare(reference, target)) {
        return false;
    }
    const SIZE size = PictureSizeOf(info);
    // Colour-on-colour drops whole rows and columns: the fastest scaling, and
    // the texts painted afterwards stay sharp. Pictures of the target's size
    // are copied as they are.
    SetStretchBltMode(surface.dc(), COLORONCOLOR);
    const int rows = StretchDIBits(surface.dc(), 0, 0, target.cx, target.cy, 0, 0, size.cx, size.cy,
                                   bits, &info, DIB_RGB_COLORS, SRCCOPY);
    if (rows <= 0 || rows == static_cast<int>(GDI_ERROR)) {
        return false;
    }
    if (!extras.strokes.empty()) {
        // The stretch may still be queued in GDI; the strokes go into the
        // surface's memory directly.
        GdiFlush();
        // Strokes are burned before PaintExtras, so the graph and the texts lie on top of the
        // drawing.
        zvp::BurnStrokes(extras.strokes, surface.canvas());
    }
    PaintExtras(surface.dc(), extras);
    return true;
}

// Any one of these rules out the straight copy. Overlays count only when BuildOverlays yields at
// least one text, so an empty overlay list still allows it.
bool PaintsOverPicture(const PictureExtras& extras) {
    if (!extras.strokes.empty()) {
        return true;
    }
    if (extras.graph != GraphKind::None && extras.histogram != nullptr) {
        return true;
    }
    return extras.overlay && zvp::BuildOverlays(extras.overlayState).size() != 0;
}

// Refuses top-down pictures and any rectangle reaching outside the picture. The caller then
// composes instead.
bool CopyPictureStraight(HDC dc, POINT dest, const BITMAPINFO& info, const BYTE* bits, SIZE copy,
                         zvp::SourceOffset from) {
    const SIZE size = PictureSizeOf(info);
    // Pictures come bottom-up; where the source rectangle of a top-down one is
    // counted from differs between systems, so those go through the surface.
    if (info.bmiHeader.biHeight <= 0 || from.x < 0 || from.y < 0 || copy.cx <= 0 || copy.cy <= 0 ||
        from.x + copy.cx > size.cx || from.y + copy.cy > size.cy) {
        return false;
    }
    // The source rectangle of a bottom-up picture is counted from its last row.
    const int sourceY = size.cy - from.y - copy.cy;
    const int rows = StretchDIBits(dc, dest.x, dest.y, copy.cx, copy.cy, from.x, sourceY, copy.cx,
                                   copy.cy, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    return rows > 0 && rows != static_cast<int>(GDI_ERROR);
}

void PaintHistogramGraph(HDC dc, const zvp::HistogramGraph& graph) {
    ScopedPen orange(CreatePen(PS_SOLID, 2, RGB(255, 192, 0)));
    // A cosmetic pen wider than one pixel is always solid; the marker's dashes
    // need a geometric pen.
    const LOGBRUSH red{BS_SOLID, RGB(255, 0, 0), 0};
    ScopedPen marker(ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 2, &red, 0, nullptr));
    ScopedPen white(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    // Lines marked Current draw with this pen, the one already in the context.
    const HGDIOBJ current = GetCurrentObject(dc, OBJ_PEN);
    // Put the context's own pen back before the pens above are deleted.
    ScopedSelect restore(dc, current);
    for (size_t i = 0; i < graph.count; ++i) {
        const zvp::GraphLine& line = graph.lines[i];
        HGDIOBJ pen = current;
        switch (line.pen) {
            case zvp::GraphPen::OrangeBar:
                pen = orange.get();
                break;
            case zvp::GraphPen::RedMarker:
                pen = marker.get();
                break;
            case zvp::GraphPen::WhiteFrame:
                pen = white.get();
                break;
            case zvp::GraphPen::Current:
                break;
        }
        // A pen that could not be created leaves its lines undrawn, and the rest of the graph is
        // still drawn.
        if (pen == nullptr) {
            continue;
        }
        SelectObject(dc, pen);
        MoveToEx(dc, line.x0, line.y0, nullptr);
        LineTo(dc, line.x1, line.y1);
    }
}

void PaintOverlays(HDC dc, const zvp::OverlayList& texts) {
    if (texts.size() == 0) {
        return;
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = GetTextColor(dc);
    for (const zvp::OverlayText& text : texts) {
        SetTextColor(dc, RGB(text.colour.red, text.colour.green, text.colour.blue));
        // The length is found with strlen, so each text must end with a NUL inside its buffer.
        TextOutA(dc, text.x, text.y, text.text.data(),
                 static_cast<int>(std::strlen(text.text.data())));
    }
    // Colour and background mode go back to what the context had, for painting that follows.
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}
