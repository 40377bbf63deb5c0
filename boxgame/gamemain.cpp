// zarnet's start-up and end: frame timer, window, blacklist, menu.
#include "gamemain.h"

#include "blacklist.h"
#include "globals.h"
#include "groupmenu.h"
#include "platform/graphics.h"
#include "platform/stream.h"
#include "platform/timer.h"

using namespace platform;

namespace zarnet {

void OpenGameWindow() {
    FrameTimer = CreateTimer(40);
    // Set before the window opens, which takes its caption from it.
    AppTitle(u"Zarnet");
    Graphics(640, 480, 0, 60, 0);
    SetBlend(kAlphaBlend);
}

void RunGame() {
    OpenGameWindow();
    if (FileType(u"blacklist.txt") == 1) ReadBlacklist();
    GroupMenu();
    if (!Blacklist.empty()) WriteBlacklist();
}

void GameMain() {
    RunGame();
    End();
}

}  // namespace zarnet
