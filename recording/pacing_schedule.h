// When the recorder is to wake for its next frame. Frames are due at whole
// frame periods inside each second, and every second starts afresh on the
// next whole second, so the file keeps step with the wall clock although the
// truncated period (66 ms at 15 frames per second) does not divide 1000.
// A late wake, or a recording still waiting for its first picture, polls at
// kCatchUpDelayMs until the delivered frames have caught up.
//
// An interval recording takes one picture every so many seconds instead and
// writes each as one frame: picture n is due n intervals after the start, the
// first at once.
#pragma once

#include <cstdint>

namespace zvp::recording {

inline constexpr std::uint32_t kCatchUpDelayMs = 10;

// 1000 / frameRate, truncated (66 at 15, 142 at 7, 200 at 5).
std::uint32_t FramePeriodMs(std::int32_t frameRate);

// Delay in milliseconds from a wake to the next one. elapsedMs is the time
// since the recording started, read right after the wake.
std::uint32_t NextTickDelay(bool firstCycle, std::uint32_t framesDelivered, std::int32_t frameRate,
                            std::uint32_t elapsedMs);

// Delay in milliseconds from a wake of an interval recording to the next one.
// picturesTaken counts the pictures taken so far, this wake's included;
// elapsedMs is the time since the recording started. Until the first picture
// has been taken the recorder polls; a recording that has fallen a whole
// interval behind (a stalled system) takes the pictures it owes at once, so
// that frame n of the file still stands for n intervals.
std::uint32_t NextIntervalDelay(std::uint32_t picturesTaken, std::uint32_t intervalSeconds,
                                std::uint32_t elapsedMs);

}  // namespace zvp::recording
