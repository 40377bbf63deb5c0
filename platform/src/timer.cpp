// The one clock (real or manual), frame timers, MilliSecs and Delay.
#include "platform/timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

#include "internal.h"
#include "platform/input.h"
#include "platform/testing.h"

namespace platform {

namespace {

struct Clock {
    bool manual = false;
    std::int64_t manualNow = 0;
    std::function<void(std::int64_t)> sleepHook;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

// Longest single sleep of a timer wait, so window events keep flowing while it waits.
constexpr std::int64_t kWaitStepMs = 4;

}  // namespace

namespace detail {

std::int64_t NowMs() {
    const Clock& clock = TheClock();
    if (clock.manual) return clock.manualNow;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepMs(std::int64_t ms) {
    if (ms < 0) ms = 0;
    Clock& clock = TheClock();
    if (!clock.manual) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    clock.manualNow += ms;
    if (clock.sleepHook) {
        // A copy, so the hook may replace or remove itself.
        auto hook = clock.sleepHook;
        hook(clock.manualNow);
    }
}

}  // namespace detail

class TTimer {
public:
    explicit TTimer(double hz) : hz_(hz), start_(detail::NowMs()) {}

    // Ticks from creation up to `now` (or up to the stop).
    std::int64_t TicksAt(std::int64_t now) const {
        if (hz_ <= 0) return 0;
        if (stopped_) now = stoppedAt_;
        const std::int64_t elapsed = now - start_;
        if (elapsed <= 0) return 0;
        return static_cast<std::int64_t>(std::floor(static_cast<double>(elapsed) * hz_ / 1000.0));
    }

    // Earliest clock value at which the tick count reaches `tick`.
    std::int64_t TimeOfTick(std::int64_t tick) const {
        auto at = start_ + static_cast<std::int64_t>(std::ceil(static_cast<double>(tick) * 1000.0 / hz_));
        // Guard against rounding that would put the moment one millisecond early.
        while (TicksAt(at) < tick) ++at;
        return at;
    }

    int Wait() {
        if (stopped_ || hz_ <= 0) return 0;
        for (;;) {
            const std::int64_t now = detail::NowMs();
            const std::int64_t ticks = TicksAt(now);
            if (ticks > lastWait_) {
                const std::int64_t passed = ticks - lastWait_;
                lastWait_ = ticks;
                return static_cast<int>(std::min<std::int64_t>(passed, 0x7FFFFFFF));
            }
            PollSystem();
            const std::int64_t due = TimeOfTick(lastWait_ + 1) - detail::NowMs();
            detail::SleepMs(std::clamp<std::int64_t>(due, 0, kWaitStepMs));
            if (stopped_) return 0;  // stopped from an event handler or a test hook
        }
    }

    void Stop() {
        if (stopped_) return;
        stoppedAt_ = detail::NowMs();
        stopped_ = true;
    }

private:
    double hz_;
    std::int64_t start_;
    std::int64_t lastWait_ = 0;  // tick count at the previous wait's return
    bool stopped_ = false;
    std::int64_t stoppedAt_ = 0;
};

TimerRef CreateTimer(double hz) {
    // NaN or a non-positive rate never ticks; its waits return at once with 0.
    if (!(hz > 0)) hz = 0;
    return std::make_shared<TTimer>(hz);
}

int WaitTimer(const TimerRef& timer) { return timer ? timer->Wait() : 0; }

int TimerTicks(const TimerRef& timer) {
    if (!timer) return 0;
    return static_cast<int>(std::min<std::int64_t>(timer->TicksAt(detail::NowMs()), 0x7FFFFFFF));
}

void StopTimer(const TimerRef& timer) {
    if (timer) timer->Stop();
}

std::int32_t MilliSecs() {
    // Two's-complement wrap of the 64-bit count.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(detail::NowMs())));
}

void Delay(int milliseconds) {
    if (milliseconds > 0) detail::SleepMs(milliseconds);
}

namespace testing {

void UseManualClock(bool manual) {
    Clock& clock = TheClock();
    clock.manual = manual;
    clock.manualNow = 0;
}

void AdvanceClock(std::int64_t milliseconds) {
    Clock& clock = TheClock();
    if (clock.manual && milliseconds > 0) clock.manualNow += milliseconds;
}

std::int64_t ClockNow() { return detail::NowMs(); }

void OnSleep(std::function<void(std::int64_t nowMs)> hook) { TheClock().sleepHook = std::move(hook); }

}  // namespace testing

}  // namespace platform
