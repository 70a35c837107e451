// The hand-over between the recorder and the convert object's writer thread: a
// small fixed pool of sample buffers. The recorder takes a free buffer, fills
// it and delivers it; the writer writes delivered samples in order and returns
// their buffers. The pool is the bound of the queue, so a recorder can never
// run ahead of a slow disk by more than a few frames: it waits for a buffer at
// most its time-out, and fails at once when the writer has failed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "recording/media_sample.h"
#include "recording/media_status.h"
#include "recording/media_type.h"

namespace zvp::recording {

class SampleSource;

// Returns an undelivered buffer to its pool when it goes out of scope.
struct SampleReturn {
    SampleSource* source = nullptr;
    void operator()(MediaSample* sample) const;
};
using SampleLease = std::unique_ptr<MediaSample, SampleReturn>;

class SampleSource {
public:
    static constexpr std::size_t kDefaultPoolSize = 4;

    explicit SampleSource(std::size_t poolSize = kDefaultPoolSize);
    ~SampleSource();
    SampleSource(const SampleSource&) = delete;
    SampleSource& operator=(const SampleSource&) = delete;

    // Recorder side.
    MediaStatus SetMediaType(const MediaType& type);
    MediaStatus GetSampleBuffer(std::uint32_t timeoutMs, SampleLease* sample);
    // A delivered sample must carry data and a time; the lease is consumed.
    MediaStatus DeliverSample(std::uint32_t timeoutMs, SampleLease& sample);
    // Marks the end and waits until the writer has taken every sample.
    MediaStatus DeliverEndOfStream(std::uint32_t timeoutMs);

    std::optional<MediaType> Type() const;

    // Writer side, used by the convert object.
    void Open();
    // Blocks until a sample is delivered (true) or the stream has ended and
    // nothing is left (false).
    bool TakeNext(MediaSample** sample);
    void Recycle(MediaSample* sample);
    // The writer can write no more: every waiting and later call fails.
    void Fail();
    // Ends the stream from the writer's side (the convert object stops).
    void Close();

private:
    enum class State { kIdle, kRunning, kEnding, kFailed, kClosed };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<MediaType> type_;
    std::size_t poolSize_;
    std::vector<std::unique_ptr<MediaSample>> pool_;
    std::vector<MediaSample*> free_;
    std::deque<MediaSample*> pending_;
    State state_ = State::kIdle;
    bool writerBusy_ = false;
};

}  // namespace zvp::recording
