// Pixel placement, visibility and dragging for skinned windows.
//
// The skins are pixel artwork, so windows lay their controls out in pixels at
// initialisation from a table, and borderless windows are moved by a press in
// their top strip, which is handed to the system as a press on a caption.
#pragma once

#include <windows.h>

#include <span>

#include "ui/pixel_rect.h"

namespace zvp::ui {

// Moves and sizes one control in the dialog's client pixels.
void PlaceControl(HWND dialog, int controlId, const PixelRect& rect, bool repaint);
void PlaceControls(HWND dialog, std::span<const ControlPlacement> table, bool repaint);

// Only from the thread that owns `dialog` (checked: ui/window_thread.h).
void ShowControl(HWND dialog, int controlId, bool visible);
void EnableControl(HWND dialog, int controlId, bool enabled);

// Removes and adds frame styles (WS_*). The dialog manager turns a template's
// DS_MODALFRAME into the extended style WS_EX_DLGMODALFRAME, which draws a
// frame of its own whatever the other styles say, so it is cleared too: the
// window gets exactly the frame its styles ask for. The new frame takes
// effect with the next move that carries SWP_FRAMECHANGED.
void ChangeFrameStyles(HWND window, LONG remove, LONG add);

// The window's rectangle in the client coordinates of `dialog` (for drawing a
// control's part of the skin).
PixelRect ControlRect(HWND dialog, int controlId);

// For WM_LBUTTONDOWN: when the press (client coordinates in `lParam`) lies in
// the top `stripHeight` pixels, starts moving `window` as if its caption had
// been pressed and returns true once the move has ended; false otherwise.
bool DragByTopStrip(HWND window, LPARAM lParam, int stripHeight);

}  // namespace zvp::ui
