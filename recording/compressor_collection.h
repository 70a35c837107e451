// The video compressors the convert object can write with, listed under the
// names a recorder asks for them by. "xvid" is the MPEG-4 Part 2 encoder at
// high quality, "div3" the MS-MPEG-4 v3 encoder at a lower quality; with none
// selected the file holds the uncompressed RGB24 frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "recording/media_status.h"

namespace zvp::recording {

inline constexpr char kXvidCompressorName[] =
    "@device:cm:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\xvid";
inline constexpr char kDiv3CompressorName[] =
    "@device:cm:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\div3";

enum class VideoCodec { kMpeg4Part2, kMsMpeg4V3 };

struct Compressor {
    const char* name;
    VideoCodec codec;
    std::uint32_t fourCC;  // as stored in the file: first letter in the low byte
    int quantizer;         // fixed quantizer, 2 (finest) to 31
};

class CompressorCollection {
public:
    // Index of the compressor called name (case-insensitive), or -1.
    MediaStatus Find(std::string_view name, std::int32_t* index) const;
    MediaStatus Select(std::int32_t index);
    std::int32_t Count() const;

    // The selected compressor; none means uncompressed frames.
    std::optional<Compressor> Selected() const { return selected_; }

private:
    std::optional<Compressor> selected_;
};

}  // namespace zvp::recording
