// The polled input state: queued window and test events become key, mouse and close-request state here.
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "internal.h"
#include "platform/testing.h"

namespace platform {

namespace {

constexpr int kKeyCount = 256;   // key codes 1..255
constexpr int kButtonCount = 9;  // mouse buttons 1..8
constexpr std::int64_t kWaitKeyStepMs = 5;

struct InputState {
    std::array<int, kKeyCount> keyHits{};
    std::array<bool, kKeyCount> keyHeld{};
    std::deque<int> typed;
    std::array<int, kButtonCount> mouseHits{};
    std::array<bool, kButtonCount> mouseHeld{};
    int mouseX = 0;
    int mouseY = 0;
    int mouseZ = 0;
    int wheelSpeed = 0;  // notches since the previous MouseZSpeed
    bool closeRequested = false;
};

InputState state;

// Events wait here until the next poll; the lock lets a pump on another thread queue safely.
std::mutex queueMutex;
std::deque<detail::InputEvent> queue;

bool IsKey(int code) { return code >= 1 && code < kKeyCount; }
bool IsButton(int button) { return button >= 1 && button < kButtonCount; }

void Apply(const detail::InputEvent& event) {
    using Type = detail::InputEvent::Type;
    switch (event.type) {
        case Type::KeyDown:
            if (IsKey(event.code)) {
                if (!event.repeat) ++state.keyHits[event.code];
                state.keyHeld[event.code] = true;
            }
            break;
        case Type::KeyUp:
            if (IsKey(event.code)) state.keyHeld[event.code] = false;
            break;
        case Type::Char:
            if (event.code > 0) state.typed.push_back(event.code);
            break;
        case Type::MouseMove:
            state.mouseX = event.x;
            state.mouseY = event.y;
            break;
        case Type::MouseDown:
            if (IsButton(event.code)) {
                ++state.mouseHits[event.code];
                state.mouseHeld[event.code] = true;
            }
            break;
        case Type::MouseUp:
            if (IsButton(event.code)) state.mouseHeld[event.code] = false;
            break;
        case Type::Wheel:
            state.mouseZ += event.code;
            state.wheelSpeed += event.code;
            break;
        case Type::Close:
            state.closeRequested = true;
            break;
    }
}

void ClearKeys() {
    state.keyHits.fill(0);
    state.keyHeld.fill(false);
    state.typed.clear();
}

}  // namespace

namespace detail {

void QueueEvent(const InputEvent& event) {
    std::lock_guard lock(queueMutex);
    queue.push_back(event);
}

void ResetInputState() {
    {
        std::lock_guard lock(queueMutex);
        queue.clear();
    }
    state = InputState{};
}

}  // namespace detail

namespace {

// force: read the window's events also within the pump interval.
void Poll(bool force) {
    detail::PumpWindowEvents(force);
    // Every query polls, so one that finds nothing queued must cost next to nothing: the events are
    // taken over into a buffer that keeps its memory, and an empty queue allocates nothing.
    static std::vector<detail::InputEvent> pending;
    {
        std::lock_guard lock(queueMutex);
        if (queue.empty()) return;
        pending.assign(queue.begin(), queue.end());
        queue.clear();
    }
    for (const auto& event : pending) Apply(event);
    pending.clear();
}

}  // namespace

void PollSystem() { Poll(false); }

int KeyHit(int key) {
    PollSystem();
    if (!IsKey(key)) return 0;
    return std::exchange(state.keyHits[key], 0);
}

int KeyDown(int key) {
    PollSystem();
    return IsKey(key) && state.keyHeld[key] ? 1 : 0;
}

int GetChar() {
    PollSystem();
    if (state.typed.empty()) return 0;
    const int code = state.typed.front();
    state.typed.pop_front();
    return code;
}

void FlushKeys() {
    // Poll first, and past the pump interval: presses that have come in are pending presses too, also
    // one that arrived just after a query of this millisecond.
    Poll(true);
    ClearKeys();
}

int WaitKey() {
    FlushKeys();
    for (;;) {
        PollSystem();
        const auto hit =
            std::find_if(state.keyHits.begin() + 1, state.keyHits.end(), [](int n) { return n > 0; });
        if (hit != state.keyHits.end()) {
            const int code = static_cast<int>(hit - state.keyHits.begin());
            // The presses that ended the wait are used up; nothing reads them again as hits.
            state.keyHits.fill(0);
            return code;
        }
        detail::SleepMs(kWaitKeyStepMs);
    }
}

int MouseHit(int button) {
    PollSystem();
    if (!IsButton(button)) return 0;
    return std::exchange(state.mouseHits[button], 0);
}

int MouseDown(int button) {
    PollSystem();
    return IsButton(button) && state.mouseHeld[button] ? 1 : 0;
}

int MouseX() {
    PollSystem();
    return state.mouseX;
}

int MouseY() {
    PollSystem();
    return state.mouseY;
}

int MouseZ() {
    PollSystem();
    return state.mouseZ;
}

int MouseZSpeed() {
    PollSystem();
    return std::exchange(state.wheelSpeed, 0);
}

void FlushMouse() {
    Poll(true);
    // Held buttons stay: the button is still physically down, and forgetting it
    // would make MouseDown disagree with the hardware until the next press.
    state.mouseHits.fill(0);
    state.wheelSpeed = 0;
}

int AppTerminate() {
    PollSystem();
    return std::exchange(state.closeRequested, false) ? 1 : 0;
}

namespace testing {

namespace {

void Queue(detail::InputEvent::Type type, int code, int x = 0, int y = 0) {
    detail::InputEvent event{type};
    event.code = code;
    event.x = x;
    event.y = y;
    detail::QueueEvent(event);
}

}  // namespace

void PressKey(int key) { Queue(detail::InputEvent::Type::KeyDown, key); }
void ReleaseKey(int key) { Queue(detail::InputEvent::Type::KeyUp, key); }
void TypeChar(int code) { Queue(detail::InputEvent::Type::Char, code); }
void MoveMouse(int x, int y) { Queue(detail::InputEvent::Type::MouseMove, 0, x, y); }
void PressMouse(int button) { Queue(detail::InputEvent::Type::MouseDown, button); }
void ReleaseMouse(int button) { Queue(detail::InputEvent::Type::MouseUp, button); }
void TurnWheel(int notches) { Queue(detail::InputEvent::Type::Wheel, notches); }
void RequestClose() { Queue(detail::InputEvent::Type::Close, 0); }
void ResetInput() { detail::ResetInputState(); }

}  // namespace testing

}  // namespace platform
