// Teleport pairs: creation, drawing and the box and player rules over all teleports of the level.
#pragma once

#include <cstdint>

#include "globals.h"

namespace zarnet {

// Links two cells both ways; the first end is tested before the second in every search.
class TTeleport {
public:
    std::uint8_t src_x = 0;
    std::uint8_t src_y = 0;
    std::uint8_t dst_x = 0;
    std::uint8_t dst_y = 0;

    // Appends a teleport with the arguments' low 8 bits to Teleports.
    static void Create(int src_x, int src_y, int dst_x, int dst_y);
    // Draws every teleport with the board's cell (0, 0) at (x0, y0).
    static void drawall(int x0, int y0);
    // A box has just been pushed onto (x, y): it jumps to the partner end of the first teleport that has
    // an end there and a free partner end.
    static void boxteleport(TBoard& board, int x, int y);
    // After every direction key: a player on a teleport end goes to its other end, trading places with a
    // box there or pushing it on in the key's direction (dx, dy).
    static void playerteleport(TBoard& board, int& x, int& y, int dx, int dy);

    // Frame 9 of the strip at both ends, or a yellow vertical bar (first end) and horizontal bar (second).
    void draw(int x0, int y0) const;
};

}  // namespace zarnet
