// The printer as the print run uses it: one document, pages, and a picture
// stretched into a rectangle of a page. The program prints on a GDI printer
// context; tests put a recorder in its place to see the pages and to make
// any step fail.
#pragma once

#include <windows.h>

#include <string>

namespace zvp {

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The whole paper in device pixels (PHYSICALWIDTH, PHYSICALHEIGHT).
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // The printable area's corner on the paper, which is the device's origin
    // (PHYSICALOFFSETX, PHYSICALOFFSETY).
    virtual int OffsetX() const = 0;
    virtual int OffsetY() const = 0;
    virtual bool StartDocument(const std::wstring& name) = 0;
    virtual bool StartPage() = 0;
    virtual bool DrawPicture(int x, int y, int width, int height, const BITMAPINFO& info,
                             const BYTE* bits) = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;
    // Abandons a started document after a failure.
    virtual void AbortDocument() = 0;
};

// A printer device context; deletes it when done.
class GdiPrintDevice : public PrintDevice {
public:
    explicit GdiPrintDevice(HDC dc) : dc_(dc) {}
    ~GdiPrintDevice() override;
    GdiPrintDevice(const GdiPrintDevice&) = delete;
    GdiPrintDevice& operator=(const GdiPrintDevice&) = delete;

    int PageWidth() const override;
    int PageHeight() const override;
    int OffsetX() const override;
    int OffsetY() const override;
    bool StartDocument(const std::wstring& name) override;
    bool StartPage() override;
    bool DrawPicture(int x, int y, int width, int height, const BITMAPINFO& info,
                     const BYTE* bits) override;
    bool EndPage() override;
    bool EndDocument() override;
    void AbortDocument() override;

private:
    HDC dc_;
};

}  // namespace zvp
