// Playing one level group: its pictures, the chain of level files, the slides and the step totals.
#pragma once

#include "globals.h"
#include "playloop.h"

namespace zarnet {

// Sets up the group's tile strip, cell size and background, plays its levels, then empties Teleports
// and discards pending mouse clicks.
void PlayGroup();
// For the level just loaded into `level` (board and start cell): the player at the start, the board
// centred in the window, the copy of its start and the level image made with GrabLevelImage.
void SetUpLevel(TLevelState& level);
// Floor and teleports drawn on the cleared back buffer and copied into the level image, not shown. Only
// what lies inside the window can be copied: where the board reaches past the window the image stays
// opaque black.
void GrabLevelImage(const TLevelState& level);
// One frame of the slide-in with the level image at x, not flipped: the background or black, then the
// image faded in by how far it has come from the right window edge.
void DrawSlideInFrame(const TLevelState& level, int x);
// Plays the chain of level files from CurrentLevelFile until it is finished, left or broken.
void PlayLevels();

}  // namespace zarnet
