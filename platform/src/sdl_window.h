// The SDL2 window with its OpenGL context, and the event pump that feeds the input queue.
#pragma once

#include <SDL.h>

#include "platform/runtime.h"

namespace platform::detail {

class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() { Close(); }

    // Opens a window with an OpenGL 2.1 compatibility context made current;
    // false (with a message on stderr) when that fails.
    bool Open(int width, int height, const String& title);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    void Swap();
    // Turns every pending SDL event into input events.
    void PumpEvents();

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// SDL key code to the Windows virtual-key number; 0 for keys without one.
int VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace platform::detail
