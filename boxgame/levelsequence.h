// Playing one level group: its pictures, the chain of level files, the slides and the step totals.
#pragma once

#include "globals.h"

namespace zarnet {

// Sets up the group's tile strip, cell size and background, plays its levels, then empties Teleports
// and discards pending mouse clicks.
void PlayGroup();
// Plays the chain of level files from CurrentLevelFile until it is finished, left or broken.
void PlayLevels();

}  // namespace zarnet
