// Transparent-looking labels on skinned dialogs.
//
// A static control paints its background with whatever brush its dialog
// answers to WM_CTLCOLORSTATIC. Answering with a pattern brush cut from the
// skin bitmap under the control makes the label look drawn straight onto the
// skin. The About box and the Video Panel labels use it.
#pragma once

#include <windows.h>

// A pattern brush holding the part of `skin` that lies under `controlId`,
// shifted by (xOffset, yOffset) when the skin does not start at the dialog's
// client origin; null when the dialog has no such control or GDI refuses.
// The caller owns the brush.
namespace zvp::ui {

HBRUSH MakeLabelBrush(HWND dialog, int controlId, HBITMAP skin, int xOffset, int yOffset);

}  // namespace zvp::ui
