// Breadth-first search over player and box positions, each step taken by zarnet's DirectionMove.
#include "solver.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "level.h"
#include "moves.h"
#include "teleport.h"

namespace zsolve {

namespace {

using zarnet::TBoard;

bool IsTeleportEnd(int x, int y) {
    for (const zarnet::TTeleport& t : zarnet::Teleports) {
        if ((t.src_x == x && t.src_y == y) || (t.dst_x == x && t.dst_y == y)) return true;
    }
    return false;
}

// Cells from which a box can still reach a goal, by any way the rules move a box: an ordinary push
// (the player behind it, floor or goal ahead), a jump between the two ends of a teleport, and the push
// of a player arriving through a teleport onto any cell that is not a wall. Found backwards from the
// goals; a box anywhere else can never be placed.
std::vector<bool> LiveCells(const TBoard& board) {
    const int w = board.width;
    std::vector<bool> live(board.cells.size(), false);
    std::vector<int> queue;
    for (int i = 0; i < static_cast<int>(board.cells.size()); ++i) {
        if (zarnet::TileType(board.cells[i]) == zarnet::TileGoal) {
            live[i] = true;
            queue.push_back(i);
        }
    }
    auto standable = [&](int x, int y) {
        return board.OnBoard(x, y) &&
               (zarnet::TileType(board(x, y)) != zarnet::TileWall || IsTeleportEnd(x, y));
    };
    auto mark = [&](int x, int y) {
        const int i = y * w + x;
        if (!live[i]) {
            live[i] = true;
            queue.push_back(i);
        }
    };
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int tx = queue[head] % w, ty = queue[head] / w;
        const int type = zarnet::TileType(board(tx, ty));
        for (const zarnet::TDirection& d : zarnet::Directions) {
            // The box came from c = t - d, the player stood at c - d.
            const int cx = tx - d.dx, cy = ty - d.dy;
            if (!board.OnBoard(cx, cy)) continue;
            const bool enterable = zarnet::TileType(board(cx, cy)) != zarnet::TileWall;
            if ((type == zarnet::TileFloor || type == zarnet::TileGoal) && enterable &&
                standable(cx - d.dx, cy - d.dy)) {
                mark(cx, cy);
            }
            // A player arriving through a teleport at c pushes its box on to t.
            if (type != zarnet::TileWall && IsTeleportEnd(cx, cy)) mark(cx, cy);
        }
        for (const zarnet::TTeleport& t : zarnet::Teleports) {
            if (t.src_x == tx && t.src_y == ty) mark(t.dst_x, t.dst_y);
            if (t.dst_x == tx && t.dst_y == ty) mark(t.src_x, t.src_y);
        }
    }
    return live;
}

// Positions are stored as rows of uint16: the player's cell index, then the box cell indices in order.
class PositionTable {
public:
    explicit PositionTable(std::size_t stride) : stride_(stride), slots_(1u << 16, kEmpty) {}

    std::size_t Size() const { return parent_.size(); }
    const std::uint16_t* Row(std::uint32_t id) const { return &rows_[id * stride_]; }
    std::uint32_t Parent(std::uint32_t id) const { return parent_[id]; }
    char Key(std::uint32_t id) const { return key_[id]; }

    // Adds the position unless it is known; returns whether it was new.
    bool Insert(const std::vector<std::uint16_t>& row, std::uint32_t parent, char key) {
        if ((parent_.size() + 1) * 2 > slots_.size()) Grow();
        std::size_t slot = Hash(row.data()) & (slots_.size() - 1);
        while (slots_[slot] != kEmpty) {
            if (std::equal(row.begin(), row.end(), Row(slots_[slot]))) return false;
            slot = (slot + 1) & (slots_.size() - 1);
        }
        slots_[slot] = static_cast<std::uint32_t>(parent_.size());
        rows_.insert(rows_.end(), row.begin(), row.end());
        parent_.push_back(parent);
        key_.push_back(key);
        return true;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xffffffffu;

    std::size_t Hash(const std::uint16_t* row) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::size_t i = 0; i < stride_; ++i) {
            h ^= row[i];
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 29;
        }
        return static_cast<std::size_t>(h);
    }

    void Grow() {
        std::vector<std::uint32_t> bigger(slots_.size() * 2, kEmpty);
        for (std::uint32_t id = 0; id < parent_.size(); ++id) {
            std::size_t slot = Hash(Row(id)) & (bigger.size() - 1);
            while (bigger[slot] != kEmpty) slot = (slot + 1) & (bigger.size() - 1);
            bigger[slot] = id;
        }
        slots_.swap(bigger);
    }

    std::size_t stride_;
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint16_t> rows_;
    std::vector<std::uint32_t> parent_;
    std::vector<char> key_;
};

}  // namespace

Solution Solve(const TBoard& board, int startX, int startY, std::size_t maxStates, bool prune) {
    Solution solution;
    const int w = board.width;
    TBoard empty = board;
    std::vector<std::uint16_t> row{static_cast<std::uint16_t>(startY * w + startX)};
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        if (zarnet::HasBox(board.cells[i])) row.push_back(static_cast<std::uint16_t>(i));
        empty.cells[i] &= ~zarnet::BoxFlag;
    }
    const std::size_t boxes = row.size() - 1;
    const std::vector<bool> live = LiveCells(board);

    PositionTable table(row.size());
    table.Insert(row, 0, 0);
    auto finish = [&](std::uint32_t id, Outcome outcome) {
        solution.outcome = outcome;
        solution.states = table.Size();
        if (outcome != Outcome::Solved) return solution;
        for (; id != 0; id = table.Parent(id)) solution.keys.push_back(table.Key(id));
        std::reverse(solution.keys.begin(), solution.keys.end());
        return solution;
    };
    if (zarnet::LevelSolved(board)) return finish(0, Outcome::Solved);

    TBoard work = empty;
    for (std::uint32_t head = 0; head < table.Size(); ++head) {
        if (table.Size() >= maxStates) return finish(0, Outcome::GaveUp);
        for (int d = 0; d < 4; ++d) {
            const std::uint16_t* from = table.Row(head);
            work.cells = empty.cells;
            for (std::size_t b = 1; b <= boxes; ++b) work.cells[from[b]] |= zarnet::BoxFlag;
            int px = from[0] % w, py = from[0] / w;
            zarnet::DirectionMove(work, px, py, zarnet::Directions[d].dx, zarnet::Directions[d].dy);

            row.assign(1, static_cast<std::uint16_t>(py * w + px));
            bool dead = false;
            for (std::size_t i = 0; i < work.cells.size(); ++i) {
                if (!zarnet::HasBox(work.cells[i])) continue;
                row.push_back(static_cast<std::uint16_t>(i));
                if (prune && !live[i]) dead = true;
            }
            // The rules never add or remove a box; a position that did would not be one of this level.
            if (dead || row.size() != boxes + 1) continue;
            if (!table.Insert(row, head, kKeyLetters[d])) continue;
            if (zarnet::LevelSolved(work))
                return finish(static_cast<std::uint32_t>(table.Size() - 1), Outcome::Solved);
        }
    }
    return finish(0, Outcome::Unsolvable);
}

}  // namespace zsolve
