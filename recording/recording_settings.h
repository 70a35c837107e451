// The arithmetic of the Video Panel's settings: the bounds of the frame rate
// and the capture time limit, what each compression choice implies, and the
// file size estimate shown to the user before recording.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zvp::recording {

// compressionCode values; the bit of value 8 marks the compressed choices.
inline constexpr std::uint8_t kNoCompression = 1;
inline constexpr std::uint8_t kMpeg4HighQuality = 12;
inline constexpr std::uint8_t kMpeg4LowQuality = 10;
inline constexpr std::uint8_t kCompressedBit = 8;

inline constexpr std::int32_t kMinFrameRate = 5;
inline constexpr std::int32_t kMaxFrameRate = 15;
inline constexpr std::uint32_t kMinLimitMinutes = 1;
inline constexpr std::uint32_t kMaxLimitMinutes = 720;

// One press of FR-/FR+ and LT-/LT+; the value stays put at its bound.
std::int32_t StepFrameRate(std::int32_t frameRate, bool up);
std::uint32_t StepLimitMinutes(std::uint32_t limitMinutes, bool up);

// Choosing a compression also sets the limit: 3 minutes uncompressed, 60 compressed.
std::uint32_t LimitMinutesForCompression(std::uint8_t compressionCode);

// The registered name of the compressor for a compressed choice, or nullptr.
const char* CompressorNameFor(std::uint8_t compressionCode);

struct SizeEstimate {
    double kilobytes = 0;
    std::uint64_t storedKB = 0;  // truncated toward zero
    std::string text;            // UTF-8, as shown under the settings
};

// The pictures an interval recording takes over limitMinutes: one every
// intervalSeconds (not 0; the last interval counted whole) and one at the
// start.
std::uint64_t IntervalPictures(std::uint32_t limitMinutes, std::uint32_t intervalSeconds);

// The estimate for frameRate frames per second over limitMinutes (whether or
// not the limit is on). With an interval (seconds, 0 for none) it counts the
// pictures the interval takes, each one frame of the size the rate gives.
SizeEstimate EstimateSize(std::uint8_t compressionCode, std::int32_t frameRate,
                          std::uint32_t limitMinutes, std::uint32_t intervalSeconds);

// Whether a volume with this file system (the name the system reports) caps
// each file at 4 GB: FAT and FAT32 do; exFAT and NTFS do not.
bool HasFourGigabyteFileLimit(std::wstring_view fileSystem);

}  // namespace zvp::recording
