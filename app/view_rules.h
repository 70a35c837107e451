// The decisions behind the view layouts and the input hooks, kept free of the
// window system so that each rule can be checked on its own: where the
// window goes in each layout, what a key does in the program's state, and
// when a mouse event brings up the mini panel in the Screen view.
#pragma once

#include <cstdint>
#include <optional>

#include "app/picture_menu_rules.h"

namespace zvp {

// The three window layouts; Quarter and Half share the skinned one.
enum class ViewLayout { Half, Full, Screen };
ViewLayout LayoutOfView(uint8_t viewMode);

struct WindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
bool operator==(const WindowBox& a, const WindowBox& b);

// The captioned window of the Full view, sized to the 1280 × 1024 picture
// and centred where the screen is larger. `clientHeight` is the height of a
// full-screen window's client area, `captionHeight` that of a caption.
WindowBox FullViewWindow(int screenWidth, int clientHeight, int captionHeight);
// The borderless window of the Screen view and its background picture, both
// a little larger than the screen so that no edge shows.
WindowBox ScreenViewWindow(int screenWidth, int screenHeight);
WindowBox ScreenViewBackground(int screenWidth, int screenHeight);

// --- Keyboard hook ---

// Key codes the hook acts on (the system's virtual-key codes).
inline constexpr uint32_t kKeyEnter = 0x0D;
inline constexpr uint32_t kKeyEscape = 0x1B;
inline constexpr uint32_t kKeySpace = 0x20;
inline constexpr uint32_t kKeyF2 = 0x71;
inline constexpr uint32_t kKeyDelete = 0x2E;
// The picture's commands with Ctrl: letters are their capitals' codes.
inline constexpr uint32_t kKeyCopy = 'C';
inline constexpr uint32_t kKeyMirror = 'M';
inline constexpr uint32_t kKeyFlip = 'U';
inline constexpr uint32_t kKeyPen = 'D';

// The key data word of a keyboard hook event.
inline constexpr uint32_t kKeyDataAltHeld = 1u << 29;
inline constexpr uint32_t kKeyDataWasDown = 1u << 30;  // an auto-repeat
inline constexpr uint32_t kKeyDataReleased = 1u << 31;

struct KeyboardState {
    bool altHeld = false;
    bool ctrlHeld = false;
    bool shiftHeld = false;
    bool liveRunning = false;
    bool stillShown = false;
    bool saveBusy = false;
    bool printBusy = false;
    bool recordPanelShown = false;  // the recording dialog is the visible panel
    bool recordingOn = false;
    bool swallowSpace = false;
    // The key is headed for one of the program's own skinned windows (not an
    // edit field in one). Message boxes, common dialogs and edit fields keep
    // Enter, Esc, Space and F2 for themselves.
    bool toSkinnedWindow = true;
    // A message box or a modal dialog of the program is open.
    bool modalOpen = false;
    // What the picture's keys act on.
    PictureState picture;
};

enum class KeyCommand {
    None,
    ScreenView,  // Alt+Enter
    HalfView,    // Esc while live runs
    ResumeLive,  // Esc on a still
    QuickSave,   // F2
    // The picture's commands, as in its context menu.
    CopyPicture,   // Ctrl+C
    ToggleMirror,  // Ctrl+M
    ToggleFlip,    // Ctrl+U
    TogglePen,     // Ctrl+D
    ClearDrawing,  // Delete
};

// The context menu's command of a picture key's command; nothing for the
// other keys' commands.
std::optional<PictureCommand> PictureCommandOf(KeyCommand command);

struct KeyDecision {
    bool discard = false;  // the key never reaches a window
    KeyCommand command = KeyCommand::None;
};
bool operator==(const KeyDecision& a, const KeyDecision& b);

// What the keyboard hook does with one event: `code` is the hook code,
// `key` the virtual-key code and `keyData` the key data word.
KeyDecision DecideKey(int code, uint32_t key, uint32_t keyData, const KeyboardState& state);

// --- Mouse hook ---

enum class MouseEvent { Move, LeftDown, LeftUp, Other };

struct MouseState {
    bool screenView = false;
    bool controlPanelShown = false;  // the control panel is the visible panel
    bool stillShown = false;
    uint32_t delayTime = 0;  // the mini panel's hide delay in ms; 0: never hide
};

struct MouseDecision {
    bool showMiniPanel = false;  // set miniPanelShown, show it, kill its hide timer
    bool armHideTimer = false;   // then arm the hide timer with delayTime
};
bool operator==(const MouseDecision& a, const MouseDecision& b);

// Remembers the cursor between mouse moves for the whole run, so that a
// jitter of one pixel does not bring the mini panel up.
class MouseWatch {
public:
    MouseDecision Decide(int code, MouseEvent event, int x, int y, const MouseState& state);

private:
    int lastX_ = 0;
    int lastY_ = 0;
};

}  // namespace zvp
