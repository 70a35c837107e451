/*
 * Copies screen pixels through GDI into Picture objects. CaptureScreenArea clips the requested
 * rectangle to the virtual screen, blits it from the screen DC into a 24-bit top-down DIB section
 * selected into a memory DC, then repacks the rows without their padding. Small RAII wrappers
 * release the screen DC, memory DC, bitmap and selection on every early return, in reverse order
 * of creation, so the bitmap is deselected before it is deleted. The desktop, window, single-pixel
 * and saving helpers all go through CaptureScreenArea, and ScreenWatch compares fresh captures
 * against the one it took when it was constructed, polling through WaitFor.
 */
#include "tools/harness/screenshot.h"

#include <cstring>

#include "tools/harness/windows.h"

namespace zvp::harness {

namespace {

// The screen device context, released on every path.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_ != nullptr)
            ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

class MemoryDc {
public:
    explicit MemoryDc(HDC compatible) : dc_(CreateCompatibleDC(compatible)) {}
    ~MemoryDc() {
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

class DibSection {
public:
    DibSection(HDC dc, const BITMAPINFO& info)
        : bitmap_(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_, nullptr, 0)) {}
    ~DibSection() {
        if (bitmap_ != nullptr)
            DeleteObject(bitmap_);
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;
    HBITMAP Get() const { return bitmap_; }
    const uint8_t* Bits() const { return static_cast<const uint8_t*>(bits_); }

private:
    void* bits_ = nullptr;
    HBITMAP bitmap_;
};

class Selection {
public:
    // SelectObject hands back the object that was selected before; Selected is true only when that
    // is a real object rather than null or HGDI_ERROR.
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        if (previous_ != nullptr)
            SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    bool Selected() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The virtual screen spans every monitor and its origin can be negative: left -1920 with width
// 3840 gives right 1920.
RECT ScreenBounds() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace

std::optional<Picture> CaptureScreenArea(RECT area) {
    const RECT screen = ScreenBounds();
    RECT clipped{};
    // IntersectRect reports false for an empty overlap, such as an area wholly off the screen or
    // of zero width, so width and height below are always positive.
    if (!IntersectRect(&clipped, &area, &screen))
        return std::nullopt;
    const int width = clipped.right - clipped.left;
    const int height = clipped.bottom - clipped.top;

    ScreenDc screenDc;
    if (screenDc.Get() == nullptr)
        return std::nullopt;
    MemoryDc memoryDc(screenDc.Get());
    if (memoryDc.Get() == nullptr)
        return std::nullopt;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, the order Picture keeps
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // The section is created against the screen DC, and Bits points at the pixel memory that
    // BitBlt fills.
    DibSection dib(screenDc.Get(), info);
    if (dib.Get() == nullptr || dib.Bits() == nullptr)
        return std::nullopt;
    {
        // The inner scope puts the memory DC's previous bitmap back before the pixels are read.
        // CAPTUREBLT includes layered windows in the copy.
        Selection selection(memoryDc.Get(), dib.Get());
        if (!selection.Selected() || !BitBlt(memoryDc.Get(), 0, 0, width, height, screenDc.Get(),
                                             clipped.left, clipped.top, SRCCOPY | CAPTUREBLT)) {
            return std::nullopt;
        }
    }
    // Flushes batched GDI work so the blit has finished writing the DIB memory before it is read
    // directly.
    GdiFlush();

    Picture picture{width, height, {}};
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // DIB rows are padded to a multiple of four bytes, while Picture keeps its rows packed, so
    // each row is copied on its own. For example, width 5 gives rowBytes 15 and stride 16.
    const size_t stride = (rowBytes + 3) & ~size_t{3};
    picture.bgr.resize(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(picture.bgr.data() + y * rowBytes, dib.Bits() + y * stride, rowBytes);
    }
    return picture;
}

std::optional<Picture> CaptureDesktop() {
    return CaptureScreenArea(ScreenBounds());
}

std::optional<Picture> CaptureWindow(HWND window) {
    if (!IsWindow(window))
        return std::nullopt;
    // The window's rectangle is captured as the screen shows it, so the parts that lie off the
    // screen are clipped away.
    return CaptureScreenArea(ScreenRect(window));
}

std::optional<Rgb> ScreenColourAt(POINT screen) {
    const std::optional<Picture> pixel =
        CaptureScreenArea({screen.x, screen.y, screen.x + 1, screen.y + 1});
    if (!pixel)
        return std::nullopt;
    return pixel->At(0, 0);
}

// A null target makes MapWindowPoints convert both corners together from the window's client
// coordinates to screen coordinates.
RECT ScreenRectOfClientArea(HWND window, RECT client) {
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    MapWindowPoints(window, nullptr, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The baseline is captured at once. If that capture fails, before_ stays empty.
ScreenWatch::ScreenWatch(RECT area) : area_(area), before_(CaptureScreenArea(area)) {}

bool ScreenWatch::Differs() const {
    const std::optional<Picture> now = CaptureScreenArea(area_);
    // False when either capture failed, so a failed capture never counts as a change.
    return before_ && now && now->bgr != before_->bgr;
}

bool ScreenWatch::WaitForChange(Duration timeout) const {
    return WaitFor([&] { return Differs(); }, timeout);
}

bool ScreenWatch::StaysUnchanged(Duration period) const {
    // Without a baseline this is false rather than trivially true, because Differs could never
    // report anything.
    return before_ && !WaitFor([&] { return Differs(); }, period);
}

bool SaveDesktopScreenshot(const std::filesystem::path& path) {
    const std::optional<Picture> picture = CaptureDesktop();
    // WriteBmpFile is reached only when there is a capture; failure at either step makes the
    // result false.
    return picture && WriteBmpFile(path, *picture);
}

bool SaveWindowScreenshot(HWND window, const std::filesystem::path& path) {
    const std::optional<Picture> picture = CaptureWindow(window);
    return picture && WriteBmpFile(path, *picture);
}

}  // namespace zvp::harness
