// Test seams: the headless backend with its record of draw calls, injected input and a manual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"

namespace platform::testing {

// --- headless drawing ---------------------------------------------------------
// After UseHeadless(true), Graphics() opens no window: every draw call, Cls and
// Flip is recorded with the drawing state in force (also before Graphics()).
// GrabImage and GrabBackBuffer give opaque black. UseHeadless(false) restores
// the real backend. Changing the mode closes an open window. Graphics() clears
// the log and the flip count.
void UseHeadless(bool headless);
bool IsHeadless();

enum class CallKind { Cls, Flip, Rect, Oval, Line, Poly, Image, Tile, Text, Grab };

struct DrawState {
    int red = 255, green = 255, blue = 255;
    float alpha = 1;
    int blend = 1;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float originX = 0, originY = 0;
};

struct DrawCall {
    CallKind kind;
    DrawState state;
    // Arguments as passed: Rect/Oval/Image/Tile/Text x, y (and width, height);
    // Line x1, y1, x2, y2; Poly every coordinate; Flip its sync argument;
    // Cls the clear colour red, green, blue; Grab x, y.
    std::vector<float> args;
    const TImage* image = nullptr;  // Image, Tile, Grab
    int frame = 0;
    String text;  // Text
};

// The title the window was last opened with (AppTitle as Graphics() found it).
String OpenedWindowTitle();

const std::vector<DrawCall>& DrawLog();
void ClearDrawLog();
// Number of Flip calls since the log was last cleared.
int FlipCount();

// --- injected input ------------------------------------------------------------
// Each behaves like the window event of that name reaching the input state.
void PressKey(int key);    // key down
void ReleaseKey(int key);  // key up
void TypeChar(int code);   // a typed character
void MoveMouse(int x, int y);
void PressMouse(int button);
void ReleaseMouse(int button);
void TurnWheel(int notches);  // forward is positive
void RequestClose();
// Forgets every pressed key, held button, pending hit, character and the close
// request; mouse back to (0, 0).
void ResetInput();

// --- manual clock ---------------------------------------------------------------
// With the manual clock, time stands still until advanced; Delay and WaitTimer
// advance it by exactly what they would sleep, so timed loops run instantly.
// Switching it on (or off) sets the manual time back to 0.
void UseManualClock(bool manual);
void AdvanceClock(std::int64_t milliseconds);
std::int64_t ClockNow();
// Called after every sleep of the manual clock (Delay, and the waits of WaitTimer
// and WaitKey) with the clock's new value, so a test can inject input while the
// program blocks. An empty function removes the hook.
void OnSleep(std::function<void(std::int64_t nowMs)> hook);

// --- frame hook -----------------------------------------------------------------
// Called at the end of every Flip with the number of flips so far (1 for the
// first), so a test can inject input between frames of a running loop.
// An empty function removes the hook.
void OnFlip(std::function<void(int flipCount)> hook);

// --- pixels -----------------------------------------------------------------------
// Writes a pixmap to a PNG file (libpng); false on failure.
bool SavePixmapPng(const PixmapRef& pixmap, const std::string& path);

}  // namespace platform::testing
