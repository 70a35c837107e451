/*
 * Checks the pure start-up rules one table at a time: the screen-size classes, the half layout's
 * window origin, centring offsets, the bounded ready wait on a scripted camera, and the
 * environment value that may shorten the pause between ready polls. Each rule is a free function
 * fed plain numbers or callbacks, so no window or device is needed.
 */
#include "app/startup_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CheckScreenTest, SizesAroundTheLimits) {
    struct Case {
        int width;
        int height;
        ScreenFit fit;
    };
    // The cases sit on both sides of each limit: a width below 1024 or a height below 720 is
    // TooSmall, 1280 × 1024 and up is Roomy, and a screen short of 1280 × 1024 in either
    // direction, such as 1279 × 1024, stays Cramped.
    const Case cases[] = {
        {1023, 768, ScreenFit::TooSmall}, {1024, 719, ScreenFit::TooSmall},
        {800, 600, ScreenFit::TooSmall},  {1024, 720, ScreenFit::Cramped},
        {1024, 768, ScreenFit::Cramped},  {1279, 1024, ScreenFit::Cramped},
        {1280, 1023, ScreenFit::Cramped}, {1280, 1024, ScreenFit::Roomy},
        {1920, 1080, ScreenFit::Roomy},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckScreen(c.width, c.height), c.fit) << c.width << " x " << c.height;
    }
}

TEST(HalfLayoutOriginTest, CentresWindowAndPanel) {
    struct Case {
        int width;
        int height;
        int x;
        int y;
    };
    // The expected points fit (width − 975) / 2 and (height − 758) / 2 truncated toward zero, e.g.
    // 1280 × 1024 gives 305 / 2 = 152 and 266 / 2 = 133.
    const Case cases[] = {
        {1280, 1024, 152, 133},
        {1024, 768, 24, 5},
        {1024, 720, 24, -19},  // signed division: the window pokes out at the top
        {1920, 1080, 472, 161},
    };
    for (const Case& c : cases) {
        const ScreenPoint origin = HalfLayoutOrigin(c.width, c.height);
        EXPECT_EQ(origin.x, c.x) << c.width << " x " << c.height;
        EXPECT_EQ(origin.y, c.y) << c.width << " x " << c.height;
    }
}

TEST(CentredOffsetTest, AboutBoxAndSplashPositions) {
    // Each value is (space − size) / 2, e.g. (1024 − 350) / 2 = 337 and (768 − 126) / 2 = 321.
    EXPECT_EQ(CentredOffset(1024, 350), 337);
    EXPECT_EQ(CentredOffset(768, 126), 321);
    EXPECT_EQ(CentredOffset(1280, 350), 465);
    EXPECT_EQ(CentredOffset(1024, 126), 449);
    EXPECT_EQ(CentredOffset(1024, 550), 237);
}

// A camera that answers the ready polls from a script and counts the pauses.
class ScriptedCamera {
public:
    explicit ScriptedCamera(std::vector<uint32_t> replies, uint32_t thenForever)
        : replies_(std::move(replies)), thenForever_(thenForever) {}

    bool Wait() {
        return WaitForCameraReady(
            [this] {
                // Script replies are handed out in order, one per poll, then thenForever on every
                // later poll; polls counts every call, script or not.
                const uint32_t reply = polls < replies_.size() ? replies_[polls] : thenForever_;
                ++polls;
                return reply;
            },
            [this] { ++pauses; });
    }

    size_t polls = 0;
    size_t pauses = 0;

private:
    std::vector<uint32_t> replies_;
    uint32_t thenForever_;
};

constexpr uint32_t kBusy = 0x61C00000;   // status word 1 with the busy bit 22
constexpr uint32_t kReady = 0x61800000;  // status word 1, ready

TEST(WaitForCameraReadyTest, ReadyAtOnceNeedsNoPause) {
    ScriptedCamera camera({}, kReady);
    EXPECT_TRUE(camera.Wait());
    EXPECT_EQ(camera.polls, 1u);
    EXPECT_EQ(camera.pauses, 0u);
}

TEST(WaitForCameraReadyTest, BusyThenReadyPausesBetweenPolls) {
    ScriptedCamera camera({kBusy, kBusy, kBusy}, kReady);
    EXPECT_TRUE(camera.Wait());
    EXPECT_EQ(camera.polls, 4u);
    EXPECT_EQ(camera.pauses, 3u);
}

TEST(WaitForCameraReadyTest, ReadyAtTheLastPollCounts) {
    // A hundred busy replies then ready: the 101st poll is the last one the wait makes, as
    // BusyPastTheLastPollFails shows, and a ready reply there still succeeds.
    ScriptedCamera camera(std::vector<uint32_t>(100, kBusy), kReady);
    EXPECT_TRUE(camera.Wait());
    EXPECT_EQ(camera.polls, 101u);
}

TEST(WaitForCameraReadyTest, BusyPastTheLastPollFails) {
    ScriptedCamera camera({}, kBusy);
    EXPECT_FALSE(camera.Wait());
    EXPECT_EQ(camera.polls, 101u);
    // A pause comes only between two polls, so 101 polls need 100 pauses and none follows the
    // last.
    EXPECT_EQ(camera.pauses, 100u);
}

TEST(WaitForCameraReadyTest, RequestFailuresEndTheWaitAtOnce) {
    for (uint32_t failure : {2u, 3u, 0xFFFFFFFFu}) {
        ScriptedCamera camera({kBusy, kBusy, failure}, kReady);
        EXPECT_FALSE(camera.Wait()) << failure;
        EXPECT_EQ(camera.polls, 3u) << failure;
    }
}

TEST(WaitForCameraReadyTest, TransientDriverErrorIsNotReady) {
    ScriptedCamera recovers({1, 1}, kReady);
    EXPECT_TRUE(recovers.Wait());
    EXPECT_EQ(recovers.polls, 3u);

    ScriptedCamera never({}, 1);
    EXPECT_FALSE(never.Wait());
    EXPECT_EQ(never.polls, 101u);
}

TEST(ReadyPollPauseTest, TestsMayOnlyShortenThePause) {
    struct Case {
        const char* value;
        uint32_t ms;
    };
    // Only a whole decimal from 1 to 100 is taken; unset, empty, zero, above 100, signed, padded,
    // suffixed or overflowing text falls back to the 100 ms default.
    const Case cases[] = {
        {nullptr, 100}, {"10", 10},  {"1", 1},     {"100", 100}, {"0", 100},           {"101", 100},
        {"", 100},      {"-5", 100}, {"5ms", 100}, {" 5", 100},  {"99999999999", 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadyPollPauseMs(c.value), c.ms) << (c.value ? c.value : "(unset)");
    }
}

}  // namespace
