// Buttons that act while they are held down (zoom, focus, iris, ...).
//
// The system draws an owner-drawn button selected while the mouse holds it
// and unselected once it is let go, so a panel learns of the press and the
// release from the button's draws. This driver keeps one held flag per button
// and turns each draw into the steps to take: end the motion (release), start
// it (press), or both. It is the one place that knows these rules for the
// control panel, the mini panel and the Video Panel; it never sees a window,
// so its rules are tested natively.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace zvp::ui {

// One draw of a held button, as the owner-draw request describes it.
struct HeldButtonDraw {
    bool whole = false;             // the whole button is drawn
    bool selectionChanged = false;  // drawn because it was pressed or let go
    bool selected = false;          // drawn pressed
};

// How a draw that does not change the selection is taken.
enum class HeldRepaint {
    // Any whole or selection draw of a held button ends its motion, and a
    // button drawn pressed starts it (again): a repaint while the button is
    // held sends the stop and the start once more.
    kRestarts,
    // Only a change of selection starts or ends the motion.
    kIgnored,
};

// What one draw asks for, release before press.
struct HeldButtonSteps {
    bool release = false;
    bool press = false;
};

// The steps for one draw of a button that was held (or not) before it.
HeldButtonSteps StepsForDraw(bool held, const HeldButtonDraw& draw, HeldRepaint repaint);

class HeldButtons {
public:
    // `count` buttons, numbered from 0 in the order of the panel's table.
    HeldButtons(std::size_t count, HeldRepaint repaint);

    // Applies one draw of button `index` to its flag and returns the steps
    // the panel takes (commands, readings).
    HeldButtonSteps Draw(std::size_t index, const HeldButtonDraw& draw);
    // Whether button `index` is held now; readable from any thread.
    bool Held(std::size_t index) const;

private:
    HeldRepaint repaint_;
    std::vector<std::atomic<bool>> held_;
};

}  // namespace zvp::ui
