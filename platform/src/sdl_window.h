// The SDL2 window with its OpenGL context, and the event pump that feeds the input queue.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/runtime.h"

namespace platform::detail {

class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() { Close(); }

    // Opens a window with an OpenGL 2.1 compatibility context made current; false, with the reason
    // in `error`, when that fails. Unless SDL_VIDEODRIVER names one, SDL's drivers that need no
    // display (offscreen, dummy) are not taken: without a display there is no window to open.
    bool Open(int width, int height, const String& title, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    void Swap();
    // Turns every pending SDL event into input events, at most once per millisecond of the real clock:
    // a call within a millisecond of the last pump returns at once, and what has arrived since waits for
    // the next pump. Each input query polls, and a frame may make thousands of them. A forced pump
    // always reads.
    void PumpEvents(bool force = false);

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // The real clock, not the platform's: a manual clock may stand still while events come in.
    std::optional<std::chrono::steady_clock::time_point> lastPump_;
};

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that nothing opened later
// (the display connection above all) takes one of them and receives what is written to the standard
// streams.
void OpenClosedStandardStreams();

// The video drivers SDL may choose from when SDL_VIDEODRIVER names none, comma-separated: every
// compiled-in driver but those that need no display, and Wayland only where a Wayland display can
// be found at all (libwayland prints a complaint when it looks without one).
std::string DisplayVideoDrivers();

// SDL key code to the Windows virtual-key number; 0 for keys without one.
int VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace platform::detail
