// Mirror and flip as the user toggles them. Live pictures are turned by the
// painters as they convert, so a toggle during live only changes the flag;
// the still is already converted, so it (and the reduced copy drawn in its
// place) is turned in place to match, under the lock that guards the picture the
// copy and the recorder take, and then drawn again. The pen's drawing marks
// places on the document, so it turns with it.
#include "app/picture_actions.h"
#include "app/still_operations.h"
#include "app/viewer_app.h"
#include "imaging/pen_drawing.h"
#include "imaging/picture_turn.h"

namespace {

using TurnPicture = void (*)(uint8_t* bits, int width, int height);

void TurnStill(ViewerApp& app, TurnPicture turn) {
    zvp::ui::CriticalSectionLock lock(app.frameLock);
    turn(app.stillBits, app.stillInfo.bmiHeader.biWidth, app.stillInfo.bmiHeader.biHeight);
    turn(app.previewBits, app.previewInfo.bmiHeader.biWidth, app.previewInfo.bmiHeader.biHeight);
}

// The largest pen unit; a point at u lands at kLastPenUnit - u, which maps
// the centre of every pixel onto the centre of its mirror image.
constexpr uint16_t kLastPenUnit = zvp::kPenUnits - 1;

zvp::PenPoint TurnedPoint(zvp::PenPoint point, bool mirror) {
    if (mirror) {
        point.x = static_cast<uint16_t>(kLastPenUnit - point.x);
    } else {
        point.y = static_cast<uint16_t>(kLastPenUnit - point.y);
    }
    return point;
}

// Drawn anew, stroke by stroke; only this thread adds to the drawing.
void TurnDrawing(zvp::PenDrawing& drawing, bool mirror) {
    const std::vector<zvp::PenStroke> strokes = drawing.Snapshot();
    if (strokes.empty()) {
        return;
    }
    drawing.Clear();
    for (const zvp::PenStroke& stroke : strokes) {
        if (stroke.points.empty()) {
            continue;
        }
        drawing.BeginStroke(stroke.colour, TurnedPoint(stroke.points.front(), mirror));
        for (size_t i = 1; i < stroke.points.size(); ++i) {
            drawing.ExtendStroke(TurnedPoint(stroke.points[i], mirror));
        }
    }
}

// Mirror when `mirror`, flip otherwise.
void Toggle(ViewerApp& app, LiveServices& live, bool mirror,
            const zvp::SettingsLocation& settings) {
    Flag ViewerApp::*const flag = mirror ? &ViewerApp::mirrorOn : &ViewerApp::flipOn;
    const bool stillOnScreen = app.stillShown && !app.liveRunning;
    // The save and print workers read the still without a lock; turning it
    // under them could leave a file or a page half turned.
    if (stillOnScreen && (app.saveBusy || app.printBusy)) {
        return;
    }
    const bool on = (app.*flag) == 0;
    app.*flag = on ? 1 : 0;
    // Stored now, so that a crash does not lose it. A key that cannot be
    // written leaves the picture turned for this run only.
    zvp::SaveStoredTurn(settings, mirror ? zvp::kMirrorValue : zvp::kFlipValue, on);
    TurnDrawing(app.penDrawing, mirror);
    if (stillOnScreen) {
        // A toggle just before the stop can have come after the still's
        // picture was converted: the still is turned only where it is not
        // yet the way now asked.
        Flag ViewerApp::*const stillFlag =
            mirror ? &ViewerApp::stillMirrored : &ViewerApp::stillFlipped;
        if ((app.*stillFlag != 0) != on) {
            TurnStill(app, mirror ? zvp::MirrorPicture : zvp::FlipPicture);
            app.*stillFlag = on ? 1 : 0;
        }
        RepaintStill(app, live);
    }
}

}  // namespace

void ToggleMirror(ViewerApp& app, LiveServices& live, const zvp::SettingsLocation& settings) {
    Toggle(app, live, true, settings);
}

void ToggleFlip(ViewerApp& app, LiveServices& live, const zvp::SettingsLocation& settings) {
    Toggle(app, live, false, settings);
}
