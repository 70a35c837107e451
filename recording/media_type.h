// Describes the samples a sample source carries. The media layer writes one
// kind of stream only (uncompressed 24-bit video in the video-info format), so
// each setter refuses what the writer could not honour instead of failing
// later, in the middle of a recording.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recording/media_status.h"
#include "recording/video_format.h"

namespace zvp::recording {

class MediaType {
public:
    MediaStatus SetMajorType(std::string_view guid);
    MediaStatus SetSubtype(std::string_view guid);
    MediaStatus SetFormatType(std::string_view guid);
    MediaStatus SetFormatData(std::uint32_t size, const void* data);
    MediaStatus SetFixedSizeSamples(bool fixed);
    MediaStatus SetSampleSize(std::uint32_t bytes);

    // True once every property above has been set consistently.
    bool IsComplete() const;
    std::uint32_t SampleSize() const { return sampleSize_; }
    std::int32_t FrameRate() const;

private:
    bool majorSet_ = false;
    bool subtypeSet_ = false;
    bool formatTypeSet_ = false;
    bool formatSet_ = false;
    bool fixedSize_ = false;
    std::uint32_t sampleSize_ = 0;
    VideoInfoHeader format_{};
};

// Identifiers compare without regard to case, as GUID strings do.
bool SameGuid(std::string_view a, std::string_view b);

}  // namespace zvp::recording
