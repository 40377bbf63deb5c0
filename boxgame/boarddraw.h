// The group's tile strip "gfx.png" and the board drawing: floor, boxes, player and the spin-in.
#pragma once

#include "globals.h"

namespace zarnet {

// Reads GroupPath + "gfx.png": its height becomes TileSize and, when it is exactly ten frames wide,
// TilesetImage its ten frames.
void LoadTileset();
// Every cell's floor, row by row, at the board origin (left, top).
void DrawFloor(int left, int top, const TBoard& board);
// Every box.
void DrawBoxes(int left, int top, const TBoard& board);
// The floor, then every teleport's marks.
void DrawBoard(int left, int top, const TBoard& board);
// The boxes, then the player on cell (px, py).
void DrawPlayerAndBoxes(int px, int py, int left, int top, const TBoard& board);
// 24 frames of boxes and player turning and fading in over the level image; only with a strip.
void SpinIn(int px, int py, int left, int top, const platform::ImageRef& levelImage, const TBoard& board);

}  // namespace zarnet
