// Teleport pairs: creation, the box rule, the player rule (trade of places, push on) and their drawing.
#include "fixture.h"
#include "platform/graphics.h"
#include "teleport.h"

namespace zarnet::test {

using Teleport = ZarnetTest;

// Create keeps only the low eight bits of each coordinate: 256 + 5 becomes 5, -1 becomes 255, 511
// becomes 255 and 1024 becomes 0. Each call appends, so the vector keeps the call order.
TEST_F(Teleport, CreateKeepsTheLowEightBitsAndAppendsInOrder) {
    TTeleport::Create(1, 2, 3, 4);
    TTeleport::Create(256 + 5, -1, 511, 1024);
    ASSERT_EQ(Teleports.size(), 2u);
    EXPECT_EQ(Teleports[0].src_x, 1);
    EXPECT_EQ(Teleports[0].dst_y, 4);
    EXPECT_EQ(Teleports[1].src_x, 5);
    EXPECT_EQ(Teleports[1].src_y, 255);
    EXPECT_EQ(Teleports[1].dst_x, 255);
    EXPECT_EQ(Teleports[1].dst_y, 0);
}

// A table row for boxteleport. Each string in rows is one board row. Each teleport record reads as
// source x, source y, destination x, destination y, the same order Create takes.
struct BoxCase {
    const char* what;
    std::vector<std::string> rows;
    std::vector<TTeleportRecord> teleports;
    int x, y;  // where the box has just been pushed
    std::vector<std::string> expected;
};

// The teleports are scanned in order. The first one with an end on the box's cell moves the box,
// and only if the other end holds no box. When the partner holds a box, or both ends sit on this
// cell, the scan goes on to the next teleport. A wall or walkway is no obstacle and shows as B or
// W. The box is not sent on from where it lands.
TEST_F(Teleport, ABoxJumpsToTheFreePartnerOfTheFirstTeleportThatTakesIt) {
    const BoxCase cases[] = {
        {"first end to second", {"$..."}, {{0, 0, 3, 0}}, 0, 0, {"...$"}},
        {"second end to first", {"$..."}, {{3, 0, 0, 0}}, 0, 0, {"...$"}},
        {"first teleport in file order", {"$..."}, {{0, 0, 1, 0}, {0, 0, 3, 0}}, 0, 0, {".$.."}},
        {"partner taken: a later teleport takes it", {"$.$."}, {{0, 0, 2, 0}, {3, 0, 0, 0}}, 0, 0, {"..$$"}},
        {"partner taken, no other teleport", {"$.$."}, {{0, 0, 2, 0}}, 0, 0, {"$.$."}},
        {"no teleport at the cell", {"$..."}, {{1, 0, 3, 0}}, 0, 0, {"$..."}},
        {"both ends on the cell", {"$..."}, {{0, 0, 0, 0}}, 0, 0, {"$..."}},
        {"both ends on the cell, a later one takes it",
         {"$..."},
         {{0, 0, 0, 0}, {0, 0, 3, 0}},
         0,
         0,
         {"...$"}},
        {"lands on a wall", {"$#"}, {{0, 0, 1, 0}}, 0, 0, {".B"}},
        {"lands on a walkway", {"$_"}, {{0, 0, 1, 0}}, 0, 0, {".W"}},
        {"jumps once only", {"$..."}, {{0, 0, 1, 0}, {1, 0, 3, 0}}, 0, 0, {".$.."}},
        {"off the first row", {"..", "$."}, {{1, 0, 0, 1}}, 0, 1, {".$", ".."}},
    };
    // Each case builds a fresh board and replaces the whole teleport list, so no case leaks into
    // the next.
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBoard board = BoardFrom(c.rows);
        SetTeleports(c.teleports);
        // boxteleport gets only the landing cell and no direction, so where the box lands depends
        // on the teleport list alone.
        TTeleport::boxteleport(board, c.x, c.y);
        EXPECT_EQ(RowsOf(board), c.expected);
    }
}

// A cell with bit value 8 set on both ends shows that the jump clears and sets only BoxFlag. The
// source keeps 8 and its goal tile, and the destination keeps 8 and its floor tile.
TEST_F(Teleport, OnlyTheBoxBitMovesWithABox) {
    TBoard board(2, 2);
    board(0, 0) = 8 | BoxFlag | TileGoal;  // box on a goal with bit 3
    board(1, 1) = 8 | TileFloor;
    SetTeleports({{1, 1, 0, 0}});
    TTeleport::boxteleport(board, 0, 0);
    EXPECT_EQ(board(0, 0), 8 | TileGoal);
    EXPECT_EQ(board(1, 1), 8 | BoxFlag | TileFloor);
}

// A table row for playerteleport: the same board and teleport layout as BoxCase, plus the key
// direction and where the player should end.
struct PlayerCase {
    const char* what;
    std::vector<std::string> rows;
    std::vector<TTeleportRecord> teleports;
    int x, y, dx, dy;  // the player's cell and the key's direction
    std::vector<std::string> expected;
    int ex, ey;  // where the player ends
};

// A player on a teleport end is moved to the other end of the first matching teleport. If that end
// holds a box, the box is pushed one cell further in the key's direction when that cell is floor,
// goal or walkway. Otherwise the box trades places with the player onto the player's old cell. A
// box pushed on does not jump again.
TEST_F(Teleport, APlayerOnAnEndGoesToTheOtherEndTradingOrPushingABoxThere) {
    const PlayerCase cases[] = {
        {"not on an end", {"...."}, {{1, 0, 3, 0}}, 0, 0, 1, 0, {"...."}, 0, 0},
        {"first end to second", {"...."}, {{1, 0, 3, 0}}, 1, 0, 1, 0, {"...."}, 3, 0},
        {"second end to first", {"...."}, {{1, 0, 3, 0}}, 3, 0, 1, 0, {"...."}, 1, 0},
        {"first of two teleports in file order",
         {"...."},
         {{1, 0, 3, 0}, {0, 0, 1, 0}},
         1,
         0,
         1,
         0,
         {"...."},
         3,
         0},
        {"first of two, the other order", {"...."}, {{0, 0, 1, 0}, {1, 0, 3, 0}}, 1, 0, 1, 0, {"...."}, 0, 0},
        {"sent onto a wall", {".#.."}, {{0, 0, 1, 0}}, 0, 0, 1, 0, {".#.."}, 1, 0},
        {"not sent on from the other end",
         {"....."},
         {{0, 0, 2, 0}, {2, 0, 4, 0}},
         0,
         0,
         1,
         0,
         {"....."},
         2,
         0},
        {"box there, beyond off the board: trade", {"..$"}, {{0, 0, 2, 0}}, 0, 0, 1, 0, {"$.."}, 2, 0},
        {"box there, beyond off the top: trade",
         {"$.", ".."},
         {{1, 1, 0, 0}},
         1,
         1,
         0,
         -1,
         {"..", ".$"},
         0,
         0},
        {"box there, beyond a wall: trade", {"..$#"}, {{0, 0, 2, 0}}, 0, 0, 1, 0, {"$..#"}, 2, 0},
        {"box there, beyond a box: trade", {"..$$"}, {{0, 0, 2, 0}}, 0, 0, 1, 0, {"$..$"}, 2, 0},
        {"trade puts the box on a walkway", {"_.$#"}, {{0, 0, 2, 0}}, 0, 0, 1, 0, {"W..#"}, 2, 0},
        {"box there, beyond a walkway: pushed on", {"..$_"}, {{0, 0, 2, 0}}, 0, 0, 1, 0, {"...W"}, 2, 0},
        {"box there, beyond floor: pushed on", {"..$."}, {{0, 0, 2, 0}}, 0, 0, 1, 0, {"...$"}, 2, 0},
        {"box there, beyond a goal: pushed on", {"..$o"}, {{0, 0, 2, 0}}, 0, 0, 1, 0, {"...*"}, 2, 0},
        {"box pushed on does not jump", {"..$.."}, {{0, 0, 2, 0}, {3, 0, 4, 0}}, 0, 0, 1, 0, {"...$."}, 2, 0},
        {"neighbouring ends, key back", {".$.."}, {{0, 0, 1, 0}}, 0, 0, -1, 0, {"$..."}, 1, 0},
        {"both ends on one cell", {"...."}, {{1, 0, 1, 0}, {1, 0, 3, 0}}, 1, 0, 1, 0, {"...."}, 1, 0},
        // The player shares a cell with a box (one that jumped back onto it): a trade would put a second box
        // where one stands, so the player stays; a push on loses nothing and goes ahead.
        {"shared cell: trade refused", {".$$#"}, {{1, 0, 2, 0}}, 1, 0, 1, 0, {".$$#"}, 1, 0},
        {"shared cell: push on", {".$$."}, {{1, 0, 2, 0}}, 1, 0, 1, 0, {".$.$"}, 2, 0},
        {"shared cell, both ends on it: no push", {".$.."}, {{1, 0, 1, 0}}, 1, 0, 1, 0, {".$.."}, 1, 0},
    };
    // The coordinates are copied because playerteleport writes the player's new cell back through
    // x and y.
    for (const PlayerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBoard board = BoardFrom(c.rows);
        SetTeleports(c.teleports);
        int x = c.x, y = c.y;
        // The direction matters only for a box on the far end: it picks the cell the box is pushed
        // on to.
        TTeleport::playerteleport(board, x, y, c.dx, c.dy);
        EXPECT_EQ(RowsOf(board), c.expected);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
}

// Each end is drawn as a 6-pixel yellow bar, inset TileSize / 2 - 3 = 9 pixels from the cell's
// edge. The first end gets a vertical bar and the second a horizontal one. Cell (1, 2) at origin
// (100, 50) starts at (124, 98), so its bar sits at x = 133.
TEST_F(Teleport, WithoutAStripTheEndsAreYellowBarsInTheMiddleOfTheirCells) {
    SetTeleports({{1, 2, 3, 0}, {0, 0, 0, 1}});
    pt::ClearDrawLog();
    TTeleport::drawall(100, 50);
    const auto& log = pt::DrawLog();
    // Two teleports with two ends each give four calls, in list order and first end before second.
    ASSERT_EQ(log.size(), 4u);
    const std::vector<std::vector<float>> rects = {
        {100 + 24 + 9, 50 + 48, 6, 24},  // first end: vertical bar 9 pixels in
        {100 + 72, 50 + 9, 24, 6},       // second end: horizontal bar 9 pixels down
        {100 + 9, 50, 6, 24},
        {100, 50 + 24 + 9, 24, 6},
    };
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, pt::CallKind::Rect);
        EXPECT_EQ(log[i].args, rects[i]) << "call " << i;
        EXPECT_EQ(log[i].state.red, 255);
        EXPECT_EQ(log[i].state.green, 255);
        EXPECT_EQ(log[i].state.blue, 0);
    }
    // An odd cell size halves toward zero: 7 / 2 - 3 = 0.
    TileSize = 7;
    // With a cell size of 7, end (1, 2) starts at (7, 14) and its bar sits at 7 + 3 - 3 = 7. End
    // (3, 0) starts at (21, 0).
    pt::ClearDrawLog();
    // draw on one record paints only that pair's two ends, with no list scan.
    Teleports[0].draw(0, 0);
    ASSERT_EQ(pt::DrawLog().size(), 2u);
    EXPECT_EQ(pt::DrawLog()[0].args, (std::vector<float>{7, 14, 6, 7}));
    EXPECT_EQ(pt::DrawLog()[1].args, (std::vector<float>{21, 0, 7, 6}));
}

TEST_F(Teleport, WithAStripBothEndsShowFrameNineInWhite) {
    // Setting a tileset image makes drawall take the image path instead of drawing bars.
    TilesetImage = platform::CreateImage(24, 24, 10);
    ASSERT_TRUE(TilesetImage);
    SetTeleports({{1, 2, 3, 0}});
    // Yellow is set beforehand, so the blue of 255 in the log proves that drawall sets its own
    // colour.
    platform::SetColor(255, 255, 0);
    pt::ClearDrawLog();
    TTeleport::drawall(10, 20);
    const auto& log = pt::DrawLog();
    ASSERT_EQ(log.size(), 2u);
    const std::vector<std::vector<float>> at = {{10 + 24, 20 + 48}, {10 + 72, 20}};
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, pt::CallKind::Image);
        EXPECT_EQ(log[i].image, TilesetImage.get());
        EXPECT_EQ(log[i].frame, 9);
        // Only the first two arguments are compared: the top-left corner of each end's cell.
        EXPECT_EQ(std::vector<float>(log[i].args.begin(), log[i].args.begin() + 2), at[i]);
        EXPECT_EQ(log[i].state.blue, 255);
    }
}

}  // namespace zarnet::test
