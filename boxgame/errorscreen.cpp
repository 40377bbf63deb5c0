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
    // The message stands 4 pixels after "Fehler:" on the same line. At x = 60 its first character would
    // overlap the colon, which ends at 10 + 56 = 66, so it begins at 70.
    const String label = u"Fehler:";
    const float messageX = static_cast<float>(10 + TextWidth(label) + 4);
    SetColor(160, 160, 160);
    DrawText(message, messageX + 1, 11);
    SetColor(255, 255, 255);
    DrawText(message, messageX, 10);
    DrawText(label, 10, 10);
    DrawText(u"Druecken Sie eine beliebige Taste...", 10, 30);
    Flip(-1);
    Delay(150);
    FlushKeys();
    WaitKey();
    SetClsColor(0, 0, 0);
}

}  // namespace zarnet
