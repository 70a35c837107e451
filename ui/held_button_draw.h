// The held-button driver's view of an owner-draw request.
#pragma once

#include <windows.h>

#include "ui/held_button.h"

namespace zvp::ui {

inline HeldButtonDraw HeldDrawOf(const DRAWITEMSTRUCT& item) {
    return {.whole = (item.itemAction & ODA_DRAWENTIRE) != 0,
            .selectionChanged = (item.itemAction & ODA_SELECT) != 0,
            .selected = (item.itemState & ODS_SELECTED) != 0};
}

}  // namespace zvp::ui
