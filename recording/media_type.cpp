/*
 * Builds the recorder's stream format piece by piece. Each setter accepts only its one supported
 * value, IsComplete checks that every piece arrived with the expected sample size, and FrameRate
 * derives the rate from the stored frame duration.
 */
#include "recording/media_type.h"

#include <cctype>
#include <cstring>

namespace zvp::recording {

bool SameGuid(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Bytes go through unsigned char because passing a negative char to tolower is undefined.
        // Strings of different lengths never match.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

MediaStatus MediaType::SetMajorType(std::string_view guid) {
    if (!SameGuid(guid, kMediaTypeVideo)) {
        return kMediaInvalidArgument;
    }
    majorSet_ = true;
    return kMediaOk;
}

MediaStatus MediaType::SetSubtype(std::string_view guid) {
    if (!SameGuid(guid, kMediaSubtypeRgb24)) {
        return kMediaInvalidArgument;
    }
    subtypeSet_ = true;
    return kMediaOk;
}

MediaStatus MediaType::SetFormatType(std::string_view guid) {
    if (!SameGuid(guid, kFormatTypeVideoInfo)) {
        return kMediaInvalidArgument;
    }
    formatTypeSet_ = true;
    return kMediaOk;
}

MediaStatus MediaType::SetFormatData(std::uint32_t size, const void* data) {
    if (data == nullptr || size != sizeof(VideoInfoHeader)) {
        return kMediaInvalidArgument;
    }
    VideoInfoHeader format;
    // The data is copied into a local first, so the caller's buffer need not be aligned for
    // VideoInfoHeader, and nothing is stored unless every check passes.
    std::memcpy(&format, data, sizeof format);
    const BitmapInfoHeader& bitmap = format.bmiHeader;
    // The duration must lie in (0, one second], so FrameRate never divides by zero and never
    // returns less than 1.
    const bool supported = bitmap.size == sizeof(BitmapInfoHeader) &&
                           bitmap.width == kRecordWidth && bitmap.height == kRecordHeight &&
                           bitmap.planes == 1 && bitmap.bitCount == 24 && bitmap.compression == 0 &&
                           format.avgTimePerFrame > 0 &&
                           format.avgTimePerFrame <= kTimeUnitsPerSecond;
    if (!supported) {
        return kMediaInvalidArgument;
    }
    format_ = format;
    formatSet_ = true;
    return kMediaOk;
}

MediaStatus MediaType::SetFixedSizeSamples(bool fixed) {
    fixedSize_ = fixed;
    return kMediaOk;
}

MediaStatus MediaType::SetSampleSize(std::uint32_t bytes) {
    if (bytes == 0) {
        return kMediaInvalidArgument;
    }
    sampleSize_ = bytes;
    return kMediaOk;
}

bool MediaType::IsComplete() const {
    return majorSet_ && subtypeSet_ && formatTypeSet_ && formatSet_ && fixedSize_ &&
           sampleSize_ == kRecordFrameBytes;
}

std::int32_t MediaType::FrameRate() const {
    if (!formatSet_) {
        return 0;
    }
    // The frame duration is an integer division of one second by the rate
    // (666,666 at 15), so round back to the nearest whole rate.
    const std::int64_t period = format_.avgTimePerFrame;
    // Adding half a period rounds instead of truncating. With one second as 10,000,000 units, a
    // duration of 1,428,572 gives (10,000,000 + 714,286) / 1,428,572 = 7, where plain division
    // would give 6.
    return static_cast<std::int32_t>((kTimeUnitsPerSecond + period / 2) / period);
}

}  // namespace zvp::recording
