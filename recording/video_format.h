// The one picture format the recorder writes: 640 x 512, 24-bit BGR, rows
// bottom-up, described by the 88-byte video-info record that travels with the
// media type. The layouts are the platform's (VIDEOINFOHEADER and
// BITMAPINFOHEADER), declared here so the media layer builds without Windows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zvp::recording {

inline constexpr std::int32_t kRecordWidth = 640;
inline constexpr std::int32_t kRecordHeight = 512;
inline constexpr std::uint32_t kRecordFrameBytes = kRecordWidth * kRecordHeight * 3;  // 983,040

// 100-nanosecond units per second, the unit of sample times.
inline constexpr std::int64_t kTimeUnitsPerSecond = 10'000'000;

// Media type identifiers, in the text form the media type is given them.
inline constexpr char kMediaTypeVideo[] = "{73646976-0000-0010-8000-00AA00389B71}";
inline constexpr char kMediaSubtypeRgb24[] = "{e436eb7d-524f-11ce-9f53-0020af0ba770}";
inline constexpr char kFormatTypeVideoInfo[] = "{05589f80-c356-11ce-bf01-00aa0055595a}";

struct BitmapInfoHeader {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t sizeImage;
    std::int32_t xPelsPerMeter;
    std::int32_t yPelsPerMeter;
    std::uint32_t clrUsed;
    std::uint32_t clrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct Rect32 {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct VideoInfoHeader {
    Rect32 source;
    Rect32 target;
    std::uint32_t bitRate;
    std::uint32_t bitErrorRate;
    std::int64_t avgTimePerFrame;  // 100-ns units
    BitmapInfoHeader bmiHeader;
};
static_assert(sizeof(VideoInfoHeader) == 88);
static_assert(offsetof(VideoInfoHeader, avgTimePerFrame) == 40);
static_assert(offsetof(VideoInfoHeader, bmiHeader) == 48);

// The record for a recording at frameRate frames per second: all zero but the
// bit rate of uncompressed frames, the frame duration and the bitmap header.
VideoInfoHeader MakeRecordingFormat(std::int32_t frameRate);

}  // namespace zvp::recording
