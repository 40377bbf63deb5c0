// The nine quorvex pictures, drawn procedurally.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace gfxgen {

using paint::Canvas;

struct Picture {
    std::string fileName;  // relative to the gfx folder, with the case the game asks for
    Canvas canvas;
    bool alpha;  // false: written as opaque RGB
};

// All nine, in the order the game loads them.
std::vector<Picture> DrawAllPictures();

}  // namespace gfxgen
