/*
 * Renders each frame as a copy of a cached page with the markers drawn on top, then hands it out
 * in pieces from a cursor.
 */
#include "device/picture_stream.h"

#include <algorithm>
#include <cstring>

namespace zvp {

void PictureStream::BeginFrame(const FrameScene& scene, PictureSize size) {
    const uint32_t bytes = GeometryOf(size).bytes();
    // The page is drawn again only when its byte count, the picture size or the page part of the
    // scene changed.
    if (page_.size() != bytes || pageSize_ != size || !SamePage(scene, pageScene_)) {
        page_.resize(bytes);
        RenderPage(scene, size, page_.data());
        pageScene_ = scene;
        pageSize_ = size;
    }
    frame_ = page_;
    RenderMarkers(scene, size, frame_.data());
    cursor_ = 0;
}

uint32_t PictureStream::Deliver(uint8_t* out, uint32_t size) {
    const uint32_t delivered =
        std::min<uint32_t>(size, static_cast<uint32_t>(frame_.size()) - cursor_);
    std::memcpy(out, frame_.data() + cursor_, delivered);
    cursor_ += delivered;
    return delivered;
}

}  // namespace zvp
