// Seams between the platform's own modules (not for games).
#pragma once

#include <cstdint>

namespace platform::detail {

// One window or test event on its way into the polled input state.
struct InputEvent {
    enum class Type { KeyDown, KeyUp, Char, MouseMove, MouseDown, MouseUp, Wheel, Close };
    Type type;
    int code = 0;  // key code, character code, button, or wheel notches
    int x = 0;     // MouseMove
    int y = 0;
    // KeyDown from the keyboard's auto-repeat: the key is still held, but it is no new press.
    bool repeat = false;
};

// input.cpp: the polled state consumes queued events in order.
void QueueEvent(const InputEvent& event);
// input.cpp: forget everything held or pending (window closed, tests).
void ResetInputState();

// graphics backends: moves pending window events into the queue (nothing when headless). force: also
// within the real window's pump interval, for a flush that must see every event that has come in.
void PumpWindowEvents(bool force = false);

// timer.cpp: the one clock behind MilliSecs, timers, Delay and Flip pacing.
std::int64_t NowMs();           // monotonic milliseconds
void SleepMs(std::int64_t ms);  // real sleep, or advancing the manual clock

}  // namespace platform::detail
