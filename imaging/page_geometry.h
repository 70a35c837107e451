// Geometry of printing a still: where the picture goes in the page setup
// preview and on the printed page, for both paper orientations, fit-to-page
// or a size in millimetres, with or without the 4 : 3 aspect, in one of nine
// positions. Portable and free of state: the page setup dialog and the print
// run feed it their numbers.
#pragma once

#include <cstdint>

namespace zvp {

// Cells of the 3 x 3 position grid, row by row from the top left.
inline constexpr int kFirstPosition = 1;
inline constexpr int kCentrePosition = 5;
inline constexpr int kLastPosition = 9;

// Defaults each time the page setup dialog opens.
inline constexpr int kDefaultMarginMm = 5;
inline constexpr int kDefaultPrintWidthMm = 180;
inline constexpr int kDefaultPrintHeightMm = 135;

// The 4 : 3 link between the size boxes, whatever the picture's proportions.
int64_t AspectHeightForWidth(int64_t width);   // (3 * width) / 4
int64_t AspectWidthForHeight(int64_t height);  // (4 * height) / 3

// The start of a `size` long piece in column or row 1, 2 or 3 of a span.
int64_t PlaceInSpan(int64_t start, int64_t span, int64_t size, int cell);

struct PageSetupInput {
    int64_t paperWidth;   // hundredths of a millimetre
    int64_t paperHeight;  // (landscape: the width is the larger)
    int64_t marginLeft, marginTop, marginRight, marginBottom;  // millimetres
    bool fitToPage;
    bool keepAspect;
    int64_t widthMm, heightMm;        // the size boxes, used only when !fitToPage
    int position;                     // 1 to 9
    int64_t frameWidth, frameHeight;  // client size of the page sample control
};

struct PreviewGeometry {
    int32_t offX, offY;      // top left of the printable area in the sample
    int32_t availX, availY;  // its size
    int32_t drawX, drawY;    // where the picture is drawn
    int32_t drawWidth, drawHeight;
    int32_t printWidthMm, printHeightMm;  // the size it will have on paper
    friend bool operator==(const PreviewGeometry&, const PreviewGeometry&) = default;
};

// Returns false, leaving `out` alone, when the numbers cannot give a preview:
// paper narrower than a millimetre, an empty sample frame, a position outside
// 1 to 9, or a result too large for the drawing calls.
bool ComputePreview(const PageSetupInput& in, PreviewGeometry& out);

struct PrintPageInput {
    int64_t pageWidth, pageHeight;                             // the whole paper in device pixels
    int64_t paperWidth, paperHeight;                           // hundredths of a millimetre
    int64_t marginLeft, marginTop, marginRight, marginBottom;  // hundredths of a millimetre
    int64_t printWidthMm, printHeightMm;                       // from the last preview
    int position;
    // Where the printable area, the device's origin, starts on the paper, in
    // device pixels: 0 for a printer that prints to the paper's edges.
    int64_t offsetX = 0, offsetY = 0;
};

struct PrintPlacement {
    int32_t x, y, width, height;  // device pixels from the printable area's corner
};

// The picture is placed on the paper, as the preview shows it, and the
// result given from the printable area's corner: a printer with unprintable
// borders prints it at the same size and place as one without. Returns
// false, leaving `out` alone, for paper below a millimetre, a position
// outside 1 to 9, or a result too large for the device calls.
bool ComputePrintPlacement(const PrintPageInput& in, PrintPlacement& out);

}  // namespace zvp
