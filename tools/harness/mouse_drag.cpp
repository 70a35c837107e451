#include "tools/harness/mouse_drag.h"

#include <algorithm>
#include <cstdlib>

#include "tools/harness/input.h"

namespace zvp::harness {
namespace {

// The button event carries its own position: a pointer event of the display
// still on its way could otherwise move the pointer between the move and
// the press.
bool SendButton(DWORD flags, POINT screen) {
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 1 || height <= 1) {
        return false;
    }
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, width - 1);
    input.mi.dy = MulDiv(screen.y, 65535, height - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return SendInput(1, &input, sizeof(INPUT)) == 1;
}

}  // namespace

bool DragWithMouse(const std::vector<POINT>& path) {
    if (path.empty() || !MoveMouseTo(path.front()) ||
        !SendButton(MOUSEEVENTF_LEFTDOWN, path.front())) {
        return false;
    }
    bool moved = true;
    for (size_t i = 1; i < path.size() && moved; ++i) {
        moved = MoveMouseTo(path[i]);
    }
    // The button comes up even when a move failed, so no drag is left held.
    return SendButton(MOUSEEVENTF_LEFTUP, path.back()) && moved;
}

std::vector<POINT> StraightPath(POINT from, POINT to, int step) {
    const int distance = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    const int steps = std::max(1, (distance + step - 1) / std::max(step, 1));
    std::vector<POINT> path;
    for (int i = 0; i <= steps; ++i) {
        path.push_back(
            {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    return path;
}

}  // namespace zvp::harness
