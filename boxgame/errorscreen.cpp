// The blue error screen, which blacklists the group being played.
#include "errorscreen.h"

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/timer.h"

using namespace platform;

namespace zarnet {

void ShowError(const String& message) {
    // GroupPath ends in "/" while a group is played; the entry is the directory name alone.
    Blacklist.push_back(GroupPath.empty() ? GroupPath : GroupPath.substr(0, GroupPath.size() - 1));
    SetClsColor(0, 0, 255);
    Cls();
    SetColor(160, 160, 160);
    DrawText(message, 61, 11);
    SetColor(255, 255, 255);
    DrawText(message, 60, 10);
    DrawText(u"Fehler:", 10, 10);
    DrawText(u"Druecken Sie eine beliebige Taste...", 10, 30);
    Flip(-1);
    Delay(150);
    FlushKeys();
    WaitKey();
    SetClsColor(0, 0, 0);
}

}  // namespace zarnet
