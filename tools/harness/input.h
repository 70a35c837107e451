// Acting on a program under test as a user would: pressing, holding and
// clicking its buttons, clicking into a window, moving the real mouse and
// typing keys.
//
// Buttons are driven by mouse messages posted to the control itself. The
// button then goes through its own pressed and released states, so an
// owner-drawn skin button draws its pressed image (ODS_SELECTED) and its
// dialog gets BN_CLICKED on release, exactly as from a real click, but
// without depending on the pointer position or on which window is in front
// (there is no window manager under Xvfb). Thread hooks do not see posted
// messages: what must reach a hook (keyboard shortcuts, mouse moves in the
// full-screen view) goes through SendInput instead.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "tools/harness/wait.h"

namespace zvp::harness {

// Presses a button and keeps it down until Release() or destruction, so a
// scenario can look at the program while a button is held.
class ButtonPress {
public:
    // Presses `button`; Pressed() tells whether it took (a button that stays
    // hidden or disabled for a few seconds, or for `timeout` if shorter,
    // cannot be pressed, as for a user).
    explicit ButtonPress(HWND button, Duration timeout = kDefaultTimeout);
    ~ButtonPress();
    ButtonPress(const ButtonPress&) = delete;
    ButtonPress& operator=(const ButtonPress&) = delete;

    bool Pressed() const { return pressed_; }
    // Releases the button over itself, which clicks it; true when the button
    // came back up and its dialog handled the click.
    bool Release();

private:
    HWND button_;
    Duration timeout_;
    bool pressed_ = false;
};

// A press and release; false when the button stays hidden or disabled, or
// the program did not take the click within the time-out.
bool Click(HWND button, Duration timeout = kDefaultTimeout);
// A press held for `duration`, then released.
bool Hold(HWND button, Duration duration, Duration timeout = kDefaultTimeout);

// Left click at a point of a window's client area (a window drag strip, a
// cell of the picture), posted to that window.
bool ClickAt(HWND window, POINT client, Duration timeout = kDefaultTimeout);

// The command a click would give, posted straight to the dialog: for controls
// that cannot be clicked through messages. It bypasses the enabled state.
bool PostCommand(HWND dialog, int id);

// Real input, seen by hooks. The pointer moves to a screen point (screen
// coordinates are the X root's under Wine).
bool MoveMouseTo(POINT screen);
// Moves the real pointer to the centre of a window and clicks there.
bool ClickWithMouse(HWND window, Duration timeout = kDefaultTimeout);
// A real right-click at a screen point, which the system turns into
// WM_CONTEXTMENU for the window under it.
bool RightClickAt(POINT screen);

// Brings a top-level window to the front so that real keys reach it.
bool BringToFront(HWND window, Duration timeout = kDefaultTimeout);

// Presses the keys in order and releases them in reverse, as a chord:
// PressKeys(main, {VK_MENU, VK_RETURN}) is Alt+Enter. The window is brought
// to the front first, because real keys go to the foreground window's focus.
bool PressKeys(HWND window, std::initializer_list<WORD> keys, Duration timeout = kDefaultTimeout);

}  // namespace zvp::harness
