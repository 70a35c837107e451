// The camera's data pipe as a stream of bytes: frames rendered from the
// camera's scene one after another, handed out in transfers of whatever size
// the host asks for. A frame is rendered when the previous one has been read
// to its end (or its owner starts one early); the page under the moving
// markers is drawn again only when it changed. Its owner serialises the calls.
#pragma once

#include <cstdint>
#include <vector>

#include "device/virtual_picture.h"

namespace zvp {

class PictureStream {
public:
    bool AtFrameEnd() const { return cursor_ >= frame_.size(); }
    void BeginFrame(const FrameScene& scene, PictureSize size);
    // Copies the next bytes of the frame, at most `size`; returns how many.
    uint32_t Deliver(uint8_t* out, uint32_t size);

private:
    std::vector<uint8_t> frame_;
    uint32_t cursor_ = 0;
    // The last page rendered, kept while only the markers move.
    std::vector<uint8_t> page_;
    FrameScene pageScene_;
    PictureSize pageSize_ = PictureSize::Half;
};

}  // namespace zvp
