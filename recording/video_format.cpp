/*
 * Fills the video-info record for the fixed 640 x 512 24-bit format at a given frame rate.
 */
#include "recording/video_format.h"

namespace zvp::recording {

VideoInfoHeader MakeRecordingFormat(std::int32_t frameRate) {
    VideoInfoHeader format{};
    // A rate of zero or below becomes 1 fps, so the division cannot be by zero. At 15 fps the bit
    // rate is 15 x 983,040 x 8 = 117,964,800 and each frame lasts 10,000,000 / 15 = 666,666 units.
    const std::uint32_t rate = frameRate > 0 ? static_cast<std::uint32_t>(frameRate) : 1;
    format.bitRate = rate * kRecordFrameBytes * 8;
    format.avgTimePerFrame = kTimeUnitsPerSecond / rate;
    format.bmiHeader.size = sizeof(BitmapInfoHeader);
    format.bmiHeader.width = kRecordWidth;
    format.bmiHeader.height = kRecordHeight;
    format.bmiHeader.planes = 1;
    format.bmiHeader.bitCount = 24;
    format.bmiHeader.compression = 0;
    format.bmiHeader.sizeImage = kRecordFrameBytes;
    return format;
}

}  // namespace zvp::recording
