// The level file reader and the solved test.
#pragma once

#include "globals.h"

namespace zarnet {

// Reads GroupPath + name into board, the start cell, the successor's name and Teleports. Every unusable
// file (missing, not a regular file, shorter than 5 bytes, cut short anywhere, zero width or height, a
// start cell or teleport end off the board) leaves the empty board and no teleports.
void LoadLevel(const String& name, String& successor, int& startX, int& startY, TBoard& board);

// 1 when no cell holds a box on a tile other than a goal, else 0.
int LevelSolved(const TBoard& board);

}  // namespace zarnet
