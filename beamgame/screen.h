// TScreen, the base of quorvex's screens, and its 40 Hz screen loop.
#pragma once

#include <cstdint>

namespace quorvex {

class TScreen {
public:
    virtual ~TScreen() = default;

    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    // Enter, then frames of Update, Draw, Flip(0), Cls and a timer wait until the window-close request
    // or `finished`, then Leave. Screens run each other from inside a frame, so loops nest.
    virtual void Run();

    std::uint8_t finished = 0;  // set by a screen to end its own loop after the current frame
};

}  // namespace quorvex
