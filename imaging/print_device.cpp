/*
 * Forwards each print step to the GDI printer context it owns, reads the page measures from the
 * device caps, and turns each call's result into true or false.
 */
#include "imaging/print_device.h"

namespace zvp {

GdiPrintDevice::~GdiPrintDevice() {
    if (dc_ != nullptr) {
        ::DeleteDC(dc_);
    }
}

int GdiPrintDevice::PageWidth() const {
    return ::GetDeviceCaps(dc_, PHYSICALWIDTH);
}

int GdiPrintDevice::PageHeight() const {
    return ::GetDeviceCaps(dc_, PHYSICALHEIGHT);
}

int GdiPrintDevice::OffsetX() const {
    return ::GetDeviceCaps(dc_, PHYSICALOFFSETX);
}

int GdiPrintDevice::OffsetY() const {
    return ::GetDeviceCaps(dc_, PHYSICALOFFSETY);
}

bool GdiPrintDevice::StartDocument(const std::wstring& name) {
    DOCINFOW document{};
    document.cbSize = sizeof(document);
    document.lpszDocName = name.c_str();
    // StartDocW returns the job's identifier, which is positive on success; StartPage, EndPage and
    // EndDoc likewise report success with a positive value.
    return ::StartDocW(dc_, &document) > 0;
}

bool GdiPrintDevice::StartPage() {
    return ::StartPage(dc_) > 0;
}

bool GdiPrintDevice::DrawPicture(int x, int y, int width, int height, const BITMAPINFO& info,
                                 const BYTE* bits) {
    ::SetStretchBltMode(dc_, COLORONCOLOR);
    // COLORONCOLOR drops rows and columns when shrinking rather than blending them. The whole
    // picture is the source, and a result of 0 lines or GDI_ERROR counts as failure.
    const int lines =
        ::StretchDIBits(dc_, x, y, width, height, 0, 0, info.bmiHeader.biWidth,
                        info.bmiHeader.biHeight, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}

bool GdiPrintDevice::EndPage() {
    return ::EndPage(dc_) > 0;
}

bool GdiPrintDevice::EndDocument() {
    return ::EndDoc(dc_) > 0;
}

void GdiPrintDevice::AbortDocument() {
    ::AbortDoc(dc_);
}

}  // namespace zvp
