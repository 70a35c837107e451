/*
 * Fills a fixed-size sample that the recorder times and marks. SetTime, SetMediaTime and SetData
 * reject bad input without changing the sample, and Reset clears the marks before reuse.
 */
#include "recording/media_sample.h"

#include <cstring>

namespace zvp::recording {

MediaStatus MediaSample::SetTime(std::int32_t startHigh, std::int32_t startLow,
                                 std::int32_t stopHigh, std::int32_t stopLow) {
    // A negative low half is taken as its unsigned bits, so (1, -1) joins to 8,589,934,591. The
    // start must then be at least 0, with the stop after it.
    const std::int64_t start = JoinHalves(startHigh, startLow);
    const std::int64_t stop = JoinHalves(stopHigh, stopLow);
    if (start < 0 || stop <= start) {
        return kMediaInvalidArgument;
    }
    start_ = start;
    stop_ = stop;
    hasTime_ = true;
    return kMediaOk;
}

MediaStatus MediaSample::SetMediaTime(std::int32_t startHigh, std::int32_t startLow,
                                      std::int32_t stopHigh, std::int32_t stopLow) {
    const std::int64_t start = JoinHalves(startHigh, startLow);
    const std::int64_t stop = JoinHalves(stopHigh, stopLow);
    if (start < 0 || stop <= start) {
        return kMediaInvalidArgument;
    }
    // Unlike SetTime, this does not set hasTime_.
    mediaStart_ = start;
    mediaStop_ = stop;
    return kMediaOk;
}

MediaStatus MediaSample::SetSyncPoint(bool sync) {
    sync_ = sync;
    return kMediaOk;
}

MediaStatus MediaSample::SetData(std::uint32_t size, const void* bytes) {
    if (bytes == nullptr || size != data_.size()) {
        return kMediaInvalidArgument;
    }
    std::memcpy(data_.data(), bytes, size);
    hasData_ = true;
    return kMediaOk;
}

void MediaSample::Reset() {
    // The pixel bytes are left as they were; only hasData_ marks them as stale.
    start_ = stop_ = mediaStart_ = mediaStop_ = 0;
    sync_ = hasData_ = hasTime_ = false;
}

}  // namespace zvp::recording
