// Our imaging toolkit's bitmap record: a private copy of a 24-bit bottom-up
// picture that the filters work on, with a second buffer of the same size
// that the filters use for their output or intermediate planes, so that no
// filter allocates or fails once the record exists. A record that is filled
// again keeps its buffers when the new picture fits them, so a record kept
// from frame to frame allocates only when the picture grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imaging/picture_header.h"

namespace zvp {

class ToolkitBitmap {
public:
    ToolkitBitmap() = default;
    ToolkitBitmap(const ToolkitBitmap&) = delete;
    ToolkitBitmap& operator=(const ToolkitBitmap&) = delete;
    ToolkitBitmap(ToolkitBitmap&&) = default;
    ToolkitBitmap& operator=(ToolkitBitmap&&) = default;

    // Copies a 24-bit uncompressed bottom-up picture, into the buffers the
    // record already has when they are large enough. Returns 1 on success and
    // 0 (leaving the record empty) for any other kind of header, a missing
    // pixel pointer, a size beyond the toolkit's limit or a failed allocation.
    int CreateFromDib(const PictureHeader& header, const uint8_t* bits);
    void Release();

    bool Empty() const { return pixels_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Bytes per row, padded to a multiple of four as in every DIB.
    size_t Stride() const { return stride_; }
    size_t ImageBytes() const { return stride_ * static_cast<size_t>(height_); }
    uint8_t* Row(int row) { return pixels_.get() + stride_ * static_cast<size_t>(row); }
    const uint8_t* Row(int row) const { return pixels_.get() + stride_ * static_cast<size_t>(row); }
    uint8_t* Pixels() { return pixels_.get(); }
    const uint8_t* Pixels() const { return pixels_.get(); }

    // The work buffer (ImageBytes() long) and the exchange that makes a
    // filter's output in it the bitmap's pixels. Both buffers carry the row
    // kernels' slack behind the picture.
    uint8_t* Scratch() { return scratch_.get(); }
    void SwapWithScratch() { pixels_.swap(scratch_); }

    // Largest width or height the toolkit takes; keeps the rotation's 16.16
    // coordinates and every size computation within 32 bits.
    static constexpr int kMaxSide = 8192;

private:
    std::unique_ptr<uint8_t[]> pixels_;
    std::unique_ptr<uint8_t[]> scratch_;
    // Bytes each buffer holds, slack included; both always have the same.
    size_t capacity_ = 0;
    int width_ = 0;
    int height_ = 0;
    size_t stride_ = 0;
};

// Bytes per row of a 24-bit DIB of the given width.
inline size_t DibStride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
}

}  // namespace zvp
