// RAII holders for the handles and GDI objects the windows create.
//
// Every device context, bitmap, brush and kernel handle the viewer makes is
// released by one of these on every path, so drawing code has no DeleteObject
// or CloseHandle of its own and an early return cannot leak.
#pragma once

#include <windows.h>

#include <utility>

namespace zvp::ui {

// Owns one handle and gives it back with Traits::Release. Traits also says
// which value means "no handle" (null, or INVALID_HANDLE_VALUE for files).
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }
    Handle release() { return std::exchange(handle_, Traits::Invalid()); }
    void reset(Handle handle = Traits::Invalid()) {
        Handle old = std::exchange(handle_, handle);
        if (old != Traits::Invalid()) {
            Traits::Release(old);
        }
    }

private:
    Handle handle_ = Traits::Invalid();
};

namespace detail {
template <typename Object>
struct GdiObjectTraits {
    using Handle = Object;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle object) { ::DeleteObject(object); }
};
struct MemoryDCTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle dc) { ::DeleteDC(dc); }
};
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle handle) { ::CloseHandle(handle); }
};
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(Handle handle) { ::CloseHandle(handle); }
};
struct MenuTraits {
    using Handle = HMENU;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle menu) { ::DestroyMenu(menu); }
};
}  // namespace detail

// Bitmaps, brushes, pens and fonts.
template <typename Object>
using ScopedGdiObject = UniqueHandle<detail::GdiObjectTraits<Object>>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedFont = ScopedGdiObject<HFONT>;

// A memory device context from CreateCompatibleDC.
using ScopedMemoryDC = UniqueHandle<detail::MemoryDCTraits>;

// Threads, events and mutexes; files opened with CreateFile, whose failure
// value is INVALID_HANDLE_VALUE rather than null.
using ScopedHandle = UniqueHandle<detail::KernelHandleTraits>;
using ScopedFileHandle = UniqueHandle<detail::FileHandleTraits>;

// A menu made with CreatePopupMenu, destroyed with its submenus.
using ScopedMenu = UniqueHandle<detail::MenuTraits>;

// The device context of a window, from GetDC, given back with ReleaseDC.
class ScopedWindowDC {
public:
    explicit ScopedWindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
    ~ScopedWindowDC() {
        if (dc_ != nullptr) {
            ::ReleaseDC(window_, dc_);
        }
    }
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a device context and puts the previous one back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) {
            ::SelectObject(dc_, previous_);
        }
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace zvp::ui
