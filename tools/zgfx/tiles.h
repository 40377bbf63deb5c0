// zarnet's ten-frame tile strip and background tile, drawn procedurally in one of two colour themes.
#pragma once

#include <string>

#include "canvas.h"

namespace zgfx {

// Cell size of the strip: 32 pixels, so a 20 x 15 board fills the 640 x 480 window.
constexpr int kCell = 32;

// The game centres a board of even width and height in its 640 x 480 window, so every cell's top-left
// corner lies kCellPhaseX, kCellPhaseY past a multiple of kCell from the window's corner, where the
// background's first copy starts: 0 and 16.
constexpr int kCellPhaseX = (640 / 2) % kCell;
constexpr int kCellPhaseY = (480 / 2) % kCell;

struct Theme {
    std::string name;
    paint::Rgba floorLight, floorDark;  // floor slabs
    paint::Rgba wallFace, wallMortar;   // wall blocks and the joints between them
    paint::Rgba goalMark;               // the goal's corner band and ring
    paint::Rgba portal;                 // the teleport ring
    paint::Rgba deckMetal, deckVoid;    // the grating deck of the background and walkways, its slots
};

// The warehouse (warm stone and brick) and the gates (cool slate); nullptr for an unknown name.
const Theme* FindTheme(const std::string& name);

// Frames 0-3 the player facing up, down, right, left; 4 wall, 5 walkway, 6 floor, 7 goal, 8 box,
// 9 teleport end; each kCell square, side by side. RGBA: the player, box and teleport frames are
// transparent around their figure, the four tiles opaque. The walkway is a plate of the background's
// deck, pixel for pixel the piece of background that lies under any cell.
paint::Canvas DrawStrip(const Theme& theme);

// A 64 x 64 background tile: a dark grating deck of one plate a cell, laid on the board's cell grid
// (the pattern repeats every kCell pixels, shifted by the cell phase); opaque, never pure black.
paint::Canvas DrawBackground(const Theme& theme);

}  // namespace zgfx
