// Paints owner-drawn skin buttons from bitmap resources.
//
// Windows answer WM_DRAWITEM with PaintSkinButton and their button table; the
// choice of bitmap is ChooseSkinBitmap's, the drawing is an unscaled copy of
// the resource into the button's rectangle.
#pragma once

#include <windows.h>

#include "ui/skin_choice.h"

namespace zvp::ui {

// Copies bitmap resource `bitmapId` of `module`, unscaled and clipped to the
// item, to the top-left corner of the item's rectangle. False when the
// resource cannot be loaded or drawn; then nothing is drawn.
bool DrawSkinBitmap(HINSTANCE module, const DRAWITEMSTRUCT& item, int bitmapId);

// Chooses the bitmap for the item's action and state and draws it; returns the
// id drawn, or 0 when nothing was drawn.
int PaintSkinButton(HINSTANCE module, const DRAWITEMSTRUCT& item, const SkinBitmaps& skin,
                    bool latched = false);

}  // namespace zvp::ui
