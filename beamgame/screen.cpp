// The screen loop shared by every quorvex screen.
#include "screen.h"

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/timer.h"

using namespace platform;

namespace quorvex {

void TScreen::Run() {
    Enter();
    // A timer of this run alone: after an inner screen returns, the outer loop's timer has ticked
    // meanwhile and its next wait returns at once.
    const TimerRef timer = CreateTimer(40);
    for (;;) {
        Update();
        Draw();
        Flip(0);
        Cls();
        WaitTimer(timer);
        // The close request is cleared by reading it, so it ends only the innermost loop.
        if (AppTerminate()) break;
        if (finished) break;
    }
    StopTimer(timer);
    Leave();
}

}  // namespace quorvex
