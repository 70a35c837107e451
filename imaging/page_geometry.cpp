/*
 * Works out where a picture sits, in 64-bit arithmetic. ComputePreview places it inside a sample
 * frame of frameWidth by frameHeight pixels, and ComputePrintPlacement places it on a page of
 * pageWidth by pageHeight pixels. Both scale the paper measurements by pixels over paperWidth /
 * 100 and paperHeight / 100. Both place the picture in one of nine cells chosen by position, and
 * both return false, leaving out untouched, when the input is invalid or any result falls outside
 * the 32-bit range.
 */
#include "imaging/page_geometry.h"

#include <limits>

namespace zvp {

namespace {

// Checked before ColumnOf and RowOf, which assume 1-based positions.
bool ValidPosition(int position) {
    return position >= kFirstPosition && position <= kLastPosition;
}
// Positions run row by row, three to a row: 5 is column 2, row 2, and 7 is column 1, row 3.
int ColumnOf(int position) {
    return (position - 1) % 3 + 1;
}
int RowOf(int position) {
    return (position - 1) / 3 + 1;
}

// The pixel and millimetre values come from boxes the user types into, so
// every product is taken in 64 bits and the results checked against what
// the 32-bit drawing calls accept.
bool Fits32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

template <typename... T>
bool AllFit32(T... values) {
    // A fold over all the arguments: one value out of range makes the whole result false.
    return (Fits32(values) && ...);
}

}  // namespace

// 4:3 aspect with integer division: width 801 gives height 600.
int64_t AspectHeightForWidth(int64_t width) {
    return (3 * width) / 4;
}
int64_t AspectWidthForHeight(int64_t height) {
    return (4 * height) / 3;
}

// Cell 1 aligns to the start, cell 2 centres and any other value aligns to the end. With start 10,
// span 100 and size 40, this gives 10, 40 and 70.
int64_t PlaceInSpan(int64_t start, int64_t span, int64_t size, int cell) {
    switch (cell) {
        case 1:
            return start;
        case 2:
            return start + (span - size) / 2;
        default:
            return start + span - size;
    }
}

bool ComputePreview(const PageSetupInput& in, PreviewGeometry& out) {
    const int64_t pxmm = in.paperWidth / 100;
    const int64_t pymm = in.paperHeight / 100;
    const int64_t fw = in.frameWidth;
    const int64_t fh = in.frameHeight;
    // A paper dimension under 100 makes pxmm or pymm zero, which would divide by zero below, so it
    // is rejected.
    if (pxmm == 0 || pymm == 0 || fw <= 0 || fh <= 0 || !ValidPosition(in.position)) {
        return false;
    }
    // Square paper takes the landscape branch.
    const bool portrait = in.paperWidth < in.paperHeight;

    int64_t offX, offY, availX, availY, dX, dY, widthMm, heightMm;
    if (portrait) {
        offX = in.marginLeft * fw / pxmm;
        offY = in.marginTop * fh / pymm;
        availX = fw - in.marginRight * fw / pxmm - offX;
        availY = fh - in.marginBottom * fh / pymm - offY;
    } else {
        // The sample frame was measured upright; on its side the paper's
        // width runs along the frame's height.
        offX = in.marginBottom * fh / pxmm;
        offY = in.marginLeft * fw / pymm;
        availX = fh - in.marginTop * fh / pxmm - offX;
        availY = fw - in.marginRight * fw / pymm - offY;
    }

    // Fit plus aspect fills the available width when portrait and the available height when
    // landscape, deriving the other side at 4:3.
    if (in.fitToPage && in.keepAspect) {
        if (portrait) {
            dX = availX;
            dY = AspectHeightForWidth(dX);
        } else {
            dY = availY;
            dX = AspectWidthForHeight(dY);
        }
    } else if (in.fitToPage) {
        dX = availX;
        dY = availY;
    } else if (in.keepAspect) {
        if (portrait) {
            dX = fw * in.widthMm / pxmm;
            dY = AspectHeightForWidth(dX);
        } else {
            dY = fw * in.heightMm / pymm;
            dX = AspectWidthForHeight(dY);
        }
    } else if (portrait) {
        dX = fw * in.widthMm / pxmm;
        dY = fh * in.heightMm / pymm;
    } else {
        dX = fh * in.widthMm / pxmm;
        dY = fw * in.heightMm / pymm;
    }

    // Converts the pixel size back to paper units: with pxmm 210, fw 420 and dX 200, widthMm is
    // 100.
    if (portrait) {
        widthMm = pxmm * dX / fw;
        heightMm = pymm * dY / fh;
    } else {
        widthMm = pxmm * dX / fh;
        heightMm = pymm * dY / fw;
    }

    const int64_t x0 = PlaceInSpan(offX, availX, dX, ColumnOf(in.position));
    const int64_t y0 = PlaceInSpan(offY, availY, dY, RowOf(in.position));
    // Intermediate values stay 64-bit; only the stored results must fit the 32-bit drawing calls.
    if (!AllFit32(offX, offY, availX, availY, dX, dY, x0, y0, widthMm, heightMm)) {
        return false;
    }
    out = {static_cast<int32_t>(offX),    static_cast<int32_t>(offY), static_cast<int32_t>(availX),
           static_cast<int32_t>(availY),  static_cast<int32_t>(x0),   static_cast<int32_t>(y0),
           static_cast<int32_t>(dX),      static_cast<int32_t>(dY),   static_cast<int32_t>(widthMm),
           static_cast<int32_t>(heightMm)};
    return true;
}

bool ComputePrintPlacement(const PrintPageInput& in, PrintPlacement& out) {
    const int64_t pxmm = in.paperWidth / 100;
    const int64_t pymm = in.paperHeight / 100;
    // Only the paper size and position are validated; the page's pixel size is taken as given.
    if (pxmm == 0 || pymm == 0 || !ValidPosition(in.position)) {
        return false;
    }
    // Millimetres of paper map onto the whole paper's pixels; mapping them
    // onto the printable area alone would shrink and shift the picture by
    // the unprintable borders.
    const int64_t width = in.printWidthMm * in.pageWidth / pxmm;
    const int64_t height = in.printHeightMm * in.pageHeight / pymm;
    // The margins are scaled by the whole paper value, not by pxmm. With paperWidth 21000,
    // pageWidth 4960 and marginLeft 1000, left is 236.
    const int64_t left = in.marginLeft * in.pageWidth / in.paperWidth;
    const int64_t top = in.marginTop * in.pageHeight / in.paperHeight;
    const int64_t right = (in.paperWidth - in.marginRight) * in.pageWidth / in.paperWidth;
    const int64_t bottom = (in.paperHeight - in.marginBottom) * in.pageHeight / in.paperHeight;
    // offsetX and offsetY are subtracted after the cell placement, moving the picture without
    // changing its size.
    const int64_t x = PlaceInSpan(left, right - left, width, ColumnOf(in.position)) - in.offsetX;
    const int64_t y = PlaceInSpan(top, bottom - top, height, RowOf(in.position)) - in.offsetY;
    if (!AllFit32(x, y, width, height)) {
        return false;
    }
    out = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
           static_cast<int32_t>(height)};
    return true;
}

}  // namespace zvp
