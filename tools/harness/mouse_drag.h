// A drag with the real mouse: the left button pressed at the first point,
// held while the pointer moves through the others, released at the last.
// Real input, so the program sees it as from a user: through its hooks, with
// its capture of the mouse and its cursor.
#pragma once

#include <windows.h>

#include <vector>

namespace zvp::harness {

// `path` in screen coordinates; false when the input was refused or the
// pointer did not get to a point.
bool DragWithMouse(const std::vector<POINT>& path);

// The points from `from` to `to` (both included) `step` pixels apart or less.
std::vector<POINT> StraightPath(POINT from, POINT to, int step = 16);

}  // namespace zvp::harness
