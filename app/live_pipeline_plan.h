// What the live pipeline reads and paints for a view: the resolution command
// the camera is given, how many bytes make a frame or a strip, how a frame is
// split into reads, and the sizes of the picture that is decoded and drawn.
// Pure tables, shared by the USB 2.0 frame threads and the USB 1.1 strip
// threads and checked without a camera.
#pragma once

#include <cstdint>
#include <optional>

namespace zvp {

// (0x31, n): the picture size the camera sends, n = 0 full, 1 half, 2 quarter.
inline constexpr uint32_t kResolutionCommandFull = 0x00310000u;
inline constexpr uint32_t kResolutionCommandHalf = 0x00310001u;
inline constexpr uint32_t kResolutionCommandQuarter = 0x00310002u;

// The largest transfer a frame is read in at USB 2.0; bigger frames are read
// in two halves into the two halves of the buffer.
inline constexpr uint32_t kLargestFrameRead = 655360;

struct PictureSize2D {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const PictureSize2D&) const = default;
};

// USB 2.0: whole frames.
struct FramePlan {
    uint32_t resolutionCommand = 0;
    uint32_t frameBytes = 0;  // width x height x 2
    uint32_t reads = 0;       // 1, or 2 halves
    uint32_t readBytes = 0;   // bytes of one read
    PictureSize2D picture;    // the converted 24-bit picture
    uint32_t pictureBytes = 0;
};
std::optional<FramePlan> PlanFrames(uint8_t viewMode);

// USB 1.1: horizontal strips, reader A the even ones, reader B the odd ones.
struct StripPlan {
    uint32_t resolutionCommand = 0;
    uint32_t stripBytes = 0;  // camera bytes of one strip
    uint32_t stripsPerFrame = 0;
    PictureSize2D decoded;             // the picture the strips are assembled in
    PictureSize2D drawn;               // the size it is shown at
    uint32_t convertedStripBytes = 0;  // 1.5 x stripBytes
    uint32_t decodedBytes() const { return decoded.width * decoded.height * 3; }
};
std::optional<StripPlan> PlanStrips(uint8_t viewMode, bool fullInEffect);

// The strip pair counter of the strip threads: n is the even strip of the
// pair (reader and painter A take n, B takes n + 1); it steps by 2 and goes
// back to 0 at the end of the frame.
constexpr uint32_t NextStripPair(uint32_t n, uint32_t stripsPerFrame) {
    return n + 2 >= stripsPerFrame ? 0 : n + 2;
}

}  // namespace zvp
