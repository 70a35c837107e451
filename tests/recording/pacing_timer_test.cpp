// The pacing timer against a scripted multimedia timer (capabilities, periods,
// identifiers) and against the real one under the system.
#include "recording/pacing_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A scripted multimedia timer: what it reports and what it was asked.
struct FakeTimer {
    bool hasCaps = true;
    UINT minPeriod = 1;
    UINT maxPeriod = 1000000;
    UINT nextId = 7;
    std::vector<UINT> begun, ended, killed;
    std::vector<UINT> setResolutions, setKinds;
    DWORD_PTR lastUser = 0;
    LPTIMECALLBACK lastCallback = nullptr;
    std::vector<UINT> live;
    // The system fires the event before timeSetEvent has returned, as a
    // short delay on a busy machine may.
    bool fireAtOnce = false;
};
FakeTimer fake;

MMRESULT WINAPI FakeCaps(LPTIMECAPS caps, UINT) {
    if (!fake.hasCaps) {
        return TIMERR_NOCANDO;
    }
    caps->wPeriodMin = fake.minPeriod;
    caps->wPeriodMax = fake.maxPeriod;
    return TIMERR_NOERROR;
}
MMRESULT WINAPI FakeBegin(UINT period) {
    fake.begun.push_back(period);
    return TIMERR_NOERROR;
}
MMRESULT WINAPI FakeEnd(UINT period) {
    fake.ended.push_back(period);
    return TIMERR_NOERROR;
}
MMRESULT WINAPI FakeSet(UINT, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) {
    fake.setResolutions.push_back(resolution);
    fake.setKinds.push_back(kind);
    fake.lastCallback = callback;
    fake.lastUser = user;
    if (fake.nextId == 0) {
        return 0;
    }
    const UINT id = fake.nextId++;
    fake.live.push_back(id);
    if (fake.fireAtOnce) {
        callback(id, 0, user, 0, 0);
    }
    return id;
}
MMRESULT WINAPI FakeKill(UINT id) {
    for (auto it = fake.live.begin(); it != fake.live.end(); ++it) {
        if (*it == id) {
            fake.live.erase(it);
            fake.killed.push_back(id);
            return TIMERR_NOERROR;
        }
    }
    return MMSYSERR_INVALPARAM;
}
const MultimediaTimerApi kFakeApi{FakeCaps, FakeBegin, FakeEnd, FakeSet, FakeKill};

class PacingTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = FakeTimer{};
        event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    void TearDown() override { CloseHandle(event); }
    HANDLE event = nullptr;
};

TEST_F(PacingTimerTest, ResolutionIsClampedToTheSystemRange) {
    struct Case {
        UINT requested, min, max, expected;
    };
    for (const Case& c : {Case{0, 1, 65535, 1}, Case{5, 1, 65535, 5}, Case{0, 2, 100, 2},
                          Case{100, 2, 100, 100}, Case{500, 2, 100, 100}}) {
        fake = FakeTimer{};
        fake.minPeriod = c.min;
        fake.maxPeriod = c.max;
        {
            PacingTimer timer(c.requested, event, kFakeApi);
            EXPECT_EQ(timer.Resolution(), c.expected) << c.requested;
            EXPECT_EQ(fake.begun, std::vector<UINT>{c.expected});
        }
        EXPECT_EQ(fake.ended, std::vector<UINT>{c.expected});
    }
}

TEST_F(PacingTimerTest, WithoutCapabilitiesNoPeriodIsBegunButEventsStillRun) {
    fake.hasCaps = false;
    {
        PacingTimer timer(0, event, kFakeApi);
        EXPECT_EQ(timer.Resolution(), 0u);
        EXPECT_TRUE(timer.Start(66, false));
        EXPECT_EQ(fake.setResolutions, std::vector<UINT>{0});
    }
    EXPECT_TRUE(fake.begun.empty());
    EXPECT_TRUE(fake.ended.empty());
    EXPECT_EQ(fake.killed, std::vector<UINT>{7});  // the destructor killed it
}

TEST_F(PacingTimerTest, StartKillAndTheCallback) {
    PacingTimer timer(0, event, kFakeApi);
    EXPECT_FALSE(timer.Kill());  // nothing pending
    EXPECT_EQ(timer.TimerId(), 0u);

    ASSERT_TRUE(timer.Start(66, false));
    EXPECT_EQ(fake.setKinds.back(), UINT(TIME_PERIODIC));
    EXPECT_EQ(timer.TimerId(), 7u);
    // The system fires: the callback kills its own event and wakes the recorder.
    fake.lastCallback(7, 0, fake.lastUser, 0, 0);
    EXPECT_EQ(timer.TimerId(), 0u);
    EXPECT_EQ(fake.killed, std::vector<UINT>{7});
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // A stop request killing the same event again does no harm.
    EXPECT_FALSE(timer.Kill());

    ASSERT_TRUE(timer.Start(10, true));
    EXPECT_EQ(fake.setKinds.back(), UINT(TIME_ONESHOT));
    EXPECT_EQ(timer.TimerId(), 8u);
    fake.nextId = 0;  // the system runs out of events
    EXPECT_FALSE(timer.Start(10, false));
    EXPECT_EQ(timer.TimerId(), 8u);
    EXPECT_TRUE(timer.Kill());
    EXPECT_EQ(timer.TimerId(), 0u);
}

// The callback cannot rely on Start having stored the event's identifier:
// an event left alive would go on firing after the timer is gone.
TEST_F(PacingTimerTest, AnEventFiringBeforeStartReturnsIsKilledAllTheSame) {
    fake.fireAtOnce = true;
    {
        PacingTimer timer(0, event, kFakeApi);
        ASSERT_TRUE(timer.Start(1, false));
        EXPECT_EQ(fake.killed, std::vector<UINT>{7});
        EXPECT_TRUE(fake.live.empty()) << "the periodic event is still alive";
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT));
    }
    EXPECT_TRUE(fake.live.empty());
}

TEST_F(PacingTimerTest, TheSystemTimerWakesOncePerStart) {
    PacingTimer timer(0, event);
    EXPECT_GE(timer.Resolution(), 1u);
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(timer.Start(15, false));
        ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0) << tick;
        // The periodic event was killed at its first firing: no second wake.
        EXPECT_EQ(WaitForSingleObject(event, 100), DWORD(WAIT_TIMEOUT)) << tick;
        EXPECT_EQ(timer.TimerId(), 0u);
    }
    ASSERT_TRUE(timer.Start(50, false));
    EXPECT_TRUE(timer.Kill());
    EXPECT_EQ(WaitForSingleObject(event, 200), DWORD(WAIT_TIMEOUT));
}

}  // namespace
