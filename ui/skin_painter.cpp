/*
 * Paints owner-drawn skin buttons. ChooseSkinBitmap picks the id, and the resource is loaded for
 * this one draw. It is selected into a memory DC compatible with the item's DC and copied unscaled
 * to the item's rectangle. The scoped holders free the bitmap and DC on every return.
 */
#include "ui/skin_painter.h"

#include "ui/win32_handles.h"

namespace zvp::ui {

// The shared rule tests bits by its own constants, so these must equal the Win32 values the
// painter passes it.
static_assert(kActionDrawEntire == ODA_DRAWENTIRE && kActionSelect == ODA_SELECT &&
              kActionFocus == ODA_FOCUS);
static_assert(kStateSelected == ODS_SELECTED && kStateDisabled == ODS_DISABLED &&
              kStateFocus == ODS_FOCUS);

bool DrawSkinBitmap(HINSTANCE module, const DRAWITEMSTRUCT& item, int bitmapId) {
    ScopedBitmap bitmap(static_cast<HBITMAP>(
        ::LoadImageW(module, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    if (!bitmap) {
        return false;
    }
    ScopedMemoryDC memory(::CreateCompatibleDC(item.hDC));
    if (!memory) {
        return false;
    }
    ScopedSelect select(memory.get(), bitmap.get());
    const RECT& r = item.rcItem;
    return ::BitBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.get(), 0, 0,
                    SRCCOPY) != FALSE;
}

int PaintSkinButton(HINSTANCE module, const DRAWITEMSTRUCT& item, const SkinBitmaps& skin,
                    bool latched) {
    int bitmapId = ChooseSkinBitmap(skin, item.itemAction, item.itemState, latched);
    if (bitmapId == 0 || !DrawSkinBitmap(module, item, bitmapId)) {
        return 0;
    }
    return bitmapId;
}

}  // namespace zvp::ui
