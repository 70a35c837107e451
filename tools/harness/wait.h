// Every wait in a scenario is bounded: a scenario that meets a hung or missing
// window fails after its time-out instead of holding the whole test run.
#pragma once

#include <chrono>
#include <functional>

namespace zvp::harness {

using Duration = std::chrono::milliseconds;

// Long enough for a Wine start or shut-down of the program on a machine busy
// with parallel builds and tests (each can take several seconds there), short
// enough that a hung program fails its test well inside ctest's own limit.
inline constexpr Duration kDefaultTimeout{20000};

// Polls `ready` until it answers true or `timeout` has passed; returns its
// last answer, so a condition that comes true at the deadline still counts.
bool WaitFor(const std::function<bool()>& ready, Duration timeout = kDefaultTimeout);

// Sleeps the calling thread; scenarios use it only to hold a button or a key.
void Pause(Duration duration);

}  // namespace zvp::harness
