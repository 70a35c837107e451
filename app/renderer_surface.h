// The bitmap a picture is composed on before it reaches the window: a 32-bit
// DIB section with its own memory context, kept from one picture to the next
// so that a live picture costs one conversion into memory that is already
// there instead of a new bitmap per picture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>

#include "imaging/pen_raster.h"
#include "ui/win32_handles.h"

class PictureSurface {
public:
    PictureSurface() = default;
    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;
    ~PictureSurface();

    // Makes the surface `size` large, compatible with `reference`; a surface
    // of that size already there is kept as it is. False when the bitmap or
    // its context cannot be made.
    bool Prepare(HDC reference, SIZE size);

    HDC dc() const { return dc_.get(); }
    SIZE size() const { return size_; }
    // Top row first, one 0x00RRGGBB word per pixel.
    const uint32_t* pixels() const { return pixels_; }
    // The same pixels, for burning the pen's strokes into.
    zvp::PenCanvas canvas() const;

private:
    void Release();

    zvp::ui::ScopedMemoryDC dc_;
    zvp::ui::ScopedBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    uint32_t* pixels_ = nullptr;
    SIZE size_{0, 0};
};

// A surface lent to one draw at a time. The painters draw on threads of their
// own, alternately; each draw takes a surface nobody else holds.
class LentSurface {
public:
    LentSurface();
    LentSurface(const LentSurface&) = delete;
    LentSurface& operator=(const LentSurface&) = delete;

    PictureSurface& operator*() const { return *surface_; }
    PictureSurface* operator->() const { return surface_; }

private:
    std::unique_lock<std::mutex> lock_;
    PictureSurface* surface_ = nullptr;
};
