/*
 * Moves a fixed pool of sample buffers between a recorder thread and a writer thread under one
 * mutex and one condition variable. The recorder takes a free buffer with GetSampleBuffer, fills
 * it and queues it with DeliverSample. The writer pulls queued samples in order with TakeNext and
 * hands each back with Recycle. SetMediaType must come while idle to size the pool, and Open must
 * run before any buffer is handed out. DeliverEndOfStream, Fail and Close move the shared state
 * out of running, which wakes every waiter.
 */
#include "recording/sample_source.h"

#include <chrono>

namespace zvp::recording {

// A lease built without a source returns nothing; its buffer stays owned by pool_.
void SampleReturn::operator()(MediaSample* sample) const {
    if (source != nullptr && sample != nullptr) {
        source->Recycle(sample);
    }
}

// A pool of zero would make every buffer request time out, so it is raised to one.
SampleSource::SampleSource(std::size_t poolSize) : poolSize_(poolSize == 0 ? 1 : poolSize) {}

SampleSource::~SampleSource() = default;

// Replacing the type discards every buffer and allocates poolSize_ new ones of the type's sample
// size. It is allowed only while idle, so no lease can point at a freed buffer.
MediaStatus SampleSource::SetMediaType(const MediaType& type) {
    if (!type.IsComplete()) {
        return kMediaInvalidArgument;
    }
    std::lock_guard lock(mutex_);
    if (state_ != State::kIdle) {
        return kMediaWrongState;
    }
    type_ = type;
    pool_.clear();
    free_.clear();
    for (std::size_t i = 0; i < poolSize_; ++i) {
        pool_.push_back(std::make_unique<MediaSample>(type.SampleSize()));
        free_.push_back(pool_.back().get());
    }
    return kMediaOk;
}

std::optional<MediaType> SampleSource::Type() const {
    std::lock_guard lock(mutex_);
    return type_;
}

void SampleSource::Open() {
    std::lock_guard lock(mutex_);
    state_ = State::kRunning;
}

MediaStatus SampleSource::GetSampleBuffer(std::uint32_t timeoutMs, SampleLease* sample) {
    if (sample == nullptr) {
        return kMediaInvalidArgument;
    }
    std::unique_lock lock(mutex_);
    // This wakes on a free buffer or on any state change. ready is false only when the time-out
    // ran out with the source still running and no buffer free.
    const bool ready = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return state_ != State::kRunning || !free_.empty();
    });
    // Failure is checked before the time-out, so a recorder waiting when the writer fails gets
    // kMediaWriteFailed, not kMediaTimedOut.
    if (state_ == State::kFailed) {
        return kMediaWriteFailed;
    }
    if (state_ != State::kRunning) {
        return kMediaWrongState;
    }
    if (!ready) {
        return kMediaTimedOut;
    }
    MediaSample* taken = free_.back();
    free_.pop_back();
    taken->Reset();
    *sample = SampleLease(taken, SampleReturn{this});
    return kMediaOk;
}

MediaStatus SampleSource::DeliverSample(std::uint32_t /*timeoutMs*/, SampleLease& sample) {
    // A buffer in hand already holds its place in the queue, so delivery never
    // has to wait; the time-out is there for the caller's uniform protocol.
    if (!sample || sample.get_deleter().source != this || !sample->hasData_ || !sample->hasTime_) {
        // A refused lease is not released and stays with the caller, whose deleter returns it to
        // its pool.
        return kMediaInvalidArgument;
    }
    std::lock_guard lock(mutex_);
    if (state_ == State::kFailed) {
        // The writer failed while this sample was being filled: drop it, and
        // let the next buffer request report the failure, as it does for
        // every sample after it.
        free_.push_back(sample.release());
        changed_.notify_all();
        return kMediaOk;
    }
    if (state_ != State::kRunning) {
        return kMediaWrongState;
    }
    pending_.push_back(sample.release());
    changed_.notify_all();
    return kMediaOk;
}

MediaStatus SampleSource::DeliverEndOfStream(std::uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    if (state_ == State::kRunning) {
        state_ = State::kEnding;
        changed_.notify_all();
    }
    if (state_ == State::kIdle) {
        return kMediaWrongState;
    }
    // Drained means the queue is empty and the writer has finished the sample it took last.
    const bool drained = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return state_ == State::kFailed || (pending_.empty() && !writerBusy_);
    });
    if (state_ == State::kFailed) {
        return kMediaWriteFailed;
    }
    return drained ? kMediaOk : kMediaTimedOut;
}

bool SampleSource::TakeNext(MediaSample** sample) {
    std::unique_lock lock(mutex_);
    // Coming back for another sample means the previous one is written, so writerBusy_ clears and
    // a waiting DeliverEndOfStream is woken.
    writerBusy_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return state_ != State::kRunning || !pending_.empty(); });
    // In kEnding or kClosed the queue is still drained first; this returns false only once the
    // queue is empty, or after a failure.
    if (state_ == State::kFailed || pending_.empty()) {
        return false;
    }
    *sample = pending_.front();
    pending_.pop_front();
    writerBusy_ = true;
    return true;
}

void SampleSource::Recycle(MediaSample* sample) {
    std::lock_guard lock(mutex_);
    free_.push_back(sample);
    changed_.notify_all();
}

void SampleSource::Fail() {
    std::lock_guard lock(mutex_);
    state_ = State::kFailed;
    // Samples still queued are never written; give their buffers back.
    for (MediaSample* sample : pending_) {
        free_.push_back(sample);
    }
    pending_.clear();
    writerBusy_ = false;
    changed_.notify_all();
}

void SampleSource::Close() {
    std::lock_guard lock(mutex_);
    // A failure is kept, so later recorder calls still report kMediaWriteFailed rather than
    // kMediaWrongState.
    if (state_ != State::kFailed) {
        state_ = State::kClosed;
    }
    changed_.notify_all();
}

}  // namespace zvp::recording
