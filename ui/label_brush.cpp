/*
 * Cuts the skin under one dialog control into a pattern brush: the control's rectangle in dialog
 * client pixels, moved by the offsets, picks the source area, which is copied into a new bitmap
 * the size of the control.
 */
#include "ui/label_brush.h"

#include "ui/win32_handles.h"
#include "ui/window_layout.h"

namespace zvp::ui {

HBRUSH MakeLabelBrush(HWND dialog, int controlId, HBITMAP skin, int xOffset, int yOffset) {
    if (::GetDlgItem(dialog, controlId) == nullptr || skin == nullptr) {
        return nullptr;
    }
    const PixelRect rect = ControlRect(dialog, controlId);
    ScopedWindowDC dialogDC(dialog);
    // A control of zero width or height has no skin to cut.
    if (!dialogDC || rect.width <= 0 || rect.height <= 0) {
        return nullptr;
    }
    ScopedMemoryDC skinDC(::CreateCompatibleDC(dialogDC.get()));
    ScopedMemoryDC labelDC(::CreateCompatibleDC(dialogDC.get()));
    ScopedBitmap label(::CreateCompatibleBitmap(dialogDC.get(), rect.width, rect.height));
    if (!skinDC || !labelDC || !label) {
        return nullptr;
    }
    {
        // Both selections end with this block, so the label bitmap is out of its DC before the
        // brush is made from it.
        ScopedSelect selectSkin(skinDC.get(), skin);
        ScopedSelect selectLabel(labelDC.get(), label.get());
        ::BitBlt(labelDC.get(), 0, 0, rect.width, rect.height, skinDC.get(), rect.x + xOffset,
                 rect.y + yOffset, SRCCOPY);
    }
    // The brush keeps its own copy of the pattern, so the bitmap can go now.
    return ::CreatePatternBrush(label.get());
}

}  // namespace zvp::ui
