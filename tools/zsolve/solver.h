// Breadth-first search for shortest zarnet solutions, played by the game's own move rules.
#pragma once

#include <cstddef>
#include <string>

#include "globals.h"

namespace zsolve {

enum class Outcome { Solved, Unsolvable, GaveUp };

struct Solution {
    Outcome outcome = Outcome::GaveUp;
    std::string keys;        // one letter per direction key: L, R, U, D (the play loop's four directions)
    std::size_t states = 0;  // positions reached
};

// The key letter of each entry of zarnet::Directions, in that order.
constexpr char kKeyLetters[4] = {'L', 'R', 'U', 'D'};

// Finds a shortest sequence of direction keys that solves the board from the start cell, with the level's
// teleports as they stand in zarnet::Teleports. Every key counts one step, bumps included (a bump on a
// teleport end still sends the player through). Positions in which a box stands on a cell from which no
// box can ever reach a goal are not searched further, unless prune is false. Gives up after maxStates
// positions.
Solution Solve(const zarnet::TBoard& board, int startX, int startY, std::size_t maxStates, bool prune = true);

}  // namespace zsolve
