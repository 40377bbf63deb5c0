// Level table and shipped levels: the rows as built, no level solved at the start, every level 0-14
// solved by its recorded solution played through the tool bar with mouse and wheel, level 15 unwinnable.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "board_fixture.h"
#include "gamemain.h"
#include "geometry.h"
#include "hud.h"
#include "leveltable.h"

using namespace platform;
namespace pt = platform::testing;

#ifndef QUORVEX_DATA_DIR
#define QUORVEX_DATA_DIR ""  // built without the game's data: the level tests skip
#endif

namespace quorvex::test {
namespace {

// A recorded solution, in the moves a player makes. Mirrors: the mouse presses at the anchor (board
// pixels) and is dragged by (dx, dy) window pixels before the release, which aims the mirror. Portal
// pairs: the first end's cell and facing, then the second's. Moves are made in this order: the disco
// ball stopped (when stopSpin >= 0, in the frame that brings its spin to that value), the wheel turned by
// `wheel` notches, the mirrors, the portal pairs.
struct TMirrorMove {
    int x, y, dx, dy;
};
struct TPortalMove {
    int firstX, firstY, firstFacing, secondX, secondY, secondFacing;
};
struct TSolution {
    int level;
    int wheel;
    float stopSpin;
    std::vector<TMirrorMove> mirrors;
    std::vector<TPortalMove> portals;
};

// Found by tools/levelsearch (greedy search with the game's beam engine over mirror anchors on the beams,
// 180 aim directions, portal faces and wheel settings) on the maps in content/quorvex/levels, unless the
// comment above a row says otherwise. The search applies the moves with the calls the tool bar makes;
// the test below makes them with mouse and wheel input. Rerun the search after changing a map, e.g.
//   levelsearch build/quorvex 4 --search --portals   or   levelsearch build/quorvex 0 --wheel-range -40:0:4
const TSolution Solutions[] = {
    {0, -12, -1, {{253, 488, 4, 120}}, {}},
    {1, 0, -1, {{293, 70, 119, 15}}, {}},
    {2, -90, -1, {}, {{15, 10, 270, 13, 7, 180}}},
    {3, 0, -1, {{591, 280, -96, 72}, {100, 124, -119, 15}}, {}},
    {4, 0, -1, {{336, 100, -45, 111}}, {}},
    {5, -45, -1, {}, {}},
    // Designed by hand along the map's intended route: six right-angle turns.
    {6,
     0,
     -1,
     {{80, 508, 85, -85},
      {301, 508, -85, -85},
      {301, 99, -85, -85},
      {491, 99, 85, -85},
      {491, 507, 85, -85},
      {730, 507, -85, -85}},
     {}},
    {7, 0, -1, {{644, 550, 112, 43}, {244, 550, -45, 111}}, {}},
    {8, 10, 105.75f, {{369, 312, -21, 118}, {356, 248, -8, 120}}, {}},
    {9,
     0,
     -1,
     {{120, 340, -74, 95}, {827, 452, -99, 67}, {96, 100, 88, 82}, {294, 82, 51, 109}},
     {{11, 1, 270, 14, 7, 90}}},
    // The map's own route (two mirrors a lane, angles from its comment), aimed 300 px out.
    {10,
     0,
     -1,
     {{250, 100, -90, 286},
      {464, 250, 32, -298},
      {300, 490, -63, 293},
      {592, 622, -3, -300},
      {250, 860, -93, -285},
      {400, 750, -51, -296}},
     {}},
    {11, 0, -1, {{546, 236, 77, 92}, {506, 237, 10, 120}}, {}},
    // The map's own route: a portal pair through the wall for each beam, mirrors at right angles.
    {12,
     0,
     -1,
     {{111, 550, 71, -71}, {593, 550, -71, -71}, {112, 81, 71, 70}, {592, 81, 71, -71}},
     {{3, 10, 270, 3, 8, 90}, {18, 10, 270, 18, 8, 90}}},
    {13, 0, -1, {{116, 248, 101, 65}, {90, 180, -110, 49}, {87, 166, -114, 37}, {80, 152, -118, 21}}, {}},
    {14,
     1,
     -1,
     {{197, 480, -83, 86},
      {1001, 128, 13, 119},
      {157, 600, -110, 47},
      {1196, 224, 21, 118},
      {364, 386, 120, 4},
      {1198, 248, -120, 8}},
     {{39, 16, 0, 37, 8, 90}}},
};

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(QUORVEX_DATA_DIR).empty()) GTEST_SKIP() << "the game's data is not built";
        pt::UseHeadless(true);
        pt::UseManualClock(true);
        pt::ResetInput();
        pt::OnFlip({});
        ResetRandForTesting();
        previousDir = std::filesystem::current_path();
        // The compiled maps and generated pictures beside the built program.
        std::filesystem::current_path(QUORVEX_DATA_DIR);
        Graphics(800, 600, 0, 60, 0);
        SetBlend(3);
        PrepareGame();
    }
    void TearDown() override {
        if (previousDir.empty()) return;
        PopulateLevel = nullptr;
        EndGraphics();
        std::filesystem::current_path(previousDir);
    }

    // A play screen showing `level`, built through the real BuildLevel.
    void Build(int level) {
        game = std::make_shared<TPlayScreen>();
        game->levelIndex = level;
        game->Enter();
        hud = game->hud;
        shown = level;
        won = false;
    }

    // One frame as the screen loop makes it; a change of level is the win sequence having run.
    void Frame() {
        if (won) return;
        game->Update();
        game->Draw();
        if (game->levelIndex != shown + 1) won = true;
    }

    template <class Kind>
    std::vector<std::shared_ptr<Kind>> All() {
        std::vector<std::shared_ptr<Kind>> found;
        for (const auto& e : game->elements) {
            if (auto k = std::dynamic_pointer_cast<Kind>(e)) found.push_back(k);
        }
        return found;
    }
    int LitTargets() {
        int lit = 0;
        for (const auto& t : All<TTarget>()) lit += t->lit;
        return lit;
    }

    int OriginRangeX() const { return std::min(0, GraphicsWidth() - 32 * game->board->width); }
    int OriginRangeY() const { return std::min(0, GraphicsHeight() - 32 * game->board->height); }

    // Whether a press at window point (x, y) would act on something other than the board: the tool
    // bar, the restart button, or (with no tool) a light, disco ball or placed piece near it.
    bool PressIsNeutral(int x, int y) {
        if (x < 60 || x > 700 || y < 60 || y > 580) return false;
        const float bx = float(x - game->board->originX);
        const float by = float(y - game->board->originY);
        for (const auto& e : game->elements) {
            float reach = 0;
            if (std::dynamic_pointer_cast<TLight>(e) || std::dynamic_pointer_cast<TDiscoBall>(e)) reach = 40;
            if (std::dynamic_pointer_cast<TMirror>(e)) reach = 24;
            if (auto p = std::dynamic_pointer_cast<TPortalPair>(e)) {
                if (Distance(bx, by, p->xB + 16, p->yB + 16) < 40) return false;
                reach = 40;
                if (Distance(bx, by, p->x + 16, p->y + 16) < reach) return false;
                continue;
            }
            if (reach > 0 && Distance(bx, by, e->x, e->y) < reach) return false;
        }
        return true;
    }

    // Pans the board by dragging it with the left button and no tool, until its origin is (ox, oy).
    void PanTo(int ox, int oy) {
        ASSERT_EQ(hud->tool, nullptr);
        for (int tries = 0; tries < 10 && !won; ++tries) {
            const int dx = std::clamp(ox - game->board->originX, -300, 300);
            const int dy = std::clamp(oy - game->board->originY, -250, 250);
            if (dx == 0 && dy == 0) return;
            bool found = false;
            int px = 0, py = 0;
            for (int j = 0; j < 9 && !found; ++j) {
                for (int i = 0; i < 9 && !found; ++i) {
                    px = 400 - dx / 2 + (i - 4) * 12;
                    py = 300 - dy / 2 + (j - 4) * 12;
                    found = PressIsNeutral(px, py) && px + dx >= 0 && px + dx < 800 && py + dy >= 0 &&
                            py + dy < 600;
                }
            }
            ASSERT_TRUE(found) << "no neutral spot to drag the board from";
            pt::MoveMouse(px, py);
            Frame();
            pt::PressMouse(kMouseLeft);
            Frame();
            pt::MoveMouse(px + dx, py + dy);
            Frame();
            pt::ReleaseMouse(kMouseLeft);
            Frame();
        }
        if (!won) {
            ASSERT_EQ(game->board->originX, ox);
            ASSERT_EQ(game->board->originY, oy);
        }
    }

    // Pans so that the board point (bx, by) shows near window point (wx, wy) and returns where it shows.
    std::pair<int, int> Show(float bx, float by, int wx, int wy) {
        const int ox = std::clamp(wx - int(bx), OriginRangeX(), 0);
        const int oy = std::clamp(wy - int(by), OriginRangeY(), 0);
        PanTo(ox, oy);
        return {int(bx) + game->board->originX, int(by) + game->board->originY};
    }

    void Click(int x, int y) {
        pt::MoveMouse(x, y);
        pt::PressMouse(kMouseLeft);
        pt::ReleaseMouse(kMouseLeft);
        Frame();
    }

    // Takes a tool from its slot, then waits with the mouse at (x, y) until the bar has slid back in,
    // since a click reaches the board only while the bar is retracted.
    void SelectTool(int slot, int x, int y) {
        Click(10, slot == 0 ? 60 : 130);
        ASSERT_EQ(hud->tool, slot == 0 ? PortalToolIcon : MirrorToolIcon) << "slot " << slot;
        pt::MoveMouse(x, y);
        for (int i = 0; i < 12 && hud->toolbarSlide > 0; ++i) Frame();
        ASSERT_EQ(hud->toolbarSlide, 0);
    }

    void StopBall(float spin) {
        auto balls = All<TDiscoBall>();
        ASSERT_FALSE(balls.empty());
        auto ball = balls[0];
        const auto [wx, wy] = Show(ball->x, ball->y, 400, 300);
        for (int i = 0; i < 2000 && ball->spin + 0.75f < spin - 0.001f && !won; ++i) Frame();
        ASSERT_NEAR(ball->spin + 0.75f, spin, 0.001f) << "the ball has turned past the spin to stop at";
        Click(wx, wy);
        if (won) return;
        ASSERT_EQ(ball->spinning, 0);
        ASSERT_NEAR(ball->spin, spin, 0.001f);
    }

    void TurnWheel(int notches) {
        pt::MoveMouse(400, 300);
        pt::TurnWheel(notches);
        Frame();
    }

    void PlaceMirror(const TMirrorMove& m) {
        // Anchor and aim point both in the window. Where the board cannot pan that far, the mouse is
        // dragged the opposite way: the mirror's line is the same, its angle 180 degrees apart.
        int dx = m.dx, dy = m.dy;
        auto [ax, ay] = Show(float(m.x), float(m.y), 400 - dx / 2, 300 - dy / 2);
        auto onWindow = [](int x, int y) { return x >= 0 && x < 800 && y >= 0 && y < 600; };
        if (!onWindow(ax + dx, ay + dy)) {
            dx = -dx;
            dy = -dy;
            std::tie(ax, ay) = Show(float(m.x), float(m.y), 400 - dx / 2, 300 - dy / 2);
        }
        if (won) return;
        ASSERT_TRUE(ax - game->board->originX == m.x && ay - game->board->originY == m.y);
        ASSERT_TRUE(onWindow(ax + dx, ay + dy)) << "aim point off the window";
        const int placed = int(All<TMirror>().size());
        SelectTool(1, ax, ay);
        if (won) return;
        pt::PressMouse(kMouseLeft);
        Frame();
        pt::MoveMouse(ax + dx, ay + dy);
        Frame();
        pt::ReleaseMouse(kMouseLeft);
        Frame();
        if (won) return;
        auto mirrors = All<TMirror>();
        ASSERT_EQ(int(mirrors.size()), placed + 1);
        EXPECT_EQ(mirrors.back()->x, m.x);
        EXPECT_EQ(mirrors.back()->y, m.y);
        EXPECT_FLOAT_EQ(mirrors.back()->surfaceAngle,
                        AngleFrom(float(m.x), float(m.y), float(m.x + dx), float(m.y + dy)) + 90);
    }

    // The board point a portal end is set from: inside its cell, 4 px from the wall side it faces.
    static std::pair<float, float> FacePoint(int cx, int cy, int facing) {
        return {float(cx * 32 + 16 + 12 * std::lround(Cos(facing))),
                float(cy * 32 + 16 + 12 * std::lround(Sin(facing)))};
    }

    void PlacePortal(const TPortalMove& p) {
        const auto [x1, y1] = FacePoint(p.firstX, p.firstY, p.firstFacing);
        const auto [x2, y2] = FacePoint(p.secondX, p.secondY, p.secondFacing);
        // Both ends within reach of each other, so both show when the middle is in the window's centre.
        Show((x1 + x2) / 2, (y1 + y2) / 2, 400, 300);
        const int ox = game->board->originX, oy = game->board->originY;
        const int placed = int(All<TPortalPair>().size());
        SelectTool(0, int(x1) + ox, int(y1) + oy);
        if (won) return;
        Frame();
        ASSERT_EQ(hud->toolState[2], float(p.firstFacing)) << "first end's facing";
        ASSERT_EQ(hud->toolState[3], 1) << "first end's spot not valid";
        Click(int(x1) + ox, int(y1) + oy);
        if (won) return;
        ASSERT_EQ(hud->toolState[4], float(p.firstX * 32));
        ASSERT_EQ(hud->toolState[5], float(p.firstY * 32));
        pt::MoveMouse(int(x2) + ox, int(y2) + oy);
        Frame();
        if (won) return;
        ASSERT_EQ(hud->toolState[2], float(p.secondFacing)) << "second end's facing";
        ASSERT_EQ(hud->toolState[3], 1) << "second end's spot not valid";
        Click(int(x2) + ox, int(y2) + oy);
        if (won) return;
        auto pairs = All<TPortalPair>();
        ASSERT_EQ(int(pairs.size()), placed + 1);
        EXPECT_EQ(pairs.back()->x, float(p.secondX * 32));
        EXPECT_EQ(pairs.back()->xB, float(p.firstX * 32));
    }

    std::shared_ptr<TPlayScreen> game;
    std::shared_ptr<THud> hud;
    int shown = 0;
    bool won = false;
    std::filesystem::path previousDir;
};

TEST_F(LevelTest, NoLevelIsSolvedBeforeThePlayerActs) {
    for (int level = 0; level < 16; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Build(level);
        // Spinning disco balls turn their fans by themselves; a few turns must light nothing together.
        for (int i = 0; i < 150 && !won; ++i) Frame();
        EXPECT_FALSE(won);
        EXPECT_LT(LitTargets(), int(All<TTarget>().size()));
    }
}

TEST_F(LevelTest, ElementsLieOnTheFloorOfTheirBoards) {
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Build(level);
        for (const auto& e : game->elements) {
            EXPECT_FALSE(game->board->IsWall(e->x, e->y)) << "element at (" << e->x << ", " << e->y << ")";
            EXPECT_LT(e->x, 32 * game->board->width);
            EXPECT_LT(e->y, 32 * game->board->height);
        }
    }
}

TEST_F(LevelTest, EveryLevelUpToFourteenIsSolvedThroughTheToolBar) {
    std::vector<bool> solved(15, false);
    for (const TSolution& s : Solutions) {
        SCOPED_TRACE("level " + std::to_string(s.level));
        Build(s.level);
        const auto& row = LevelTable()[size_t(s.level)];
        ASSERT_LE(int(s.mirrors.size()), row.mirrorStock);
        ASSERT_LE(int(s.portals.size()), row.portalStock);
        if (s.stopSpin >= 0) StopBall(s.stopSpin);
        if (s.wheel != 0) TurnWheel(s.wheel);
        for (const auto& m : s.mirrors) {
            if (!won) PlaceMirror(m);
        }
        for (const auto& p : s.portals) {
            if (!won) PlacePortal(p);
        }
        if (HasFatalFailure()) return;
        if (!won && All<TDiscoBall>().empty()) {
            EXPECT_EQ(LitTargets(), int(All<TTarget>().size())) << "not every target is lit";
        }
        // A spinning ball's fan lights every target only when it comes round.
        for (int i = 0; i < 600 && !won; ++i) Frame();
        EXPECT_TRUE(won) << "the win sequence did not start";
        EXPECT_EQ(game->levelIndex, s.level + 2);
        solved[size_t(s.level)] = won;
    }
    for (int level = 0; level < 15; ++level)
        EXPECT_TRUE(solved[size_t(level)]) << "no solution for level " << level;
}

TEST_F(LevelTest, LastLevelCannotBeWonAndRestartKeepsTheGameOnIt) {
    Build(15);
    ASSERT_EQ(All<TTarget>().size(), 1u);
    EXPECT_TRUE(All<TLight>().empty());
    EXPECT_EQ(hud->mirrorStock, 0);
    EXPECT_EQ(hud->portalStock, 0);
    Click(790, 25);  // restart
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_FALSE(won);
    EXPECT_EQ(game->levelIndex, 16);
}

// Level 0 as a new player may play it: the beam turned up past the light, a mirror beside it and both
// ends of a pair in the corner cell above. Moving the ghost onto the second end's spot previews a
// portal loop; with the pair placed, every retrace meets it again. Both end where the nesting reaches
// its bound.
TEST_F(LevelTest, PortalLoopInLevelZerosCornerIsCutInThePreviewAndOnceThePairIsPlaced) {
    Build(0);
    TurnWheel(84);
    auto light = All<TLight>()[0];
    ASSERT_FLOAT_EQ(light->GetAngle(), 258);

    SelectTool(1, 41, 53);
    TurnWheel(3);
    Click(41, 53);
    auto mirrors = All<TMirror>();
    ASSERT_EQ(mirrors.size(), 1u);
    EXPECT_FLOAT_EQ(mirrors[0]->surfaceAngle, 45 + 90);

    SelectTool(0, 37, 48);
    Click(37, 48);  // the first end: cell (32, 32), facing its left wall
    ASSERT_EQ(hud->toolState[6], 180);
    pt::MoveMouse(48, 35);  // the second end's spot in the same cell, facing the wall above
    Frame();
    ASSERT_EQ(hud->toolState[7], 1) << "no preview";
    ExpectLoopCutAtTheDepthBound(light->beam, light->beamLength);

    Click(48, 35);
    auto pairs = All<TPortalPair>();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0]->angleA, 270);
    EXPECT_EQ(pairs[0]->angleB, 180);
    ExpectLoopCutAtTheDepthBound(light->beam, light->beamLength);
    EXPECT_FALSE(won);
}

class LevelTableTest : public LevelTest {};

TEST_F(LevelTableTest, RowsCreateTheirElementsInOrderWithTheirBeamLengths) {
    Build(9);
    std::vector<std::string> kinds;
    std::vector<int> lengths;
    for (const auto& e : game->elements) {
        if (std::dynamic_pointer_cast<TTarget>(e)) kinds.push_back("target");
        if (std::dynamic_pointer_cast<TBlackHole>(e)) kinds.push_back("hole");
        if (auto l = std::dynamic_pointer_cast<TLight>(e)) {
            kinds.push_back("light");
            lengths.push_back(l->beamLength);
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"target", "target", "light", "light", "light", "hole", "hole",
                                               "target"}));
    EXPECT_EQ(lengths, (std::vector<int>{256, 256, 128}));

    Build(11);
    auto holes = All<TBlackHole>();
    ASSERT_EQ(game->elements.Count(), 14);
    ASSERT_EQ(holes.size(), 12u);
    EXPECT_EQ(holes[1]->x, 200);
    EXPECT_EQ(holes[1]->y, 350);
    EXPECT_EQ(holes[2]->x, 400);
    EXPECT_EQ(holes[2]->y, 90);
    EXPECT_EQ(holes[11]->x, 1200);
    EXPECT_EQ(All<TLight>()[0]->beamLength, 200);
    EXPECT_TRUE(std::dynamic_pointer_cast<TTarget>(game->elements.FirstLink()->Value()) != nullptr);

    // Every build sets the defaults again: after level 11's 200, level 12's lights get 128.
    Build(12);
    for (const auto& l : All<TLight>()) EXPECT_EQ(l->beamLength, 128);
    Build(13);
    EXPECT_EQ(All<TLight>()[0]->beamLength, 512);
}

TEST_F(LevelTableTest, StocksAndReachPerLevel) {
    const int mirrors[16] = {1, 2, 0, 3, 2, 0, 7, 6, 5, 10, 6, 6, 10, 10, 9, 0};
    const int portals[16] = {1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 2, 0, 1, 0};
    for (int level = 0; level < 16; ++level) {
        Build(level);
        EXPECT_EQ(hud->mirrorStock, mirrors[level]) << "level " << level;
        EXPECT_EQ(hud->portalStock, portals[level]) << "level " << level;
        EXPECT_EQ(portalMaxDistance, level == 7 ? 128 : level == 14 ? 300 : 256) << "level " << level;
    }
}

}  // namespace
}  // namespace quorvex::test
