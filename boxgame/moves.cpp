// The move rules of one direction key: walk, push, bump and both teleport rules, without counters or drawing.
#include "moves.h"

#include "platform/input.h"
#include "teleport.h"

namespace zarnet {

const std::array<TDirection, 4> Directions = {{
    {platform::kKeyLeft, 65 /* A */, -1, 0, 3},
    {platform::kKeyRight, 68 /* D */, 1, 0, 2},
    {platform::kKeyUp, 87 /* W */, 0, -1, 0},
    {platform::kKeyDown, 83 /* S */, 0, 1, 1},
}};

bool DirectionMove(TBoard& board, int& playerX, int& playerY, int dx, int dy) {
    const int tx = playerX + dx;
    const int ty = playerY + dy;
    const int bx = playerX + 2 * dx;
    const int by = playerY + 2 * dy;
    bool bumped = false;
    if (!board.OnBoard(tx, ty) || TileType(board(tx, ty)) == TileWall) {
        bumped = true;
    } else if (HasBox(board(tx, ty))) {
        // An ordinary push needs floor or goal beyond (the tile's bit 1): a walkway takes no box.
        if (board.OnBoard(bx, by) && (board(bx, by) & 2) != 0 && !HasBox(board(bx, by))) {
            playerX = tx;
            playerY = ty;
            board(tx, ty) &= ~BoxFlag;
            board(bx, by) |= BoxFlag;
            TTeleport::boxteleport(board, bx, by);
        } else {
            bumped = true;
        }
    } else {
        playerX = tx;
        playerY = ty;
    }
    TTeleport::playerteleport(board, playerX, playerY, dx, dy);
    return bumped;
}

}  // namespace zarnet
