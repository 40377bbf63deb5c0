// Wall map: the level file, its error cases, wall tests and the edge rules of wall hits.
#include <gtest/gtest.h>

#include <random>

#include "board_fixture.h"
#include "dataerror.h"
#include "geometry.h"
#include "wallmap.h"

using namespace quorvex;
using namespace quorvex::test;
using namespace platform;

namespace {

class WallMapTest : public BoardTest {
protected:
    TWallMap LoadRows(const std::vector<std::string>& rows) {
        WriteMap(3, rows);
        TWallMap map;
        map.Load(3);
        return map;
    }
};

TEST_F(WallMapTest, BytesBecomeCellValuesColumnByColumnAndChooseTheFrame) {
    // 2 columns x 3 rows; the byte of cell (x, y) lies at 8 + x * 3 + y.
    std::vector<unsigned char> bytes = {2, 0, 0, 0, 3, 0, 0, 0, 0, 1, 2, 3, 0, 200};
    WriteLevel(7, bytes);
    TWallMap map;
    map.Load(7);
    ASSERT_EQ(map.width, 2);
    ASSERT_EQ(map.height, 3);
    EXPECT_EQ(map.Cell(0, 0), 255);
    EXPECT_EQ(map.Cell(0, 1), 0);
    EXPECT_EQ(map.Cell(0, 2), 1);
    EXPECT_EQ(map.Cell(1, 0), 2);
    EXPECT_EQ(map.Cell(1, 1), 255);
    EXPECT_EQ(map.Cell(1, 2), 199);
    EXPECT_EQ(map.originX, 0);

    pt::ClearDrawLog();
    map.Draw();
    struct Drawn {
        float x, y;
        int frame;
    };
    const Drawn expected[] = {{0, 32, 2}, {0, 64, 1}, {32, 0, 2}, {32, 64, 2}};
    const auto& log = pt::DrawLog();
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].image, TilesetImage.get());
        EXPECT_EQ(log[i].args[0], expected[i].x);
        EXPECT_EQ(log[i].args[1], expected[i].y);
        EXPECT_EQ(log[i].frame, expected[i].frame);
    }
}

TEST_F(WallMapTest, TrailingBytesAreIgnoredAndEmptyGridsHaveNoWalls) {
    auto bytes = MapBytes({"#.", ".A"});
    auto longer = bytes;
    longer.insert(longer.end(), {9, 9, 9});
    WriteLevel(1, bytes);
    WriteLevel(2, longer);
    TWallMap a, b;
    a.Load(1);
    b.Load(2);
    EXPECT_EQ(a.cells, b.cells);

    WriteLevel(4, {0, 0, 0, 0, 5, 0, 0, 0});
    TWallMap empty;
    empty.Load(4);
    EXPECT_EQ(empty.width, 0);
    EXPECT_FALSE(empty.IsWall(0, 0));
    EXPECT_FALSE(empty.TraceSegment(-10, 5, 40, 5));

    // A huge width with no rows holds no cells: an empty board, not two billion empty columns.
    WriteLevel(6, {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0});
    TWallMap wide;
    wide.Load(6);
    EXPECT_EQ(wide.width, 0);
    EXPECT_EQ(wide.height, 0);
}

// A level file of w x h empty cells.
std::vector<unsigned char> Sized(int w, int h) {
    std::vector<unsigned char> bytes(8 + size_t(w) * size_t(h), 0);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(w >> (8 * i));
        bytes[4 + i] = static_cast<unsigned char>(h >> (8 * i));
    }
    return bytes;
}

TEST_F(WallMapTest, MapsUpToTheSizeBoundLoad) {
    for (const auto& [w, h] : {std::pair{TWallMap::MaxSide, 1}, std::pair{1, TWallMap::MaxSide}}) {
        WriteLevel(7, Sized(w, h));
        TWallMap map;
        map.Load(7);
        EXPECT_EQ(map.width, w);
        EXPECT_EQ(map.height, h);
    }
}

TEST_F(WallMapTest, BrokenLevelFilesRaiseAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"header cut short", {3, 0, 0}, "shorter"},
        {"fewer cells than announced", {2, 0, 0, 0, 2, 0, 0, 0, 1, 1, 1}, "shorter than its size fields"},
        {"negative width", {0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0}, "negative"},
        {"negative height", {1, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 0}, "negative"},
        {"size overflowing 32 bits", {0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f, 0}, "too large"},
        // One column more than the bound, the file holding every cell it announces.
        {"wider than the bound", Sized(TWallMap::MaxSide + 1, 1), "too large"},
        {"higher than the bound", Sized(1, TWallMap::MaxSide + 1), "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevel(5, c.bytes);
        TWallMap map;
        try {
            map.Load(5);
            ADD_FAILURE() << "no error";
        } catch (const TDataError& error) {
            EXPECT_NE(std::string(error.what()).find("level/map5"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
        EXPECT_EQ(map.width, 0);
    }
    TWallMap map;
    EXPECT_THROW(map.Load(12), TDataError);  // no such file
}

TEST_F(WallMapTest, IsWallFloorsToCellsAndHasNoWallsOutsideTheGrid) {
    TWallMap map = LoadRows({"#.", "##"});
    struct Case {
        float x, y;
        bool wall;
    };
    const Case cases[] = {{31.9f, 5, true},  {32, 5, false},    {-0.5f, 5, false},
                          {5, -0.5f, false}, {63.9f, 40, true}, {64, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(map.IsWall(c.x, c.y), c.wall);
    }
}

// A single reflecting cell at (2, 2) in an open 5x5 board: the four edge kinds.
TEST_F(WallMapTest, EachExposedEdgeGivesItsSurfaceAngle) {
    TWallMap map = LoadRows({".....", ".....", "..#..", ".....", "....."});
    struct Case {
        const char* edge;
        float x1, y1, x2, y2;
        float hx, hy, surface;
    };
    const Case cases[] = {
        {"top", 80, 60, 80, 76, 80, 64, 180},
        {"bottom", 80, 100, 80, 84, 80, 96, 0},
        {"left", 60, 80, 76, 80, 64, 80, 90},
        {"right", 100, 80, 84, 80, 96, 80, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        auto hit = map.TraceSegment(c.x1, c.y1, c.x2, c.y2);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->x, c.hx, 1e-4);
        EXPECT_NEAR(hit->y, c.hy, 1e-4);
        EXPECT_EQ(hit->surface, c.surface);
        EXPECT_EQ(hit->value, 2);
    }
}

TEST_F(WallMapTest, HitRules) {
    // Column 0 is wall along the grid's left border; (2, 2) and (3, 1) are walls; (3, 0) absorbs.
    TWallMap map = LoadRows({"#..A", "#..#", "#.#.", "#..."});
    // Top wins over left when a segment crosses both edges of one cell, though it crosses left first.
    auto both = map.HitCell(60, 90, 100, 60, 2, 2);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->surface, 180);
    // Exactly through the cell's corner: neither edge is hit (strict tests).
    EXPECT_FALSE(map.TraceSegment(56, 56, 72, 72));
    // Cutting across the corner with neither end in a wall: no hit.
    EXPECT_FALSE(map.TraceSegment(62, 70, 70, 62));
    // The outer side of a border wall is never hit, and outside the grid there are no walls.
    EXPECT_FALSE(map.TraceSegment(-10, 40, 6, 40));
    EXPECT_FALSE(map.TraceSegment(-30, 40, -14, 40));
    // Starting inside a wall and leaving into an empty neighbour: hit where it leaves.
    auto leaving = map.TraceSegment(24, 40, 40, 40);
    ASSERT_TRUE(leaving);
    EXPECT_EQ(leaving->surface, 270);
    EXPECT_NEAR(leaving->x, 32, 1e-4);
    // An edge between two walls is never hit: from (0,1) down into (0,2).
    EXPECT_FALSE(map.HitCell(16, 56, 16, 72, 0, 2));
    // The cell value travels with the hit.
    auto absorbed = map.TraceSegment(90, 16, 106, 16);
    ASSERT_TRUE(absorbed);
    EXPECT_EQ(absorbed->value, 1);
    EXPECT_EQ(absorbed->surface, 90);
}

TEST_F(WallMapTest, CellsAreAskedInSampleOrderFromTheStart) {
    // From inside wall (0, 0) through empty (1, 0) into wall (2, 0): the first cell decides.
    TWallMap map = LoadRows({"#.#", "..."});
    auto hit = map.TraceSegment(20, 10, 70, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->surface, 270);
    EXPECT_NEAR(hit->x, 32, 1e-4);
    // Reversed, the samples start in the other wall, whose left edge decides.
    auto back = map.TraceSegment(70, 10, 20, 10);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->surface, 90);
    EXPECT_NEAR(back->x, 64, 1e-4);
}

// Sampling exactly as the rule says, asking every sample's cell: TraceSegment skips cells it has just
// asked and segments with no wall cell near them, and must answer the same in every case.
std::optional<TWallHit> SampleEveryPixel(const TWallMap& map, float x1, float y1, float x2, float y2) {
    const float d = Distance(x1, y1, x2, y2);
    if (!(d > 0)) return std::nullopt;
    const float ux = (x2 - x1) / d;
    const float uy = (y2 - y1) / d;
    float px = x1;
    float py = y1;
    for (float t = 0; t < d; t += 0.75f) {
        if (auto hit = map.HitCell(x1, y1, x2, y2, CellIndex(px), CellIndex(py))) return hit;
        px += ux;
        py += uy;
    }
    return std::nullopt;
}

TEST(TraceSegment, AnswersAsSamplingEveryPixelDoes) {
    std::mt19937 rng(7);
    int hits = 0;
    for (int round = 0; round < 200; ++round) {
        TWallMap map;
        map.width = 6;
        map.height = 5;
        map.cells.assign(30, TWallMap::EmptyCell);
        for (auto& cell : map.cells) {
            if (rng() % 4 == 0) cell = rng() % 2 ? 1 : 2;
        }
        for (int i = 0; i < 200; ++i) {
            // Whole-pixel starts and axis or diagonal directions meet cell corners and edges exactly.
            const bool grid = rng() % 2;
            const float x1 = grid ? float(int(rng() % 260) - 30) : float(int(rng() % 26000) - 3000) / 100;
            const float y1 = grid ? float(int(rng() % 230) - 30) : float(int(rng() % 23000) - 3000) / 100;
            const float angle = grid ? float(rng() % 8) * 45 : float(rng() % 36000) / 100;
            // Beam segments are 16 px, or 8 where a black hole bends them; long ones cross the grid.
            const float length = rng() % 5 == 0 ? float(rng() % 400) : rng() % 3 ? 16.0f : 8.0f;
            const float x2 = float(x1 + length * Cos(angle));
            const float y2 = float(y1 + length * Sin(angle));
            SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " -> " << x2 << "," << y2);
            const auto expected = SampleEveryPixel(map, x1, y1, x2, y2);
            const auto actual = map.TraceSegment(x1, y1, x2, y2);
            ASSERT_EQ(bool(actual), bool(expected));
            if (expected) {
                ++hits;
                EXPECT_EQ(actual->x, expected->x);
                EXPECT_EQ(actual->y, expected->y);
                EXPECT_EQ(actual->surface, expected->surface);
                EXPECT_EQ(actual->value, expected->value);
            }
        }
    }
    EXPECT_GT(hits, 1000);
}

TEST(TraceSegment, SegmentsTooLongToSampleEndAndFindNothingOffTheirGrid) {
    TWallMap map;
    map.width = 3;
    map.height = 3;
    map.cells = {255, 255, 255, 255, 2, 255, 255, 255, 255};  // one reflecting cell in the middle
    // Starts so far out that a one-pixel step does not move them, lengths whose sample count no float
    // can reach, lengths beyond float range: each must come back, with nothing hit.
    EXPECT_FALSE(map.TraceSegment(-1e30f, 40, 1e30f, 40));
    EXPECT_FALSE(map.TraceSegment(40, -1e30f, 40, 1e30f));
    EXPECT_FALSE(map.TraceSegment(5, 5, 3e38f, 3e38f));
    EXPECT_FALSE(map.TraceSegment(-3e38f, -3e38f, 3e38f, 3e38f));
    // Far longer than the grid, coming from far away and ending in the wall: its top edge is found.
    const auto hit = map.TraceSegment(48, -1e5f, 48, 40);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->surface, 180);
    EXPECT_EQ(hit->y, 32);
}

}  // namespace
