// Teleport pairs: creation, drawing and the box and player rules over all teleports of the level.
#include "teleport.h"

#include "platform/graphics.h"

using namespace platform;

namespace zarnet {

void TTeleport::Create(int src_x, int src_y, int dst_x, int dst_y) {
    TTeleport teleport;
    teleport.src_x = static_cast<std::uint8_t>(src_x & 255);
    teleport.src_y = static_cast<std::uint8_t>(src_y & 255);
    teleport.dst_x = static_cast<std::uint8_t>(dst_x & 255);
    teleport.dst_y = static_cast<std::uint8_t>(dst_y & 255);
    Teleports.push_back(teleport);
}

void TTeleport::drawall(int x0, int y0) {
    for (const TTeleport& teleport : Teleports) teleport.draw(x0, y0);
}

void TTeleport::draw(int x0, int y0) const {
    const int ts = TileSize;
    if (TilesetImage) {
        SetColor(255, 255, 255);
        DrawImage(TilesetImage, static_cast<float>(x0 + src_x * ts), static_cast<float>(y0 + src_y * ts), 9);
        DrawImage(TilesetImage, static_cast<float>(x0 + dst_x * ts), static_cast<float>(y0 + dst_y * ts), 9);
        return;
    }
    SetColor(255, 255, 0);
    DrawRect(static_cast<float>(x0 + src_x * ts + ts / 2 - 3), static_cast<float>(y0 + src_y * ts), 6,
             static_cast<float>(ts));
    DrawRect(static_cast<float>(x0 + dst_x * ts), static_cast<float>(y0 + dst_y * ts + ts / 2 - 3),
             static_cast<float>(ts), 6);
}

void TTeleport::boxteleport(TBoard& board, int x, int y) {
    for (const TTeleport& t : Teleports) {
        if (t.src_x == x && t.src_y == y && !HasBox(board(t.dst_x, t.dst_y))) {
            board(x, y) &= ~BoxFlag;
            board(t.dst_x, t.dst_y) |= BoxFlag;
            return;
        }
        if (t.dst_x == x && t.dst_y == y && !HasBox(board(t.src_x, t.src_y))) {
            board(x, y) &= ~BoxFlag;
            board(t.src_x, t.src_y) |= BoxFlag;
            return;
        }
    }
}

void TTeleport::playerteleport(TBoard& board, int& x, int& y, int dx, int dy) {
    int ex = -1;
    int ey = -1;
    for (const TTeleport& t : Teleports) {
        if (t.src_x == x && t.src_y == y) {
            ex = t.dst_x;
            ey = t.dst_y;
            break;
        }
        if (t.dst_x == x && t.dst_y == y) {
            ex = t.src_x;
            ey = t.src_y;
            break;
        }
    }
    if (ex < 0) return;
    // A teleport with both ends on one cell does nothing, also for a box that shares the player's cell
    // (which the push-on rule below would otherwise move).
    if (ex == x && ey == y) return;
    if (!HasBox(board(ex, ey))) {
        x = ex;
        y = ey;
        return;
    }
    const int bx = ex + dx;
    const int by = ey + dy;
    if (!board.OnBoard(bx, by) || HasBox(board(bx, by)) || TileType(board(bx, by)) == TileWall) {
        // Trade of places. The player's cell can hold a box already (one that jumped back onto it right
        // after a push); the trade would then merge two boxes into one, so the player stays instead.
        if (HasBox(board(x, y))) return;
        board(ex, ey) &= ~BoxFlag;
        board(x, y) |= BoxFlag;
        x = ex;
        y = ey;
        return;
    }
    x = ex;
    y = ey;
    board(ex, ey) &= ~BoxFlag;
    board(bx, by) |= BoxFlag;
}

}  // namespace zarnet
