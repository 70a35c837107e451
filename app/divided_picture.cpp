#include "app/divided_picture.h"

#include "app/view_modes.h"

namespace {

// One 3 × 3 grid: the cell size and the two inner lines of each axis.
struct Grid {
    int cellWidth;
    int cellHeight;
    int left;
    int right;
    int top;
    int bottom;
};

// The Screen view shows the 1280 × 1024 picture centred, so a smaller screen
// shifts the grid by half of what it cuts off.
Grid ScreenGrid(int screenWidth, int screenHeight) {
    const int left = screenWidth < 1280 ? 426 - (1280 - screenWidth) / 2 : 426;
    const int top = screenHeight < 1024 ? 341 - (1024 - screenHeight) / 2 : 341;
    return {426, 341, left, left + 426, top, top + 341};
}

bool GridOf(uint8_t viewMode, int screenWidth, int screenHeight, Grid* grid) {
    switch (viewMode) {
        case kViewFull:
            *grid = {426, 341, 426, 852, 341, 682};
            return true;
        case kViewHalf:
            *grid = {213, 170, 257, 470, 216, 386};
            return true;
        case kViewQuarter:
            *grid = {106, 85, 311, 417, 259, 344};
            return true;
        case kViewScreen:
            *grid = ScreenGrid(screenWidth, screenHeight);
            return true;
        default:
            return false;
    }
}

// Band 0 is (low − size, low], band 1 is (low, high], band 2 is (high, high +
// size]; -1 outside.
int BandOf(int value, int low, int high, int size) {
    if (value > low - size && value <= low) {
        return 0;
    }
    if (value > low && value <= high) {
        return 1;
    }
    if (value > high && value <= high + size) {
        return 2;
    }
    return -1;
}

}  // namespace

int DividedPictureCommand(uint8_t viewMode, int screenWidth, int screenHeight, int x, int y) {
    Grid grid;
    if (!GridOf(viewMode, screenWidth, screenHeight, &grid)) {
        return 0;
    }
    const int column = BandOf(x, grid.left, grid.right, grid.cellWidth);
    const int row = BandOf(y, grid.top, grid.bottom, grid.cellHeight);
    if (column < 0 || row < 0) {
        return 0;
    }
    return kDividedCellCommands[row][column];
}
