// Frame timers, the millisecond clock and sleeping.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A timer ticking `hz` times a second on its own from the moment it is made.
class TTimer;
using TimerRef = std::shared_ptr<TTimer>;

TimerRef CreateTimer(double hz);
// Returns once the timer has ticked since the previous wait (the first wait
// waits for the first tick); gives the ticks that passed. Missed ticks are
// not made up. Pumps window events while it waits.
int WaitTimer(const TimerRef& timer);
// Ticks since the timer was made (up to its stop).
int TimerTicks(const TimerRef& timer);
// Later waits return at once with 0. A timer made with hz <= 0 is stopped from the start.
void StopTimer(const TimerRef& timer);

// Milliseconds since an arbitrary start, as a wrapping signed 32-bit count.
std::int32_t MilliSecs();
// Sleeps without processing window events.
void Delay(int milliseconds);

}  // namespace platform
