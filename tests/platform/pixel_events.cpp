// The real window's event pump: SDL events become key codes, characters, mouse state and close requests,
// pumped at most once per millisecond without losing or doubling a press.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/testing.h"

namespace {

using namespace platform;

// One millisecond is the shortest spacing the window keeps between two pumps of SDL's queue, so
// sleeping this long after pushing an event makes the next query pump.
constexpr std::chrono::milliseconds kPumpInterval{1};

// The window is opened by the environment in pixel_drawing.cpp.
class WindowEvents : public ::testing::Test {
protected:
    // Pumping before ResetInput takes in any events earlier tests left in SDL's queue, so the
    // reset clears them and they cannot show up here as presses, characters or close requests.
    void SetUp() override {
        PollSystem();
        platform::testing::ResetInput();
    }
    // Clears held keys, buttons and queued characters, so nothing a test leaves pressed carries
    // into the next one.
    void TearDown() override { platform::testing::ResetInput(); }

    // Queues the event with SDL, then lets a millisecond pass: the window pumps SDL's events at most once
    // per millisecond, so only a query after that is sure to take it in.
    static void Push(SDL_Event e) {
        // A failed ASSERT in this void helper returns only from Push; the test goes on but is
        // marked failed.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        std::this_thread::sleep_for(kPumpInterval);
    }
    // Only type, state and keycode are set; the zeroed rest leaves scancode and modifiers at 0 and
    // repeat at 0, so the event is a fresh press.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        return e;
    }
    static SDL_Event Typed(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // At most size-1 bytes are copied into the zeroed buffer, so the text stays terminated
        // even when it is cut short.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        return e;
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        // State follows the type, so a button-down event is marked pressed and a button-up event
        // released.
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // With the default normal direction, y is read as it stands; a flipped event asks the window
    // to reverse it.
    static SDL_Event Wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        return e;
    }
};

// Each SDL keycode is paired with the code that KeyDown and KeyHit take; both Enter keys give 13,
// and a one-sided Shift or Ctrl gives the shared 16 or 17.
TEST_F(WindowEvents, KeysArriveAsVirtualKeyCodes) {
    const struct {
        SDL_Keycode sym;
        int code;
    } cases[] = {
        {SDLK_a, 65},        {SDLK_z, 90},      {SDLK_0, 48},        {SDLK_9, 57},     {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},    {SDLK_SPACE, 32},
        {SDLK_LEFT, 37},     {SDLK_UP, 38},     {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},  {SDLK_F1, 112},
        {SDLK_F12, 123},     {SDLK_DELETE, 46}, {SDLK_LSHIFT, 16},   {SDLK_RCTRL, 17},
    };
    // Each key is pressed and released in its own pump, so a press that failed to clear would also
    // show up in the release check for that key.
    for (const auto& c : cases) {
        Push(Key(SDL_KEYDOWN, c.sym));
        PollSystem();
        EXPECT_EQ(KeyDown(c.code), 1) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(KeyHit(c.code), 1) << SDL_GetKeyName(c.sym);
        Push(Key(SDL_KEYUP, c.sym));
        PollSystem();
        EXPECT_EQ(KeyDown(c.code), 0) << SDL_GetKeyName(c.sym);
    }
}

// One fresh press and three repeat events are all taken in by a single pump: KeyHit must count
// just the one press, while each of the four events types a character.
TEST_F(WindowEvents, AutoRepeatHoldsAndTypesButIsNoPress) {
    Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    for (int i = 0; i < 3; ++i) {
        SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_BACKSPACE);
        repeat.key.repeat = 1;
        Push(repeat);
    }
    PollSystem();
    EXPECT_EQ(KeyHit(kKeyBackspace), 1);
    EXPECT_EQ(KeyDown(kKeyBackspace), 1);
    int typed = 0;
    while (GetChar() == kKeyBackspace) ++typed;
    EXPECT_EQ(typed, 4) << "a held Backspace goes on deleting";
    Push(Key(SDL_KEYUP, SDLK_BACKSPACE));
    PollSystem();
    EXPECT_EQ(KeyDown(kKeyBackspace), 0);
}

TEST_F(WindowEvents, TypedTextBecomesCharactersUpTo16Bits) {
    Push(Typed("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80Z"));  // a, a-umlaut, euro sign, an emoji, Z
    PollSystem();
    EXPECT_EQ(GetChar(), 'a');
    EXPECT_EQ(GetChar(), 0xE4);
    EXPECT_EQ(GetChar(), 0x20AC);
    // Of the five encoded characters, only the emoji lies above 0xFFFF, so four come out and then
    // the queue is empty.
    EXPECT_EQ(GetChar(), 'Z') << "characters beyond 16 bits are dropped";
    EXPECT_EQ(GetChar(), 0);
}

TEST_F(WindowEvents, EditingKeysAlsoTypeTheirCharacter) {
    // Four editing keys are pushed in this order, so their characters must come out as 8, 13, 27
    // and 9.
    for (SDL_Keycode sym : {SDLK_BACKSPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB}) Push(Key(SDL_KEYDOWN, sym));
    Push(Key(SDL_KEYDOWN, SDLK_LEFT));  // no character
    PollSystem();
    EXPECT_EQ(GetChar(), 8);
    EXPECT_EQ(GetChar(), 13);
    EXPECT_EQ(GetChar(), 27);
    EXPECT_EQ(GetChar(), 9);
    EXPECT_EQ(GetChar(), 0);
}

TEST_F(WindowEvents, MouseButtonsPositionAndWheel) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 17;
    move.motion.y = 23;
    Push(move);
    PollSystem();
    EXPECT_EQ(MouseX(), 17);
    EXPECT_EQ(MouseY(), 23);

    const struct {
        Uint8 sdl;
        int button;
    } buttons[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 3}};
    for (const auto& b : buttons) {
        Push(Button(SDL_MOUSEBUTTONDOWN, b.sdl, 40, 50));
        PollSystem();
        EXPECT_EQ(MouseDown(b.button), 1) << b.button;
        EXPECT_EQ(MouseHit(b.button), 1) << b.button;
        EXPECT_EQ(MouseX(), 40) << "a click also places the pointer";
        Push(Button(SDL_MOUSEBUTTONUP, b.sdl, 40, 50));
        PollSystem();
        EXPECT_EQ(MouseDown(b.button), 0) << b.button;
    }

    // Two notches taken in by one pump add up to 2; the next pump, with one notch back, reads -1,
    // so nothing carries over from the earlier value.
    Push(Wheel(1));
    Push(Wheel(1));
    PollSystem();
    EXPECT_EQ(MouseZSpeed(), 2) << "forward counts up";
    Push(Wheel(-1));
    PollSystem();
    EXPECT_EQ(MouseZSpeed(), -1);
    Push(Wheel(1, SDL_MOUSEWHEEL_FLIPPED));
    PollSystem();
    EXPECT_EQ(MouseZSpeed(), -1) << "a flipped wheel reports the physical direction";
}

TEST_F(WindowEvents, ANewWindowKnowsWhereThePointerRests) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // Moves SDL's pointer; a driver that ignores this is caught by the skip below.
    SDL_WarpMouseInWindow(window, 77, 55);
    // Only SDL's pointer state is left, as for a pointer that rests while the window opens.
    SDL_PumpEvents();
    // Drops the motion event the warp queued, so the reopened window can learn the position only
    // from SDL's pointer state and not from an event.
    SDL_FlushEvent(SDL_MOUSEMOTION);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (x != 77 || y != 55) GTEST_SKIP() << "this video driver keeps no pointer position";

    const int width = GraphicsWidth(), height = GraphicsHeight();
    // Closing and reopening at the same size gives a new window that has seen no motion event
    // since the pointer came to rest.
    EndGraphics();
    platform::testing::ResetInput();
    Graphics(width, height, 0, 60, 0);
    EXPECT_EQ(MouseX(), 77);
    EXPECT_EQ(MouseY(), 55);
}

TEST_F(WindowEvents, WindowCloseAndQuitAreCloseRequests) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    PollSystem();
    // A close request is reported once; the second query gives 0 because the first one took the
    // request.
    EXPECT_EQ(AppTerminate(), 1);
    EXPECT_EQ(AppTerminate(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    PollSystem();
    EXPECT_EQ(AppTerminate(), 1);
}

// --- the pump: at most once per millisecond of the real clock ----------------------------------------

using Clock = std::chrono::steady_clock;

TEST_F(WindowEvents, QueriesWithinAMillisecondOfAPumpReadTheStateItLeft) {
    // A run can be held up anywhere for longer than a millisecond; such a try proves nothing and is repeated.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::this_thread::sleep_for(kPumpInterval);
        const Clock::time_point before = Clock::now();
        // The sleep just before makes this query pump, which starts a one-millisecond window in
        // which later queries must not pump again.
        const int x = MouseX();  // pumps: the last pump is a millisecond ago
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x + 5;
        move.motion.y = 9;
        // Pushed without sleeping, so only a query made a millisecond or more after the last pump
        // may take this motion in.
        ASSERT_EQ(SDL_PushEvent(&move), 1);
        int seen = 0;
        // A thousand queries inside the same millisecond must all still read the old x.
        for (int i = 0; i < 1000; ++i) seen += MouseX() == x + 5 ? 1 : 0;
        // Injected test events are no pump's business: they arrive at once.
        platform::testing::PressKey(kKeyA);
        const int hit = KeyHit(kKeyA);
        // If this try ran a millisecond or longer, a pump may rightly have taken the motion in, so
        // the try proves nothing; sleeping and querying drains the motion so the next try starts
        // from the new x.
        if (Clock::now() - before >= kPumpInterval) {
            std::this_thread::sleep_for(kPumpInterval);
            MouseX();
            continue;
        }
        EXPECT_EQ(seen, 0) << "a query within a millisecond of the last pump pumped again";
        EXPECT_EQ(hit, 1);
        std::this_thread::sleep_for(kPumpInterval);
        // A millisecond later a single query pumps and takes in the motion pushed earlier.
        EXPECT_EQ(MouseX(), x + 5) << "the next millisecond's query pumps";
        EXPECT_EQ(MouseY(), 9);
        return;
    }
    GTEST_SKIP() << "no try made its queries within a millisecond";
}

TEST_F(WindowEvents, EveryPressCountsOnceHoweverQueriesFallAroundThePumps) {
    constexpr int kPresses = 40;
    int keyHits = 0, mouseHits = 0, closes = 0;
    // Adds up the hits and close requests that every query reports, so any press counted twice or
    // lost shows in the totals.
    const auto query = [&] {
        keyHits += KeyHit(kKeyA);
        mouseHits += MouseHit(kMouseLeft);
        closes += AppTerminate();
    };
    for (int i = 0; i < kPresses; ++i) {
        // Press and release between two pumps, or with a pump between them.
        for (SDL_Event e : {Key(SDL_KEYDOWN, SDLK_a), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4)})
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        // On even rounds a pump may fall between press and release; on odd rounds both can arrive
        // in one pump, and either way each press must count once.
        if (i % 2 == 0) std::this_thread::sleep_for(kPumpInterval);
        // Query counts cycle through 0, 50, 100 and 150 per round, so some queries fall inside a
        // pump's millisecond and some fall after it.
        for (int q = 0; q < (i % 4) * 50; ++q) query();
        for (SDL_Event e : {Key(SDL_KEYUP, SDLK_a), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4)})
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        // A single close request is pushed, at round 20, so exactly one close must be reported
        // over the whole run.
        if (i == kPresses / 2) {
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            ASSERT_EQ(SDL_PushEvent(&close), 1);
        }
        if (i % 3 == 0) std::this_thread::sleep_for(kPumpInterval);
        for (int q = 0; q < (i % 5) * 40; ++q) query();
    }
    // The final sleep makes the last query pump the events still in SDL's queue; after 40 presses
    // and releases, no key or button may be left held.
    std::this_thread::sleep_for(kPumpInterval);
    query();
    EXPECT_EQ(keyHits, kPresses);
    EXPECT_EQ(mouseHits, kPresses);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(KeyDown(kKeyA), 0);
    EXPECT_EQ(MouseDown(kMouseLeft), 0);
}

TEST_F(WindowEvents, FlushesDropWhatCameInJustAfterAQueryOfTheSameMillisecond) {
    // FlushKeys and FlushMouse read the window's events whatever the pump interval, or a press arriving
    // between a query and a flush in one millisecond would outlive the flush.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::this_thread::sleep_for(kPumpInterval);
        const Clock::time_point before = Clock::now();
        // This query pumps; the press pushed next arrives within the same millisecond, where a
        // plain query would not take it in.
        KeyHit(kKeyA);  // pumps
        for (SDL_Event e : {Key(SDL_KEYDOWN, SDLK_a), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4)})
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        FlushKeys();
        FlushMouse();
        // If the try took a millisecond or longer, the flushes would have pumped anyway, so
        // nothing is proved and the try is repeated.
        if (Clock::now() - before >= kPumpInterval) continue;  // held up: the flushes pumped anyway
        std::this_thread::sleep_for(kPumpInterval);
        EXPECT_EQ(KeyHit(kKeyA), 0);
        EXPECT_EQ(MouseHit(kMouseLeft), 0);
        // The flush drops the pending hit but keeps the button's held state, which clears only
        // when the release arrives.
        EXPECT_EQ(MouseDown(kMouseLeft), 1) << "the button is still held";
        for (SDL_Event e : {Key(SDL_KEYUP, SDLK_a), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4)})
            Push(e);
        EXPECT_EQ(MouseDown(kMouseLeft), 0);
        return;
    }
    GTEST_SKIP() << "no try made its flushes within a millisecond";
}

TEST_F(WindowEvents, AManualClockStandingStillHoldsNoEventBack) {
    platform::testing::UseManualClock(true);
    for (int x : {11, 12, 13}) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        Push(move);
        // The manual clock never moves in this loop, yet each query must take in the motion pushed
        // just before it.
        EXPECT_EQ(MouseX(), x);
    }
    // Runs even when an expectation above fails, because EXPECT does not end the test; the real
    // clock is back in use for the tests that follow.
    platform::testing::UseManualClock(false);
}

TEST_F(WindowEvents, WaitKeyGoesOnPumping) {
    // The key comes from another thread once WaitKey waits.
    std::thread presser([] {
        // The 30 ms delay leaves WaitKey already waiting when the key arrives, so it must pump
        // while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SDL_Event down = Key(SDL_KEYDOWN, SDLK_q);
        SDL_PushEvent(&down);
    });
    const int key = WaitKey();
    presser.join();
    // Letter codes run on in order from kKeyA, so Q is kKeyA + 16.
    EXPECT_EQ(key, kKeyA + ('Q' - 'A'));
}

}  // namespace
