#include "app/startup_rules.h"

#include <charconv>
#include <cstring>

namespace {

// Results of a single vendor request that are not reply words: 1 (the driver
// reported error 31), 2 (device not connected), 3 (another driver error) and
// 0xFFFFFFFF (not found, open failure or time-out).
constexpr uint32_t kRequestTransientError = 1;
constexpr uint32_t kRequestDisconnected = 2;
constexpr uint32_t kRequestDriverError = 3;
constexpr uint32_t kRequestFailed = 0xFFFFFFFF;

}  // namespace

ScreenPoint HalfLayoutOrigin(int screenWidth, int screenHeight) {
    return {CentredOffset(screenWidth, 975), CentredOffset(screenHeight, 758)};
}

ScreenFit CheckScreen(int screenWidth, int screenHeight) {
    if (screenWidth < 1024 || screenHeight < 720) {
        return ScreenFit::TooSmall;
    }
    if (screenWidth < 1280 || screenHeight < 1024) {
        return ScreenFit::Cramped;
    }
    return ScreenFit::Roomy;
}

bool WaitForCameraReady(const std::function<uint32_t()>& poll, const std::function<void()>& pause) {
    for (int polls = 1; polls <= kReadyPollLimit; ++polls) {
        const uint32_t reply = poll();
        if (reply == kRequestDisconnected || reply == kRequestDriverError ||
            reply == kRequestFailed) {
            return false;
        }
        // Error 31 is one the driver recovers from (the retrying request
        // retries it), and its result 1 would read as a reply with the busy
        // bit clear: it must not count as ready, so the wait goes on.
        if (reply != kRequestTransientError && (reply & kReadyBusyBit) == 0) {
            return true;
        }
        if (polls < kReadyPollLimit) {
            pause();
        }
    }
    return false;
}

uint32_t ReadyPollPauseMs(const char* value) {
    if (value == nullptr) {
        return kReadyPollPauseMs;
    }
    uint32_t ms = 0;
    const char* end = value + std::strlen(value);
    const auto [ptr, ec] = std::from_chars(value, end, ms, 10);
    if (ec != std::errc() || ptr != end || ptr == value || ms < 1 || ms > kReadyPollPauseMs) {
        return kReadyPollPauseMs;
    }
    return ms;
}
