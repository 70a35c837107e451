/*
 * Checks DividedPictureCommand against tables of presses. A press is given by view mode, screen
 * size and point, and maps to the command of one cell in a 3 × 3 grid over the picture. The outer
 * cells give 2042 to 2049, read left to right and top to bottom with the centre skipped. The
 * centre and any point off the grid give 0. Each cell spans from just past its starting line up to
 * and including its ending line, so a point on an inner line belongs to the cell before it.
 */
#include "app/divided_picture.h"

#include <gtest/gtest.h>

#include "app/view_modes.h"

namespace {

// name becomes the case's test name, and command is the expected result, with 0 meaning none.
struct CellCase {
    const char* name;
    uint8_t view;
    int screenWidth;
    int screenHeight;
    int x;
    int y;
    int command;
};

class DividedPictureTest : public testing::TestWithParam<CellCase> {};

TEST_P(DividedPictureTest, PressSelectsCell) {
    const CellCase& c = GetParam();
    EXPECT_EQ(DividedPictureCommand(c.view, c.screenWidth, c.screenHeight, c.x, c.y), c.command);
}

// Half: picture at (45, 46), columns (44, 257], (257, 470], (470, 683],
// rows (46, 216], (216, 386], (386, 556].
const CellCase kHalfCases[] = {
    {"HalfTopLeft", kViewHalf, 1280, 1024, 100, 100, 2042},
    {"HalfTop", kViewHalf, 1280, 1024, 300, 100, 2043},
    {"HalfTopRight", kViewHalf, 1280, 1024, 600, 100, 2044},
    {"HalfLeft", kViewHalf, 1280, 1024, 100, 300, 2045},
    {"HalfCentre", kViewHalf, 1280, 1024, 300, 300, 0},
    {"HalfRight", kViewHalf, 1280, 1024, 600, 300, 2046},
    {"HalfBottomLeft", kViewHalf, 1280, 1024, 100, 500, 2047},
    {"HalfBottom", kViewHalf, 1280, 1024, 300, 500, 2048},
    {"HalfBottomRight", kViewHalf, 1280, 1024, 600, 500, 2049},
    {"HalfInnerLinesBelongToOuterCell", kViewHalf, 1280, 1024, 257, 216, 2042},
    {"HalfJustInsideCentre", kViewHalf, 1280, 1024, 258, 217, 0},
    {"HalfLeftOfGrid", kViewHalf, 1280, 1024, 44, 100, 0},
    {"HalfFirstColumnStart", kViewHalf, 1280, 1024, 45, 47, 2042},
    {"HalfAboveGrid", kViewHalf, 1280, 1024, 100, 46, 0},
    {"HalfLastColumnEnd", kViewHalf, 1280, 1024, 683, 556, 2049},
    {"HalfRightOfGrid", kViewHalf, 1280, 1024, 684, 500, 0},
    {"HalfBelowGrid", kViewHalf, 1280, 1024, 600, 557, 0},
    {"HalfButtonRow", kViewHalf, 1280, 1024, 300, 600, 0},
};

// Quarter: picture at (205, 174), columns (205, 311], (311, 417], (417, 523],
// rows (174, 259], (259, 344], (344, 429].
const CellCase kQuarterCases[] = {
    {"QuarterTopLeft", kViewQuarter, 1280, 1024, 206, 175, 2042},
    {"QuarterTop", kViewQuarter, 1280, 1024, 350, 200, 2043},
    {"QuarterRight", kViewQuarter, 1280, 1024, 420, 300, 2046},
    {"QuarterCentre", kViewQuarter, 1280, 1024, 350, 300, 0},
    {"QuarterBottomRightCorner", kViewQuarter, 1280, 1024, 523, 429, 2049},
    {"QuarterRightOfGrid", kViewQuarter, 1280, 1024, 524, 429, 0},
    {"QuarterHalfViewPoint", kViewQuarter, 1280, 1024, 100, 100, 0},
};

// Full: the whole 1280 × 1024 client area, columns (0, 426], (426, 852],
// (852, 1278].
const CellCase kFullCases[] = {
    {"FullTopLeft", kViewFull, 1280, 1024, 1, 1, 2042},
    {"FullOrigin", kViewFull, 1280, 1024, 0, 0, 0},
    {"FullCentre", kViewFull, 1280, 1024, 640, 512, 0},
    {"FullBottom", kViewFull, 1280, 1024, 640, 1000, 2048},
    {"FullBottomRight", kViewFull, 1280, 1024, 1278, 1023, 2049},
    {"FullPastLastColumn", kViewFull, 1280, 1024, 1279, 1000, 0},
    {"FullIgnoresSmallScreen", kViewFull, 1024, 768, 1, 1, 2042},
};

// Screen: like Full on a large screen; a smaller one shifts the grid by half
// of what it cuts off (1024 × 768: left line 298, top line 213).
const CellCase kScreenCases[] = {
    {"ScreenLargeTopLeft", kViewScreen, 1280, 1024, 1, 1, 2042},
    {"ScreenLargeCentre", kViewScreen, 1280, 1024, 640, 512, 0},
    {"ScreenLargerThanPicture", kViewScreen, 1600, 1200, 1278, 1023, 2049},
    {"ScreenSmallInnerCorner", kViewScreen, 1024, 768, 298, 213, 2042},
    {"ScreenSmallCentre", kViewScreen, 1024, 768, 299, 214, 0},
    {"ScreenSmallLeftEdge", kViewScreen, 1024, 768, 0, 100, 2042},
    {"ScreenSmallRight", kViewScreen, 1024, 768, 725, 300, 2046},
    {"ScreenSmallBottomRight", kViewScreen, 1024, 768, 1023, 767, 2049},
    {"ScreenNarrowOnly", kViewScreen, 1024, 1024, 299, 341, 2043},
    {"ScreenLowOnly", kViewScreen, 1280, 720, 426, 190, 2045},
};

// View value 3 has no grid in these tables, and a point left of and above the grid is off it.
const CellCase kOtherCases[] = {
    {"UnknownView", 3, 1280, 1024, 100, 100, 0},
    {"NegativePoint", kViewHalf, 1280, 1024, -5, -5, 0},
};

// Google Test accepts only letters, digits and underscores in a parameter name, and each name must
// be unique within its suite.
std::string CaseName(const testing::TestParamInfo<CellCase>& info) {
    return info.param.name;
}

// Half-view columns are 213 wide from 44 (44, 257, 470, 683) and rows are 170 high from 46. So
// (257, 216) still falls in the top-left cell, while (258, 217) is in the centre.
INSTANTIATE_TEST_SUITE_P(Half, DividedPictureTest, testing::ValuesIn(kHalfCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Quarter, DividedPictureTest, testing::ValuesIn(kQuarterCases), CaseName);
// Full columns are 426 wide from 0, so x 1278 closes the last column and 1279 is past the grid.
// The screen size is ignored here.
INSTANTIATE_TEST_SUITE_P(Full, DividedPictureTest, testing::ValuesIn(kFullCases), CaseName);
// Screen shifts the grid by half of what the screen cuts off. On a 1024 × 768 screen 256 is cut
// each way, so the lines move by 128: 426 becomes 298 and 341 becomes 213. On 1280 × 720, 304 is
// cut vertically, so the top line is 341 − 152 = 189 and y 190 is in the middle row.
INSTANTIATE_TEST_SUITE_P(Screen, DividedPictureTest, testing::ValuesIn(kScreenCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Other, DividedPictureTest, testing::ValuesIn(kOtherCases), CaseName);

}  // namespace
