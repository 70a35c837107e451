// One frame on its way to the file: the pixel bytes with their presentation
// time (100-ns units), their frame numbers and the sync-point mark. Times come
// as the four signed 32-bit halves the recorder passes them in.
#pragma once

#include <cstdint>
#include <vector>

#include "recording/media_status.h"

namespace zvp::recording {

class MediaSample {
public:
    explicit MediaSample(std::uint32_t capacity) : data_(capacity) {}

    MediaStatus SetTime(std::int32_t startHigh, std::int32_t startLow, std::int32_t stopHigh,
                        std::int32_t stopLow);
    MediaStatus SetMediaTime(std::int32_t startHigh, std::int32_t startLow, std::int32_t stopHigh,
                             std::int32_t stopLow);
    MediaStatus SetSyncPoint(bool sync);
    // Copies exactly the sample's capacity; a different size is refused.
    MediaStatus SetData(std::uint32_t size, const void* bytes);

    std::int64_t StartTime() const { return start_; }
    std::int64_t StopTime() const { return stop_; }
    std::int64_t MediaStart() const { return mediaStart_; }
    std::int64_t MediaStop() const { return mediaStop_; }
    bool IsSyncPoint() const { return sync_; }
    bool HasData() const { return hasData_; }
    const std::uint8_t* Data() const { return data_.data(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(data_.size()); }

    // Clears time, marks and data before the buffer is handed out again.
    void Reset();

private:
    std::vector<std::uint8_t> data_;
    std::int64_t start_ = 0;
    std::int64_t stop_ = 0;
    std::int64_t mediaStart_ = 0;
    std::int64_t mediaStop_ = 0;
    bool sync_ = false;
    bool hasData_ = false;
    bool hasTime_ = false;
    friend class SampleSource;
};

// Joins the halves of a 64-bit value split as (high, low).
inline std::int64_t JoinHalves(std::int32_t high, std::int32_t low) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(high))
                                         << 32 |
                                     static_cast<std::uint32_t>(low));
}

}  // namespace zvp::recording
