#include "app/renderer_surface.h"

#include <array>

namespace {

// One surface per painter: two draws at the same moment never wait for each
// other, and each size is made only when the view changes.
constexpr size_t kSurfaceCount = 2;

struct SurfacePool {
    std::array<std::mutex, kSurfaceCount> locks;
    std::array<PictureSurface, kSurfaceCount> surfaces;
};

SurfacePool& Pool() {
    // Never destroyed: a painter may still be drawing while the process ends,
    // and the system frees the bitmaps with the process.
    static SurfacePool* pool = new SurfacePool;
    return *pool;
}

}  // namespace

PictureSurface::~PictureSurface() {
    Release();
}

void PictureSurface::Release() {
    if (dc_ && previous_ != nullptr) {
        SelectObject(dc_.get(), previous_);
    }
    previous_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    pixels_ = nullptr;
    size_ = {0, 0};
}

zvp::PenCanvas PictureSurface::canvas() const {
    return {reinterpret_cast<uint8_t*>(pixels_),
            static_cast<uint32_t>(size_.cx),
            static_cast<uint32_t>(size_.cy),
            static_cast<size_t>(size_.cx) * 4,
            4,
            false};
}

bool PictureSurface::Prepare(HDC reference, SIZE size) {
    if (pixels_ != nullptr && size.cx == size_.cx && size.cy == size_.cy) {
        return true;
    }
    Release();
    if (size.cx <= 0 || size.cy <= 0) {
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    zvp::ui::ScopedBitmap bitmap(
        CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    zvp::ui::ScopedMemoryDC dc(CreateCompatibleDC(reference));
    if (!bitmap || !dc || bits == nullptr) {
        return false;
    }
    const HGDIOBJ previous = SelectObject(dc.get(), bitmap.get());
    if (previous == nullptr || previous == HGDI_ERROR) {
        return false;
    }
    dc_ = std::move(dc);
    bitmap_ = std::move(bitmap);
    previous_ = previous;
    pixels_ = static_cast<uint32_t*>(bits);
    size_ = size;
    return true;
}

LentSurface::LentSurface() {
    SurfacePool& pool = Pool();
    for (size_t i = 0; i < kSurfaceCount; ++i) {
        std::unique_lock<std::mutex> lock(pool.locks[i], std::try_to_lock);
        if (lock.owns_lock()) {
            lock_ = std::move(lock);
            surface_ = &pool.surfaces[i];
            return;
        }
    }
    // More draws than painters at once: wait for the first surface.
    lock_ = std::unique_lock<std::mutex>(pool.locks[0]);
    surface_ = &pool.surfaces[0];
}
