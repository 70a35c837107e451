// Which skin bitmap an owner-drawn button shows.
//
// Every window of the viewer paints its buttons from bitmap resources, one per
// state. The system tells the owner what to draw through an action (whole item,
// selection change, focus change) and a state (selected, focused, disabled);
// the same rule picks the bitmap everywhere, so it lives here, free of Win32,
// and is tested natively.
#pragma once

#include <span>

namespace zvp::ui {

// Draw action and item state bits exactly as DRAWITEMSTRUCT reports them
// (ODA_* and ODS_*); the Win32 painter checks the values against <windows.h>.
inline constexpr unsigned kActionDrawEntire = 0x0001;
inline constexpr unsigned kActionSelect = 0x0002;
inline constexpr unsigned kActionFocus = 0x0004;
inline constexpr unsigned kStateSelected = 0x0001;
inline constexpr unsigned kStateDisabled = 0x0004;
inline constexpr unsigned kStateFocus = 0x0010;

// Bitmap resource ids of one button; 0 means the state has no image of its own.
struct SkinBitmaps {
    int normal = 0;
    int pressed = 0;
    int disabled = 0;
    int focus = 0;
    int latched = 0;  // the lit look of a latching mode button
};

// The rule every skinned window shares: the normal look (or the latched look
// while `latched`) when the whole item or its selection is drawn (and, for a
// button with a focus look, when its focus changes), then the
// pressed look when selected, the focus look when focused, the disabled look
// when disabled; the last that applies and has an image wins. Returns 0 when
// nothing is to be drawn (then the button keeps what is already on screen).
int ChooseSkinBitmap(const SkinBitmaps& skin, unsigned action, unsigned state,
                     bool latched = false);

// One row of a window's button table: control id and its bitmaps.
struct SkinButton {
    int controlId;
    SkinBitmaps bitmaps;
};

// The bitmaps of `controlId` in `table`, or null when the control has none.
const SkinBitmaps* FindSkinButton(std::span<const SkinButton> table, int controlId);

}  // namespace zvp::ui
