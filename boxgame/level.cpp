// The level file reader and the solved test.
#include "level.h"

#include "platform/stream.h"
#include "teleport.h"

using namespace platform;

namespace zarnet {

namespace {

bool TeleportsOnBoard(const TBoard& board) {
    for (const TTeleport& t : Teleports) {
        if (!board.OnBoard(t.src_x, t.src_y) || !board.OnBoard(t.dst_x, t.dst_y)) return false;
    }
    return true;
}

}  // namespace

void LoadLevel(const String& name, String& successor, int& startX, int& startY, TBoard& board) {
    Teleports.clear();
    const String path = GroupPath + name;
    if (FileType(path) != 1 || FileSize(path) < 5) {
        board = TBoard();
        return;
    }
    const StreamRef file = ReadFile(path);
    if (!file) {
        board = TBoard();
        return;
    }
    const int n = ReadByte(file);
    successor = n > 0 ? ReadString(file, n) : String();
    const int width = ReadByte(file);
    const int height = ReadByte(file);
    startX = ReadByte(file);
    startY = ReadByte(file);
    const int teleportCount = ReadByte(file);
    // A file that ends inside the name or the header has no usable values.
    if (file->failed) {
        board = TBoard();
        CloseFile(file);
        return;
    }
    const int w = width + (width & 1);
    const int h = height + (height & 1);
    board = w > 0 && h > 0 ? TBoard(w, h) : TBoard();
    for (int y = 0; y < h && !board.Empty(); ++y) {
        for (int x = 0; x < w; x += 2) {
            if (Eof(file)) {
                board = TBoard();
                break;
            }
            const int b = ReadByte(file);
            board(x, y) = static_cast<std::uint8_t>(b >> 4);
            board(x + 1, y) = static_cast<std::uint8_t>(b & 15);
        }
    }
    if (!board.Empty()) {
        for (int i = 0; i < teleportCount; ++i) {
            const int sx = ReadByte(file);
            const int sy = ReadByte(file);
            const int dx = ReadByte(file);
            const int dy = ReadByte(file);
            if (file->failed) break;
            TTeleport::Create(sx, sy, dx, dy);
        }
        // Cut inside the teleport records, or a start cell or teleport end off the board: the play rules
        // read and change the cells there, so such a file is as unusable as a cut one.
        if (file->failed || !board.OnBoard(startX, startY) || !TeleportsOnBoard(board)) {
            board = TBoard();
            Teleports.clear();
        }
    }
    CloseFile(file);
}

int LevelSolved(const TBoard& board) {
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const std::uint8_t cell = board(x, y);
            if (HasBox(cell) && TileType(cell) != TileGoal) return 0;
        }
    }
    return 1;
}

}  // namespace zarnet
