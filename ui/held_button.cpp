/*
 * Turns each owner-draw of a held button into release and press steps, and keeps one atomic held
 * flag per button that Draw sets from those steps.
 */
#include "ui/held_button.h"

namespace zvp::ui {

HeldButtonSteps StepsForDraw(bool held, const HeldButtonDraw& draw, HeldRepaint repaint) {
    HeldButtonSteps steps;
    if (repaint == HeldRepaint::kRestarts) {
        // A whole repaint of a held button that is still selected gives release and press
        // together, so the motion stops and starts again.
        steps.release = held && (draw.whole || draw.selectionChanged);
        steps.press = draw.selected;
        return steps;
    }
    if (!draw.selectionChanged) {
        return steps;
    }
    steps.press = draw.selected;
    steps.release = !draw.selected && held;
    return steps;
}

HeldButtons::HeldButtons(std::size_t count, HeldRepaint repaint)
    : repaint_(repaint), held_(count) {}

HeldButtonSteps HeldButtons::Draw(std::size_t index, const HeldButtonDraw& draw) {
    const HeldButtonSteps steps = StepsForDraw(held_[index], draw, repaint_);
    if (steps.release) {
        held_[index] = false;
    }
    // Press is applied after release, so a draw that asks for both leaves the flag true.
    if (steps.press) {
        held_[index] = true;
    }
    return steps;
}

bool HeldButtons::Held(std::size_t index) const {
    return index < held_.size() && held_[index];
}

}  // namespace zvp::ui
