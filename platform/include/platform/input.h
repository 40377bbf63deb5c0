// Polled keyboard and mouse state and the window-close request.
#pragma once

namespace platform {

// Key codes: the Windows virtual-key numbers.
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKey0 = 48;  // digits 48..57
constexpr int kKeyA = 65;  // letters 65..90

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 3;

// Presses of the key since the previous call for it; clears them. Auto-repeat
// is no press.
int KeyHit(int key);
// 1 while the key is held.
int KeyDown(int key);
// Next typed character (its code), 0 when none is pending.
int GetChar();
// Discards every pending key press, held key and typed character (not the close
// request).
void FlushKeys();
// Clears all key states, then waits until a key 1..255 is hit and returns the
// lowest such code; the presses that ended the wait are used up. The close
// request does not end the wait and stays pending.
int WaitKey();

int MouseHit(int button);
int MouseDown(int button);
int MouseX();
int MouseY();
// Wheel position (forward notches count +1).
int MouseZ();
// Wheel notches since the previous call.
int MouseZSpeed();
// Discards every pending mouse click and wheel motion (MouseZSpeed); held
// buttons, the pointer position and MouseZ stay.
void FlushMouse();

// 1 when the window-close request is pending; reading clears it.
int AppTerminate();

// Moves window events into the polled state. Flip, WaitTimer, WaitKey and
// every query above call it; games never need to. The window's events are
// fetched at most once per millisecond; a call within it sees what the last
// fetch brought (and every injected test event at once).
void PollSystem();

}  // namespace platform
