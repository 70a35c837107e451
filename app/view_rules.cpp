/*
 * Decides, apart from the window system, where the window goes in each view layout, what a
 * keyboard hook event does in a given KeyboardState, and when a mouse event in the Screen view
 * brings up the mini panel. DecideKey drops auto-repeats, releases and keys not headed for a
 * skinned window, then handles Enter, Esc, Space and F2 itself. Ctrl and Delete keys go through
 * PictureKeyCommand and then DecidePictureKey, which asks the context menu's rules whether the
 * command is greyed. MouseWatch keeps the last cursor position between calls, so each Decide
 * depends on the move before it.
 */
#include "app/view_rules.h"

#include <cstdlib>

#include "app/view_modes.h"

namespace zvp {

namespace {

constexpr int kPictureWidth = 1280;
constexpr int kPictureHeight = 1024;
// The Full view's window is wider than the picture by its two side frames.
constexpr int kFullWindowWidth = kPictureWidth + 8;
constexpr int kFullFrameHeight = kPictureHeight + 8;
// A cursor must move further than this, in x or in y, to count as a move.
constexpr int kMouseJitter = 1;

// A hide timer is armed only when a delay is set (0 means the mini panel stays) and no still is
// shown, so a still keeps the panel up.
bool MayHideAgain(const MouseState& state) {
    return state.delayTime != 0 && !state.stillShown;
}

struct PictureKey {
    uint32_t key;
    bool withCtrl;
    KeyCommand command;
};
// Each entry pairs a key with whether Ctrl must be held: Delete counts only without Ctrl, and the
// letters only with it.
constexpr PictureKey kPictureKeys[] = {
    {kKeyCopy, true, KeyCommand::CopyPicture},     {kKeyMirror, true, KeyCommand::ToggleMirror},
    {kKeyFlip, true, KeyCommand::ToggleFlip},      {kKeyPen, true, KeyCommand::TogglePen},
    {kKeyDelete, false, KeyCommand::ClearDrawing},
};

// A picture key is its key with exactly its modifier: Ctrl+Shift+C or
// Alt+Delete are other keys, left to whoever wants them.
std::optional<KeyCommand> PictureKeyCommand(uint32_t key, const KeyboardState& state) {
    // Alt or Shift rules out every picture key, whatever Ctrl does.
    if (state.altHeld || state.shiftHeld) {
        return std::nullopt;
    }
    for (const PictureKey& entry : kPictureKeys) {
        if (entry.key == key && entry.withCtrl == state.ctrlHeld) {
            return entry.command;
        }
    }
    return std::nullopt;
}

// The key is discarded in both branches, so a picture key never reaches the window even when it
// does nothing. PictureCommandOf has a value for each command in kPictureKeys, so the dereference
// holds for any command PictureKeyCommand returns.
KeyDecision DecidePictureKey(KeyCommand command, const KeyboardState& state) {
    // The command would come up behind, or change what is shown under,
    // whatever the open dialog is asking; and a greyed item's key does as
    // little as the item.
    if (state.modalOpen || LookOf(*PictureCommandOf(command), state.picture).greyed) {
        return {true, KeyCommand::None};
    }
    return {true, command};
}

}  // namespace

// Quarter and any mode other than Full or Screen share the skinned Half layout.
ViewLayout LayoutOfView(uint8_t viewMode) {
    switch (viewMode) {
        case kViewFull:
            return ViewLayout::Full;
        case kViewScreen:
            return ViewLayout::Screen;
        default:
            return ViewLayout::Half;
    }
}

bool operator==(const WindowBox& a, const WindowBox& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// With a 1920-wide screen, a 1050-high client area and a 23-high caption: x = (1920 − 1280) / 2 =
// 320, width 1288, y = (1050 − 1024) / 2 = 13, height 23 + 1032 = 1055. A screen 1280 wide or less
// gives x 0 and the screen's own width.
WindowBox FullViewWindow(int screenWidth, int clientHeight, int captionHeight) {
    WindowBox box;
    if (screenWidth > kPictureWidth) {
        box.x = (screenWidth - kPictureWidth) / 2;
        box.width = kFullWindowWidth;
    } else {
        box.width = screenWidth;
    }
    if (clientHeight > kPictureHeight) {
        box.y = (clientHeight - kPictureHeight) / 2;
        box.height = captionHeight + kFullFrameHeight;
    } else {
        box.height = captionHeight + clientHeight;
    }
    return box;
}

WindowBox ScreenViewWindow(int screenWidth, int screenHeight) {
    return {0, 0, screenWidth + 8, screenHeight + 8};
}

WindowBox ScreenViewBackground(int screenWidth, int screenHeight) {
    return {0, 0, screenWidth + 16, screenHeight + 12};
}

bool operator==(const KeyDecision& a, const KeyDecision& b) {
    return a.discard == b.discard && a.command == b.command;
}

// A negative hook code, an auto-repeat or a release returns the default {false, None}, so the key
// passes on untouched and each press acts once.
KeyDecision DecideKey(int code, uint32_t key, uint32_t keyData, const KeyboardState& state) {
    if (code < 0 || (keyData & (kKeyDataWasDown | kKeyDataReleased)) != 0 ||
        !state.toSkinnedWindow) {
        return {};
    }
    switch (key) {
        case kKeyEnter:
            // Alt+Enter is swallowed even when it cannot switch: with the recording panel shown or
            // live stopped it does nothing.
            if (state.altHeld && !state.recordPanelShown && state.liveRunning) {
                return {true, KeyCommand::ScreenView};
            }
            return {true, KeyCommand::None};
        case kKeyEscape:
            // Esc without a still leaves the Screen view only while live runs; on a still it
            // resumes live unless a save or print is still writing it.
            if (!state.stillShown) {
                return {true, state.liveRunning ? KeyCommand::HalfView : KeyCommand::None};
            }
            if (!state.saveBusy && !state.printBusy) {
                return {true, KeyCommand::ResumeLive};
            }
            return {true, KeyCommand::None};
        case kKeySpace:
            // Space is never a command; it is only kept from the window while swallowSpace is set.
            return {state.swallowSpace, KeyCommand::None};
        case kKeyF2:
            // A Quick Save's notice and its failures would come up behind, or
            // in the middle of, whatever the open dialog is asking.
            if (state.recordingOn || state.recordPanelShown || state.modalOpen) {
                return {true, KeyCommand::None};
            }
            return {true, KeyCommand::QuickSave};
        default:
            if (const std::optional<KeyCommand> command = PictureKeyCommand(key, state)) {
                return DecidePictureKey(*command, state);
            }
            return {};
    }
}

std::optional<PictureCommand> PictureCommandOf(KeyCommand command) {
    switch (command) {
        case KeyCommand::CopyPicture:
            return PictureCommand::kCopy;
        case KeyCommand::ToggleMirror:
            return PictureCommand::kMirror;
        case KeyCommand::ToggleFlip:
            return PictureCommand::kFlip;
        case KeyCommand::TogglePen:
            return PictureCommand::kPen;
        case KeyCommand::ClearDrawing:
            return PictureCommand::kClearDrawing;
        default:
            return std::nullopt;
    }
}

bool operator==(const MouseDecision& a, const MouseDecision& b) {
    return a.showMiniPanel == b.showMiniPanel && a.armHideTimer == b.armHideTimer;
}

// The cursor is compared with the last move, in x and y apart: from (100,100), (101,100) is jitter
// and (102,100) a move. The last position is stored on every move, watched or not.
MouseDecision MouseWatch::Decide(int code, MouseEvent event, int x, int y,
                                 const MouseState& state) {
    if (code < 0) {
        return {};
    }
    const bool watched = state.screenView && !state.controlPanelShown;
    switch (event) {
        case MouseEvent::Move: {
            const bool moved =
                std::abs(x - lastX_) > kMouseJitter || std::abs(y - lastY_) > kMouseJitter;
            lastX_ = x;
            lastY_ = y;
            if (watched && moved) {
                return {true, MayHideAgain(state)};
            }
            return {};
        }
        case MouseEvent::LeftDown:
            // A press shows the panel without arming the timer, so the panel stays up while the
            // button is held; the release arms it.
            return {watched, false};
        case MouseEvent::LeftUp:
            return {watched, watched && MayHideAgain(state)};
        default:
            return {};
    }
}

}  // namespace zvp
