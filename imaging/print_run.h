// The print run: the still printed on one page per copy on a print device,
// at the size and in the position the page setup chose.
#pragma once

#include <windows.h>

#include <cstdint>

#include "imaging/print_device.h"

namespace zvp {

// What one print run needs besides the picture.
struct PrintJob {
    int64_t paperWidth, paperHeight;  // hundredths of a millimetre
    RECT margins;                     // hundredths of a millimetre
    int64_t printWidthMm, printHeightMm;
    int position;  // 1 to 9
    int copies;
};

inline constexpr wchar_t kPrintDocumentName[] = L"ZVP Printing Images";

// The print run: one document, one page per copy, the picture at the place
// the job gives. Every failure shows its "Error (APTnnnnn)" message; the
// document is abandoned after a failure and ended otherwise. Returns true
// when every page was printed.
bool RunPrintJob(PrintDevice& device, const PrintJob& job, const BITMAPINFO& info,
                 const BYTE* bits);

// The header of a 24-bit bottom-up picture of the given size.
BITMAPINFO RebuiltHeader(LONG width, LONG height);

}  // namespace zvp
