// zarnet's start-up and end: frame timer, window, blacklist, menu.
#pragma once

namespace zarnet {

// The 40 Hz frame timer, the title "Zarnet", the 640 x 480 window and alpha blending, in that order.
void OpenGameWindow();
// Everything GameMain does before it ends the program: timer, title, window, blending, the blacklist read,
// the menu and the blacklist write. Tests run it; the program does not return from GameMain.
void RunGame();
// RunGame, then the end of the program with exit code 0.
[[noreturn]] void GameMain();

}  // namespace zarnet
