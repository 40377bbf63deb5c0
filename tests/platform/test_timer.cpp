// Tests of the clock and frame timers on the manual clock: first tick, missed ticks, Delay, MilliSecs wrap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/input.h"
#include "platform/testing.h"
#include "platform/timer.h"

namespace platform {
namespace {

using namespace platform::testing;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseManualClock(true);
        ResetInput();
    }
    void TearDown() override {
        OnSleep({});
        UseManualClock(false);
        ResetInput();
    }
};

TEST_F(TimerTest, ManualClockStartsAtZeroAndAdvancesOnlyWhenTold) {
    EXPECT_EQ(ClockNow(), 0);
    EXPECT_EQ(MilliSecs(), 0);
    AdvanceClock(40);
    EXPECT_EQ(ClockNow(), 40);
    EXPECT_EQ(MilliSecs(), 40);
    UseManualClock(true);
    EXPECT_EQ(ClockNow(), 0);
}

TEST_F(TimerTest, FirstWaitWaitsForTheFirstTick) {
    struct Case {
        double hz;
        std::vector<std::int64_t> returnTimes;  // clock at the return of successive waits
    };
    const Case cases[] = {
        {40, {25, 50, 75, 100}},
        {60, {17, 34, 50, 67}},
        {1000, {1, 2, 3}},
        {0.5, {2000, 4000}},
    };
    for (const Case& c : cases) {
        UseManualClock(true);
        AdvanceClock(1000);  // a timer made later than the clock's start
        const TimerRef timer = CreateTimer(c.hz);
        for (std::int64_t expected : c.returnTimes) {
            EXPECT_EQ(WaitTimer(timer), 1) << c.hz << " Hz";
            EXPECT_EQ(ClockNow() - 1000, expected) << c.hz << " Hz";
        }
    }
}

TEST_F(TimerTest, MissedTicksAreNotMadeUp) {
    const TimerRef timer = CreateTimer(40);
    EXPECT_EQ(WaitTimer(timer), 1);
    ASSERT_EQ(ClockNow(), 25);
    AdvanceClock(110);  // a long frame: now 135, five ticks in all
    EXPECT_EQ(WaitTimer(timer), 4);
    EXPECT_EQ(ClockNow(), 135);  // returned at once
    EXPECT_EQ(WaitTimer(timer), 1);
    EXPECT_EQ(ClockNow(), 150);  // then waits again for a new tick
    EXPECT_EQ(TimerTicks(timer), 6);
}

TEST_F(TimerTest, WaitSleepsInShortStepsAndKeepsPollingInput) {
    const TimerRef timer = CreateTimer(10);  // 100 ms to the first tick
    std::vector<std::int64_t> wakes;
    OnSleep([&wakes](std::int64_t now) {
        wakes.push_back(now);
        if (now >= 50 && wakes.size() < 100) PressKey(kKeyA);
    });
    EXPECT_EQ(WaitTimer(timer), 1);
    ASSERT_FALSE(wakes.empty());
    EXPECT_EQ(wakes.back(), 100);
    std::int64_t previous = 0;
    for (std::int64_t wake : wakes) {
        EXPECT_LE(wake - previous, 5);
        previous = wake;
    }
    EXPECT_GT(KeyHit(kKeyA), 0);
}

TEST_F(TimerTest, StoppedTimerReturnsAtOnceWithZero) {
    const TimerRef timer = CreateTimer(40);
    AdvanceClock(30);
    StopTimer(timer);
    AdvanceClock(100);
    EXPECT_EQ(WaitTimer(timer), 0);
    EXPECT_EQ(ClockNow(), 130);
    EXPECT_EQ(TimerTicks(timer), 1);  // ticks stand still at the stop

    // A timer that can never tick behaves like a stopped one instead of blocking.
    EXPECT_EQ(WaitTimer(CreateTimer(0)), 0);
    EXPECT_EQ(WaitTimer(CreateTimer(-5)), 0);
    EXPECT_EQ(WaitTimer(nullptr), 0);
    EXPECT_EQ(ClockNow(), 130);
}

TEST_F(TimerTest, DelayAdvancesTheClockByExactlyTheRequestedTime) {
    struct Case {
        int ms;
        std::int64_t advance;
    };
    for (const Case c : {Case{150, 150}, Case{1, 1}, Case{0, 0}, Case{-20, 0}}) {
        const std::int64_t before = ClockNow();
        Delay(c.ms);
        EXPECT_EQ(ClockNow() - before, c.advance) << c.ms;
    }
}

TEST_F(TimerTest, MilliSecsWrapsAsASigned32BitCount) {
    struct Case {
        std::int64_t now;
        std::int32_t expected;
    };
    const std::int64_t twoPow31 = std::int64_t{1} << 31;
    const Case cases[] = {{twoPow31 - 1, INT32_MAX}, {twoPow31, INT32_MIN}, {twoPow31 + 5, INT32_MIN + 5},
                          {2 * twoPow31 - 1, -1},    {2 * twoPow31, 0},     {2 * twoPow31 + 7, 7}};
    for (const Case& c : cases) {
        UseManualClock(true);
        AdvanceClock(c.now);
        EXPECT_EQ(MilliSecs(), c.expected) << c.now;
    }

    // Differences taken as signed 32-bit values survive the wrap.
    UseManualClock(true);
    AdvanceClock(twoPow31 - 3);
    const std::int32_t before = MilliSecs();
    Delay(10);
    const std::int32_t after = MilliSecs();
    EXPECT_LT(after, before);
    EXPECT_EQ(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(after) - static_cast<std::uint32_t>(before)),
        10);
}

TEST_F(TimerTest, TimersAcrossTheWrapKeepTicking) {
    AdvanceClock((std::int64_t{1} << 31) - 30);
    const TimerRef timer = CreateTimer(40);
    EXPECT_EQ(WaitTimer(timer), 1);
    EXPECT_EQ(WaitTimer(timer), 1);
    EXPECT_EQ(TimerTicks(timer), 2);
}

TEST(RealClockTest, SleepAndDelayMoveTheRealClockForward) {
    // Only ordering is checked: no timing bound, so a slow machine cannot fail it.
    UseManualClock(false);
    const std::int32_t before = MilliSecs();
    Delay(3);
    EXPECT_GE(static_cast<std::int32_t>(static_cast<std::uint32_t>(MilliSecs()) -
                                        static_cast<std::uint32_t>(before)),
              3);
}

}  // namespace
}  // namespace platform
