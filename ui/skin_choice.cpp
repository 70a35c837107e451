#include "ui/skin_choice.h"

namespace zvp::ui {

int ChooseSkinBitmap(const SkinBitmaps& skin, unsigned action, unsigned state, bool latched) {
    int chosen = 0;
    // A button with a focus look must be redrawn when it loses the focus too,
    // or the focus look would stay on screen after the focus has moved on.
    bool redraw = (action & (kActionDrawEntire | kActionSelect)) ||
                  ((action & kActionFocus) && skin.focus != 0);
    if (redraw) {
        chosen = (latched && skin.latched != 0) ? skin.latched : skin.normal;
    }
    // A state without an image of its own leaves the earlier choice standing,
    // so a button never goes blank because one of its looks was not drawn.
    if ((state & kStateSelected) && skin.pressed != 0) {
        chosen = skin.pressed;
    }
    if ((state & kStateFocus) && skin.focus != 0) {
        chosen = skin.focus;
    }
    if ((state & kStateDisabled) && skin.disabled != 0) {
        chosen = skin.disabled;
    }
    return chosen;
}

const SkinBitmaps* FindSkinButton(std::span<const SkinButton> table, int controlId) {
    for (const SkinButton& row : table) {
        if (row.controlId == controlId) {
            return &row.bitmaps;
        }
    }
    return nullptr;
}

}  // namespace zvp::ui
