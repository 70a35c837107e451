// Mirror and flip as the user toggles them. Live pictures are turned by the
// painters as they convert, so a toggle during live only changes the flag;
// the still is already converted, so it (and the reduced copy drawn in its
// place) is turned in place, under the lock that guards the picture the
// copy and the recorder take, and then drawn again.
#include "app/picture_actions.h"
#include "app/still_operations.h"
#include "app/viewer_app.h"
#include "imaging/picture_turn.h"

namespace {

using TurnPicture = void (*)(uint8_t* bits, int width, int height);

void TurnStill(ViewerApp& app, TurnPicture turn) {
    zvp::ui::CriticalSectionLock lock(app.frameLock);
    turn(app.stillBits, app.stillInfo.bmiHeader.biWidth, app.stillInfo.bmiHeader.biHeight);
    turn(app.previewBits, app.previewInfo.bmiHeader.biWidth, app.previewInfo.bmiHeader.biHeight);
}

void Toggle(ViewerApp& app, LiveServices& live, Flag ViewerApp::*flag, const wchar_t* valueName,
            TurnPicture turn, const zvp::SettingsLocation& settings) {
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
    zvp::SaveStoredTurn(settings, valueName, on);
    if (stillOnScreen) {
        TurnStill(app, turn);
        RepaintStill(app, live);
    }
}

}  // namespace

void ToggleMirror(ViewerApp& app, LiveServices& live, const zvp::SettingsLocation& settings) {
    Toggle(app, live, &ViewerApp::mirrorOn, zvp::kMirrorValue, zvp::MirrorPicture, settings);
}

void ToggleFlip(ViewerApp& app, LiveServices& live, const zvp::SettingsLocation& settings) {
    Toggle(app, live, &ViewerApp::flipOn, zvp::kFlipValue, zvp::FlipPicture, settings);
}
