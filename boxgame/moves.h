// The move rules of one direction key: walk, push, bump and both teleport rules, without counters or drawing.
#pragma once

#include <array>

#include "globals.h"

namespace zarnet {

struct TDirection {
    int arrowKey;
    int letterKey;
    int dx;
    int dy;
    int facing;  // the PlayerFacing value it sets
};

// In the order the play loop tests them: left, right, up, down.
extern const std::array<TDirection, 4> Directions;

// Carries out one direction key on the board: the player walks to the target cell, or pushes the box
// there one cell on (the box may then jump through a teleport), or bumps; then a player standing on a
// teleport end is sent through it. Returns true for a bump.
bool DirectionMove(TBoard& board, int& playerX, int& playerY, int dx, int dy);

}  // namespace zarnet
