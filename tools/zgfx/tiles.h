// zarnet's ten-frame tile strip and background tile, drawn procedurally in one of two colour themes.
#pragma once

#include <string>

#include "canvas.h"

namespace zgfx {

// Cell size of the strip: 32 pixels, so a 20 x 15 board fills the 640 x 480 window.
constexpr int kCell = 32;

struct Theme {
    std::string name;
    paint::Rgba floorLight, floorDark;  // floor slabs
    paint::Rgba wallFace, wallMortar;   // wall blocks and the joints between them
    paint::Rgba goalMark;               // the goal's corner band and ring
    paint::Rgba portal;                 // the teleport ring
    paint::Rgba background;             // the window's background tile
};

// The warehouse (warm stone and brick) and the gates (cool slate); nullptr for an unknown name.
const Theme* FindTheme(const std::string& name);

// Frames 0-3 the player facing up, down, right, left; 4 wall, 5 walkway, 6 floor, 7 goal, 8 box,
// 9 teleport end; each kCell square, side by side. RGBA: the player, box and teleport frames are
// transparent around their figure, the four tiles opaque.
paint::Canvas DrawStrip(const Theme& theme);

// A 64 x 64 seamless background tile, dark and low in contrast so the board stands out.
paint::Canvas DrawBackground(const Theme& theme);

}  // namespace zgfx
