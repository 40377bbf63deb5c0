// Program-wide state of zarnet and its start values.
#include "globals.h"

#include "teleport.h"

namespace zarnet {

std::vector<TTeleport> Teleports;
std::vector<String> Blacklist;
platform::ImageRef TilesetImage;
platform::ImageRef BackgroundImage;
String GroupPath;
// The cell size while no strip has set it.
int TileSize = 24;
platform::TimerRef FrameTimer;
String CurrentLevelFile;
String NextLevelFile;
int PlayerFacing = 0;

// Each line must match a start value above: a global left out here carries one run's state into
// the next in the same process.
void ResetProgramState() {
    Teleports.clear();
    Blacklist.clear();
    TilesetImage = nullptr;
    BackgroundImage = nullptr;
    GroupPath.clear();
    TileSize = 24;
    FrameTimer = nullptr;
    CurrentLevelFile.clear();
    NextLevelFile.clear();
    PlayerFacing = 0;
}

}  // namespace zarnet
