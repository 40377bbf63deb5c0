// One direction key's rule: walk, push, bump, and the teleports that follow a push and every key.
#include "fixture.h"
#include "moves.h"
#include "teleport.h"

namespace zarnet::test {

using Moves = ZarnetTest;

struct MoveCase {
    const char* what;
    std::vector<std::string> rows;
    std::vector<TTeleportRecord> teleports;
    int x, y, dx, dy;  // the player's cell and the key's direction
    std::vector<std::string> expected;
    int ex, ey;  // where the player ends
    bool bump;
};

void RunMoveCases(const std::vector<MoveCase>& cases) {
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBoard board = BoardFrom(c.rows);
        SetTeleports(c.teleports);
        const int boxes = CountBoxes(board);
        int x = c.x, y = c.y;
        EXPECT_EQ(DirectionMove(board, x, y, c.dx, c.dy), c.bump);
        EXPECT_EQ(RowsOf(board), c.expected);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
        EXPECT_EQ(CountBoxes(board), boxes);
    }
}

TEST_F(Moves, WalkOntoAnyTileButAWallOrOffTheBoard) {
    RunMoveCases({
        {"floor", {".."}, {}, 0, 0, 1, 0, {".."}, 1, 0, false},
        {"goal", {".o"}, {}, 0, 0, 1, 0, {".o"}, 1, 0, false},
        {"walkway", {"._"}, {}, 0, 0, 1, 0, {"._"}, 1, 0, false},
        {"left", {"_."}, {}, 1, 0, -1, 0, {"_."}, 0, 0, false},
        {"down", {".", "."}, {}, 0, 0, 0, 1, {".", "."}, 0, 1, false},
        {"wall", {".#"}, {}, 0, 0, 1, 0, {".#"}, 0, 0, true},
        {"off the right edge", {".."}, {}, 1, 0, 1, 0, {".."}, 1, 0, true},
        {"off the top edge", {".."}, {}, 0, 0, 0, -1, {".."}, 0, 0, true},
        {"off the left edge", {".."}, {}, 0, 0, -1, 0, {".."}, 0, 0, true},
        {"from a wall cell the player was sent to", {"#."}, {}, 0, 0, 1, 0, {"#."}, 1, 0, false},
    });
}

TEST_F(Moves, ABoxIsPushedOntoFloorOrGoalOnly) {
    RunMoveCases({
        {"onto floor", {".$."}, {}, 0, 0, 1, 0, {"..$"}, 1, 0, false},
        {"onto a goal", {".$o"}, {}, 0, 0, 1, 0, {"..*"}, 1, 0, false},
        {"off a goal", {".*."}, {}, 0, 0, 1, 0, {".o$"}, 1, 0, false},
        {"off a walkway", {".W."}, {}, 0, 0, 1, 0, {"._$"}, 1, 0, false},
        {"up", {".", "$", "."}, {}, 0, 2, 0, -1, {"$", ".", "."}, 0, 1, false},
        {"not onto a walkway", {".$_"}, {}, 0, 0, 1, 0, {".$_"}, 0, 0, true},
        {"not onto a wall", {".$#"}, {}, 0, 0, 1, 0, {".$#"}, 0, 0, true},
        {"not onto a box", {".$$."}, {}, 0, 0, 1, 0, {".$$."}, 0, 0, true},
        {"not off the board", {".$"}, {}, 0, 0, 1, 0, {".$"}, 0, 0, true},
        {"not off the board, left", {"$."}, {}, 1, 0, -1, 0, {"$."}, 1, 0, true},
        {"a box on a wall cannot be pushed", {".B."}, {}, 0, 0, 1, 0, {".B."}, 0, 0, true},
    });
}

TEST_F(Moves, APushMovesOnlyTheBoxBit) {
    TBoard board(4, 2);
    board(1, 0) = 8 | BoxFlag | TileFloor;
    board(2, 0) = 8 | TileGoal;
    int x = 0, y = 0;
    EXPECT_FALSE(DirectionMove(board, x, y, 1, 0));
    EXPECT_EQ(board(1, 0), 8 | TileFloor);
    EXPECT_EQ(board(2, 0), 8 | BoxFlag | TileGoal);
}

TEST_F(Moves, TeleportsFollowEveryKeyAndEveryPush) {
    RunMoveCases({
        {"stepping onto an end sends the player on",
         {"...."},
         {{1, 0, 3, 0}},
         0,
         0,
         1,
         0,
         {"...."},
         3,
         0,
         false},
        {"a blocked key on an end sends all the same",
         {"...."},
         {{0, 0, 3, 0}},
         0,
         0,
         -1,
         0,
         {"...."},
         3,
         0,
         true},
        {"against a wall on an end", {".#.."}, {{0, 0, 3, 0}}, 0, 0, 1, 0, {".#.."}, 3, 0, true},
        {"an unpushable box on an end", {".$_."}, {{0, 0, 3, 0}}, 0, 0, 1, 0, {".$_."}, 3, 0, true},
        {"moving off an end sends nowhere", {"...."}, {{1, 0, 3, 0}}, 1, 0, -1, 0, {"...."}, 0, 0, false},
        {"a pushed box jumps", {".$..."}, {{2, 0, 4, 0}}, 0, 0, 1, 0, {"....$"}, 1, 0, false},
        {"a pushed box stays when the partner holds one",
         {".$.$"},
         {{2, 0, 3, 0}},
         0,
         0,
         1,
         0,
         {"..$$"},
         1,
         0,
         false},
        {"the first free partner takes the box",
         {".$..$."},
         {{2, 0, 4, 0}, {5, 0, 2, 0}},
         0,
         0,
         1,
         0,
         {"....$$"},
         1,
         0,
         false},
        {"a walkway is no obstacle to a teleported box",
         {".$._"},
         {{2, 0, 3, 0}},
         0,
         0,
         1,
         0,
         {"...W"},
         1,
         0,
         false},
        // The box jumps back onto the cell the player just entered; that cell is an end, so the player is
        // sent on to where the box was pushed.
        {"jump back", {".$.."}, {{2, 0, 1, 0}}, 0, 0, 1, 0, {".$.."}, 2, 0, false},
        // As above, but an earlier teleport at the shared cell leads to a box that cannot move on: trading
        // places would put a second box on the shared cell, so the player stays and no box is lost.
        {"jump back, then no trade",
         {".$.$"},
         {{1, 0, 3, 0}, {2, 0, 1, 0}},
         0,
         0,
         1,
         0,
         {".$.$"},
         1,
         0,
         false},
        {"jump back, then a push on",
         {".$.$."},
         {{1, 0, 3, 0}, {2, 0, 1, 0}},
         0,
         0,
         1,
         0,
         {".$..$"},
         3,
         0,
         false},
        // An earlier teleport with both ends on the shared cell does nothing, also to the box there.
        {"jump back, then both ends on one cell",
         {".$.."},
         {{1, 0, 1, 0}, {2, 0, 1, 0}},
         0,
         0,
         1,
         0,
         {".$.."},
         1,
         0,
         false},
    });
}

}  // namespace zarnet::test
