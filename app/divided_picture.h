// Where a press on the camera's divided picture lands.
//
// When the camera shows its image memories as a 3 × 3 split screen, a press on
// one of the eight outer cells recalls that memory. The cells lie over the
// picture differently in every view (and in the Screen view depend on how much
// of the 1280 × 1024 picture the screen cuts off), so the arithmetic lives
// here, free of Win32, where a table test covers every view.
#pragma once

#include <cstdint>

// The control panel's command ids that recall one memory of the split screen:
// row 0 columns 0, 1, 2; row 1 columns 0 and 2; row 2 columns 0, 1, 2.
inline constexpr int kDividedCellCommands[3][3] = {
    {2042, 2043, 2044},
    {2045, 0, 2046},
    {2047, 2048, 2049},
};

// The control panel command for a press at client point (x, y) in `viewMode`,
// or 0 for the centre cell, a point outside the grid or an unknown view.
int DividedPictureCommand(uint8_t viewMode, int screenWidth, int screenHeight, int x, int y);
