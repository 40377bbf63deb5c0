// SDL2 window and OpenGL context set-up, and the translation of SDL events into input events.
#include "sdl_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "internal.h"

namespace platform::detail {
namespace {

constexpr std::chrono::milliseconds kPumpInterval{1};

std::string Utf8FromText(const String& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Typed text as characters; those beyond 16 bits (and malformed bytes) are dropped.
void QueueTypedText(const char* utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned c = *p;
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            ++p;
            continue;
        }
        c = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (*p & 0x3F);
        }
        if (valid && c <= 0xFFFF) QueueEvent({InputEvent::Type::Char, static_cast<int>(c)});
    }
}

int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 3;
        default:
            return 0;
    }
}

// Why no window can open when SDL found no display to start on.
std::string NoDisplayReason() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "no display (DISPLAY is not set)";
    return std::string("no display (nothing answers at DISPLAY=") + display + ")";
}

}  // namespace

void OpenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor, which is this one, since the ones below it are open by now.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

std::string DisplayVideoDrivers() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const bool waylandReachable =
        set("WAYLAND_SOCKET") || set("XDG_RUNTIME_DIR") || (waylandDisplay && waylandDisplay[0] == '/');
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
            SDL_strcasecmp(name, "evdev") == 0) {
            continue;
        }
        if (SDL_strcasecmp(name, "wayland") == 0 && !waylandReachable) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    return drivers;
}

int VirtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 65 + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return 48 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    switch (key) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        case SDLK_KP_0:
            return 96;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PERIOD:
            return 110;
        case SDLK_KP_DIVIDE:
            return 111;
        case SDLK_SEMICOLON:
            return 186;
        case SDLK_EQUALS:
            return 187;
        case SDLK_COMMA:
            return 188;
        case SDLK_MINUS:
            return 189;
        case SDLK_PERIOD:
            return 190;
        case SDLK_SLASH:
            return 191;
        case SDLK_BACKQUOTE:
            return 192;
        case SDLK_LEFTBRACKET:
            return 219;
        case SDLK_BACKSLASH:
            return 220;
        case SDLK_RIGHTBRACKET:
            return 221;
        case SDLK_QUOTE:
            return 222;
        default:
            return 0;
    }
}

bool SdlWindow::Open(int width, int height, const String& title, std::string& error) {
    Close();
    lastPump_.reset();
    // Before anything opens a descriptor: with standard output closed, the display connection would
    // otherwise become descriptor 1, and every message meant for standard output would go into it.
    OpenClosedStandardStreams();
    // One close request per window close: no extra quit event after it, and signals
    // end the program as they normally do instead of posing as a close request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's video and the OpenGL library stay loaded until the process ends: unloading
    // them between windows gains nothing and makes their allocations unattributable.
    static bool videoStarted = false;
    if (!videoStarted) {
        // Left to itself SDL falls back to its offscreen driver, where a window opens that nobody
        // sees: the program would run on unseen. Those drivers serve only who asks for them by name.
        const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const bool driverNamed = named && *named;
        if (!driverNamed) {
            const std::string drivers = DisplayVideoDrivers();
            if (drivers.empty()) {
                error = NoDisplayReason();
                return false;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = driverNamed ? std::string("video driver ") + named + " does not start: " + SDL_GetError()
                                : NoDisplayReason();
            return false;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            error = std::string("OpenGL library not found: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        videoStarted = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window_ = SDL_CreateWindow(Utf8FromText(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window_) {
        error = std::string("SDL window failed: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("OpenGL context failed: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Presents never wait for the display; where the driver refuses, swaps do not wait anyway.
    SDL_GL_SetSwapInterval(0);
    SDL_StartTextInput();
    // SDL reports motion only when the pointer moves: without this a pointer resting
    // over the new window would read as (0, 0) until it is touched.
    int mouseX = 0, mouseY = 0;
    SDL_PumpEvents();
    SDL_GetMouseState(&mouseX, &mouseY);
    QueueEvent({InputEvent::Type::MouseMove, 0, mouseX, mouseY});
    return true;
}

void SdlWindow::Close() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::PumpEvents(bool force) {
    if (!window_) return;
    // SDL's pump reads the display connection, which costs far more than handing out the state it left.
    const auto now = std::chrono::steady_clock::now();
    if (!force && lastPump_ && now - *lastPump_ < kPumpInterval) return;
    lastPump_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_KEYDOWN: {
                const int key = VirtualKeyFromSdl(e.key.keysym.sym);
                if (key == 0) break;
                // Auto-repeat keeps the key held but is no new press; it still types below,
                // so a held Backspace goes on deleting.
                InputEvent down{InputEvent::Type::KeyDown, key};
                down.repeat = e.key.repeat != 0;
                QueueEvent(down);
                // These keys also type a character (no text-input event carries them).
                if (key == 8 || key == 9 || key == 13 || key == 27) QueueEvent({InputEvent::Type::Char, key});
                break;
            }
            case SDL_KEYUP: {
                const int key = VirtualKeyFromSdl(e.key.keysym.sym);
                if (key != 0) QueueEvent({InputEvent::Type::KeyUp, key});
                break;
            }
            case SDL_TEXTINPUT:
                QueueTypedText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                QueueEvent({InputEvent::Type::MouseMove, 0, e.motion.x, e.motion.y});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = MouseButton(e.button.button);
                if (button == 0) break;
                QueueEvent({InputEvent::Type::MouseMove, 0, e.button.x, e.button.y});
                QueueEvent(
                    {e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp,
                     button});
                break;
            }
            case SDL_MOUSEWHEEL: {
                int notches = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (notches != 0) QueueEvent({InputEvent::Type::Wheel, notches});
                break;
            }
            case SDL_QUIT:
                QueueEvent({InputEvent::Type::Close});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) QueueEvent({InputEvent::Type::Close});
                break;
            default:
                break;
        }
    }
}

}  // namespace platform::detail
