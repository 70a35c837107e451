/*
 * Turns a frame rate, the frames already delivered and the time since the start into the delay
 * before the recorder's next wake.
 */
#include "recording/pacing_schedule.h"

namespace zvp::recording {

std::uint32_t FramePeriodMs(std::int32_t frameRate) {
    if (frameRate <= 0) {
        return 1000;
    }
    return static_cast<std::uint32_t>(1000.0 / frameRate);
}

std::uint32_t NextTickDelay(bool firstCycle, std::uint32_t framesDelivered, std::int32_t frameRate,
                            std::uint32_t elapsedMs) {
    const std::uint32_t period = FramePeriodMs(frameRate);
    if (firstCycle) {
        return period;
    }
    const std::uint32_t rate = frameRate > 0 ? static_cast<std::uint32_t>(frameRate) : 1;
    const std::uint32_t wholeSeconds = framesDelivered / rate;
    const std::uint32_t inSecond = framesDelivered % rate;
    // Example at 15 frames per second: 16 frames delivered gives 1 whole second and 1 frame into
    // the next, so due = 1000 + 2 × 66 = 1132 ms. At 1050 ms elapsed a full period still fits
    // before that, so the wait is 82 ms.
    const std::uint32_t due = wholeSeconds * 1000 + (inSecond + 1) * period;
    if (elapsedMs + period <= due) {
        return due - elapsedMs;
    }
    return kCatchUpDelayMs;
}

std::uint32_t NextIntervalDelay(std::uint32_t picturesTaken, std::uint32_t intervalSeconds,
                                std::uint32_t elapsedMs) {
    if (picturesTaken == 0) {
        return kCatchUpDelayMs;
    }
    // Widened to 64 bits so that the product of pictures, interval and 1000 cannot overflow.
    const std::uint64_t due = std::uint64_t{picturesTaken} * intervalSeconds * 1000;
    if (elapsedMs < due) {
        return static_cast<std::uint32_t>(due - elapsedMs);
    }
    return kCatchUpDelayMs;
}

}  // namespace zvp::recording
