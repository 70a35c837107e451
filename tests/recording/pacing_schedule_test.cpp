// The recorder's wake-up arithmetic, driven by a simulated clock: each case
// lists the instants the recorder wakes at and the delay it must choose.
#include "recording/pacing_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace zvp::recording {
namespace {

TEST(FramePeriod, TruncatesTheSecondDividedByTheRate) {
    struct Case {
        int rate;
        std::uint32_t period;
    };
    for (const Case& c : {Case{15, 66}, Case{10, 100}, Case{7, 142}, Case{5, 200}, Case{6, 166}}) {
        EXPECT_EQ(FramePeriodMs(c.rate), c.period) << c.rate;
    }
}

// Runs the recorder's cycle on a simulated clock where every wake comes
// exactly when scheduled, plus lateMs on the listed wakes. A frame is
// delivered on each wake once firstFrameAtMs has passed. Returns the wake
// instants at which a frame was delivered.
std::vector<std::uint32_t> SimulateDeliveries(int rate, std::uint32_t untilMs,
                                              std::uint32_t firstFrameAtMs = 0,
                                              std::uint32_t lateWake = 0,
                                              std::uint32_t lateMs = 0) {
    std::vector<std::uint32_t> delivered;
    std::uint32_t now = 0;
    std::uint32_t frames = 0;
    bool first = true;
    std::uint32_t wakes = 0;
    while (now <= untilMs) {
        const std::uint32_t delay = NextTickDelay(first, frames, rate, now);
        first = false;
        if (now >= firstFrameAtMs) {
            delivered.push_back(now);
            ++frames;
        }
        ++wakes;
        now += delay + (wakes == lateWake ? lateMs : 0);
    }
    return delivered;
}

TEST(NextTickDelay, OnTimeWakesAtFifteenFramesFollowTheWholeSecondGrid) {
    const std::vector<std::uint32_t> ticks = SimulateDeliveries(15, 2100);
    // Frame i is due one period after frame i - 1 within its second; each
    // run of fifteen starts again on the next whole second.
    std::vector<std::uint32_t> expected{0};
    for (std::uint32_t i = 1; i < 40; ++i) {
        const std::uint32_t at = (i - 1) / 15 * 1000 + ((i - 1) % 15 + 1) * 66;
        if (at <= 2100) {
            expected.push_back(at);
        }
    }
    // 0, 66, ..., 924, 990, then 1066, ..., 1990, then 2066.
    ASSERT_EQ(ticks, expected);
    EXPECT_EQ(ticks[14], 924u);
    EXPECT_EQ(ticks[15], 990u);
    EXPECT_EQ(ticks[16], 1066u);
    EXPECT_EQ(ticks[30], 1990u);
    EXPECT_EQ(ticks[31], 2066u);
}

TEST(NextTickDelay, SingleCycles) {
    struct Case {
        const char* what;
        bool first;
        std::uint32_t frames;
        int rate;
        std::uint32_t elapsed;
        std::uint32_t delay;
    };
    const Case cases[] = {
        {"first cycle", true, 0, 15, 0, 66},
        {"first cycle at 5 fps", true, 0, 5, 3, 200},
        {"on time", false, 1, 15, 66, 66},
        {"after the fifteenth frame", false, 15, 15, 990, 76},
        {"5 ms late", false, 3, 15, 203, 10},
        {"after the catch-up tick", false, 4, 15, 213, 117},
        {"exactly one period before due", false, 4, 15, 264, 66},
        {"one ms past the last chance", false, 4, 15, 265, 10},
        {"no frame painted yet", false, 0, 15, 10, 10},
        {"at 7 fps after a second", false, 7, 7, 994, 148},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextTickDelay(c.first, c.frames, c.rate, c.elapsed), c.delay) << c.what;
    }
}

TEST(NextTickDelay, ALateWakeCatchesUpAndReturnsToTheGrid) {
    // Wake 4 (due at 198) comes 5 ms late, at 203.
    std::vector<std::uint32_t> ticks;
    std::uint32_t now = 0;
    std::uint32_t frames = 0;
    for (int wake = 0; wake < 7; ++wake) {
        ticks.push_back(now);
        const std::uint32_t delay = NextTickDelay(wake == 0, frames, 15, now);
        ++frames;
        now += delay + (wake == 2 ? 5 : 0);
    }
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{0, 66, 132, 203, 213, 330, 396}));
}

TEST(NextTickDelay, FirstPictureAfterHalfASecondPollsThenCatchesUp) {
    const std::vector<std::uint32_t> ticks = SimulateDeliveries(15, 1200, 500);
    ASSERT_FALSE(ticks.empty());
    // Polling every 10 ms finds the first picture within 10 ms.
    EXPECT_GE(ticks.front(), 500u);
    EXPECT_LT(ticks.front(), 510u);
    // Catch-up: ten ms apart until the count matches the elapsed time.
    std::size_t catchUp = 1;
    while (catchUp < ticks.size() && ticks[catchUp] - ticks[catchUp - 1] == 10) {
        ++catchUp;
    }
    EXPECT_GE(catchUp, 9u);
    EXPECT_LE(catchUp, 11u);
    // Then the regular rhythm: frame i at the due time counted from i - 1.
    for (std::size_t i = catchUp; i < ticks.size(); ++i) {
        const std::uint32_t before = static_cast<std::uint32_t>(i) - 1;
        EXPECT_EQ(ticks[i], before / 15 * 1000 + (before % 15 + 1) * 66) << i;
    }
}

TEST(NextIntervalDelay, SingleCycles) {
    struct Case {
        const char* what;
        std::uint32_t taken;
        std::uint32_t interval;
        std::uint32_t elapsed;
        std::uint32_t delay;
    };
    const Case cases[] = {
        {"no picture yet: poll", 0, 5, 0, 10},
        {"still none after a while", 0, 5, 4990, 10},
        {"first picture at the start", 1, 5, 0, 5000},
        {"first picture painted late", 1, 5, 30, 4970},
        {"second picture on time", 2, 1, 1000, 1000},
        {"woken a little late", 2, 1, 1003, 997},
        {"woken a little early", 2, 1, 996, 1004},
        {"one ms before the next is due", 3, 1, 2999, 1},
        {"a whole interval behind", 2, 1, 2000, 10},
        {"far behind", 3, 1, 9000, 10},
        {"a minute", 1, 60, 0, 60000},
        {"the last picture of twelve hours at one second", 43201, 1, 43200000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextIntervalDelay(c.taken, c.interval, c.elapsed), c.delay) << c.what;
    }
}

// Runs an interval recording on a simulated clock: every wake comes when
// scheduled, plus stallMs on wake number stallWake; a picture is taken on each
// wake once firstPictureAtMs has passed. Returns the instants pictures were
// taken at.
std::vector<std::uint32_t> SimulatePictures(std::uint32_t intervalSeconds, std::uint32_t untilMs,
                                            std::uint32_t firstPictureAtMs = 0,
                                            std::uint32_t stallWake = 0,
                                            std::uint32_t stallMs = 0) {
    std::vector<std::uint32_t> taken;
    std::uint32_t now = 0;
    std::uint32_t wakes = 0;
    while (now <= untilMs) {
        if (now >= firstPictureAtMs) {
            taken.push_back(now);
        }
        const std::uint32_t delay =
            NextIntervalDelay(static_cast<std::uint32_t>(taken.size()), intervalSeconds, now);
        ++wakes;
        now += delay + (wakes == stallWake ? stallMs : 0);
    }
    return taken;
}

TEST(NextIntervalDelay, TenMinutesAtFiveSecondsTakeAPictureEveryFiveSeconds) {
    const std::vector<std::uint32_t> taken = SimulatePictures(5, 10 * 60 * 1000);
    // 120 intervals and the picture at the start: 8 s of film at 15 frames
    // per second.
    ASSERT_EQ(taken.size(), 121u);
    for (std::size_t n = 0; n < taken.size(); ++n) {
        EXPECT_EQ(taken[n], n * 5000) << n;
    }
}

TEST(NextIntervalDelay, AFirstPictureLateByItsPaintingIsTakenThenTheGridHolds) {
    const std::vector<std::uint32_t> taken = SimulatePictures(1, 3500, 35);
    // Polled every 10 ms: the picture painted at 35 ms is taken at 40.
    EXPECT_EQ(taken, (std::vector<std::uint32_t>{40, 1000, 2000, 3000}));
}

TEST(NextIntervalDelay, AStallOwesThePicturesItMissedThenTheGridHolds) {
    // The wake due at 2000 comes 2.5 s late, at 4500: the pictures of 2, 3
    // and 4 s are taken at once, 10 ms apart, then 5 s is on time.
    const std::vector<std::uint32_t> taken = SimulatePictures(1, 6000, 0, 2, 2500);
    EXPECT_EQ(taken, (std::vector<std::uint32_t>{0, 1000, 4500, 4510, 4520, 5000, 6000}));
}

}  // namespace
}  // namespace zvp::recording
