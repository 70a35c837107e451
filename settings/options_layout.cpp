/*
 * Answers the Options dialog's layout questions with plain arithmetic: what a client-point press
 * means and where the dialog's corner goes to centre it. Hit tests use inclusive rectangles and go
 * in a fixed order, with the drag strip first.
 */
#include "settings/options_layout.h"

namespace zvp {

namespace {

struct LabelArea {
    int left, right, top, bottom;  // inclusive
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr LabelArea kAlwaysFullLabel = {35, 228, 259, 295};
constexpr LabelArea kSafeModeLabel = {35, 334, 300, 320};

}  // namespace

// Example: (100, 310) is kToggleSafeMode only when highSpeed is set; otherwise it is kNothing. The
// two label areas do not overlap.
OptionsClick ClassifyOptionsClick(int x, int y, bool highSpeed) {
    if (y < kOptionsDragStrip) {
        return OptionsClick::kMoveWindow;
    }
    if (kAlwaysFullLabel.Contains(x, y)) {
        return OptionsClick::kToggleAlwaysFull;
    }
    if (highSpeed && kSafeModeLabel.Contains(x, y)) {
        return OptionsClick::kToggleSafeMode;
    }
    return OptionsClick::kNothing;
}

ScreenPoint CentreOptionsDialog(int screenWidth, int screenHeight) {
    return {(screenWidth - kOptionsWidth) / 2, (screenHeight - kOptionsHeight) / 2};
}

}  // namespace zvp
