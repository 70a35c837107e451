// The decisions of start-up that do not need a window: whether the screen is
// large enough, where the skinned window goes, and how long to wait for the
// camera to report ready. Kept free of Win32 so that tests can drive them with
// any screen size and any sequence of camera replies.
#pragma once

#include <cstdint>
#include <functional>

struct ScreenPoint {
    int x;
    int y;
};

// How far a window of `size` is moved from the start of `outer` to sit in its
// middle; negative when it does not fit (signed division, as the layout uses).
inline int CentredOffset(int outer, int size) {
    return (outer - size) / 2;
}

// The skinned window of the Half and Quarter views, and its top-left corner.
// The constants centre the window together with the panel that sits to its
// right.
inline constexpr int kHalfWindowWidth = 730;
inline constexpr int kHalfWindowHeight = 652;
ScreenPoint HalfLayoutOrigin(int screenWidth, int screenHeight);

enum class ScreenFit {
    TooSmall,  // below 1024 × 720: the program does not start
    Cramped,   // below 1280 × 1024: the Full and Screen views cut the picture
    Roomy,
};
ScreenFit CheckScreen(int screenWidth, int screenHeight);

// The start-up wait for the camera. `poll` makes one status query (0x61, 0)
// and returns the reply word or the request's failure result; `pause` waits
// between two polls (100 ms in the program).
inline constexpr int kReadyPollLimit = 101;
inline constexpr uint32_t kReadyBusyBit = 0x400000;

bool WaitForCameraReady(const std::function<uint32_t()>& poll, const std::function<void()>& pause);

// The pause between two ready polls. Tests of a camera that never gets ready
// shorten it with ZVP_READY_POLL_MS (1 to 100 ms), so that the whole wait is
// not ten seconds of each run; without it, or with anything else in it, the
// pause is the 100 ms of the camera's protocol.
inline constexpr char kReadyPollVariable[] = "ZVP_READY_POLL_MS";
inline constexpr uint32_t kReadyPollPauseMs = 100;
uint32_t ReadyPollPauseMs(const char* value);
