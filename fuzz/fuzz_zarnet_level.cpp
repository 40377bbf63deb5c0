// Fuzz target: bytes as a zarnet level file through LoadLevel; the bytes after the level drive moves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "globals.h"
#include "level.h"
#include "moves.h"
#include "teleport.h"
#include "zarnet_scratch.h"

namespace {

int CountBoxes(const zarnet::TBoard& board) {
    int boxes = 0;
    for (std::uint8_t cell : board.cells) boxes += zarnet::HasBox(cell) ? 1 : 0;
    return boxes;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarnet;
    fuzz::EnterScratchDirectory();
    fuzz::WriteInput("init.bin", data, size);

    ResetProgramState();
    String successor;
    int x = -1, y = -1;
    TBoard board;
    LoadLevel(u"init.bin", successor, x, y, board);
    if (board.Empty()) {
        Check(Teleports.empty());
        return 0;
    }
    Check(board.width % 2 == 0 && board.height % 2 == 0 && board.width <= 256 && board.height <= 256);
    Check(board.OnBoard(x, y));
    for (const TTeleport& t : Teleports)
        Check(board.OnBoard(t.src_x, t.src_y) && board.OnBoard(t.dst_x, t.dst_y));
    for (std::uint8_t cell : board.cells) Check(cell < 16);

    // LoadLevel reads nothing after the last teleport record: those bytes are the moves, two bits each.
    const std::size_t levelEnd =
        1 + data[0] + 5 + static_cast<std::size_t>(board.width / 2) * board.height + 4 * Teleports.size();
    const int boxes = CountBoxes(board);
    LevelSolved(board);
    for (std::size_t i = levelEnd; i < size && i < levelEnd + 1024; ++i) {
        for (int shift = 0; shift < 8; shift += 2) {
            const TDirection& d = Directions[(data[i] >> shift) & 3];
            DirectionMove(board, x, y, d.dx, d.dy);
            // No rule loses or makes a box, and the player never leaves the board.
            Check(CountBoxes(board) == boxes);
            Check(board.OnBoard(x, y));
        }
        LevelSolved(board);
    }
    return 0;
}
