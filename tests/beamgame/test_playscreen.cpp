// Play screen: panning clamps, the first frame's pan, the win check and the two unpaced fades.
#include <gtest/gtest.h>

#include "board_fixture.h"

using namespace quorvex;
using namespace quorvex::test;
using namespace platform;

namespace {

class PlayScreenTest : public BoardTest {};

TEST_F(PlayScreenTest, PanningIsClampedToTheBoard) {
    struct Case {
        const char* name;
        int width, height;  // cells
        int dx, dy;         // one drag
        int originX, originY;
    };
    const Case cases[] = {
        {"narrow and low boards never scroll", 25, 18, -100, -100, 0, 0},
        {"one cell too wide and high", 26, 19, -100, -100, -32, -8},
        {"wide board within its range", 40, 19, -300, -4, -300, -4},
        {"wide board past its right end", 40, 19, -600, -50, -480, -8},
        {"towards the top-left corner", 40, 30, 120, 200, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pt::ResetInput();
        // A target no beam reaches keeps the level from being won.
        auto game = Play(OpenRows(c.width, c.height), [](TPlayScreen& g, int) { AddTarget(g, -100, -100); });
        pt::MoveMouse(400, 300);
        pt::PressMouse(1);
        game->Update();  // the first frame measures from (0, 0) and is clamped back
        EXPECT_EQ(game->board->originX, 0);
        pt::MoveMouse(400 + c.dx, 300 + c.dy);
        game->Update();
        EXPECT_EQ(game->board->originX, c.originX);
        EXPECT_EQ(game->board->originY, c.originY);
        EXPECT_EQ(game->savedOriginX, 0);
        pt::ReleaseMouse(1);
    }
}

TEST_F(PlayScreenTest, FirstFrameMeasuresFromTheWindowCorner) {
    auto game = Play(OpenRows(40, 30), [](TPlayScreen& g, int) { AddTarget(g, -100, -100); });
    pt::MoveMouse(50, 60);
    game->Update();
    EXPECT_EQ(game->mouseDX, 50);
    EXPECT_EQ(game->mouseDY, 60);
    EXPECT_EQ(game->lastMouseX, 50);
    // Without the button nothing pans; the movement is still measured every frame.
    pt::MoveMouse(30, 45);
    game->Update();
    EXPECT_EQ(game->mouseDX, -20);
    EXPECT_EQ(game->board->originX, 0);
}

TEST_F(PlayScreenTest, BoardStaysWhileAToolIsHeld) {
    auto game = Play(OpenRows(40, 30), [](TPlayScreen& g, int) { AddTarget(g, -100, -100); });
    pt::MoveMouse(400, 300);
    pt::PressMouse(1);
    game->Update();
    pt::MoveMouse(300, 200);
    game->hud->tool = MirrorToolIcon;
    game->Update();
    EXPECT_EQ(game->board->originX, 0);
    EXPECT_EQ(game->board->originY, 0);
}

class WinTest : public PlayScreenTest {
protected:
    // Level 0: a light facing down and a target to its right that only a mirror brings the beam to.
    // Level 1: a target no beam reaches.
    std::shared_ptr<TPlayScreen> Start() {
        WriteMap(1, OpenRows(25, 19));
        return Play(OpenRows(25, 19), [this](TPlayScreen& g, int level) {
            ++builds;
            builtAtFlip = pt::FlipCount();
            if (level == 0) {
                AddLight(g, 100, 100, 90);
                target = AddTarget(g, 196, 200);
            } else {
                AddTarget(g, -100, -100);
            }
        });
    }
    std::shared_ptr<TTarget> target;
    int builds = 0;
    int builtAtFlip = -1;
};

TEST_F(WinTest, WinCheckCountsTargetsLitByTheMostRecentRetrace) {
    auto game = Start();
    game->Update();
    EXPECT_EQ(game->levelIndex, 1);
    EXPECT_EQ(pt::FlipCount(), 0);

    // A preview: the piece is added, everything retraced, the piece taken out again. The lit flag
    // stays as that retrace left it, and the next frame counts it.
    auto mirror = AddMirror(*game, 100, 200, -45);
    game->RetraceBeams();
    game->elements.Remove(mirror);
    ASSERT_EQ(target->lit, 1);
    game->Update();
    EXPECT_EQ(game->levelIndex, 2);
    EXPECT_EQ(builds, 2);
}

TEST_F(WinTest, FadesHave201UnpacedFramesEachAroundTheNextBuild) {
    auto game = Start();
    AddMirror(*game, 100, 200, -45);
    game->RetraceBeams();
    std::vector<int> flips;
    pt::OnFlip([&](int count) { flips.push_back(count); });
    pt::ClearDrawLog();
    const auto clockBefore = pt::ClockNow();

    game->Update();

    EXPECT_EQ(flips.size(), 402u);
    EXPECT_EQ(builtAtFlip, 201);
    EXPECT_EQ(pt::ClockNow(), clockBefore);  // no timer wait in the fades
    std::vector<float> alphas;
    for (const auto& call : pt::DrawLog()) {
        if (call.kind == pt::CallKind::Rect && call.state.red == 0 && call.state.green == 0 &&
            call.state.blue == 0) {
            EXPECT_EQ(call.args, (std::vector<float>{0, 0, 800, 600}));
            alphas.push_back(call.state.alpha);
        }
    }
    ASSERT_EQ(alphas.size(), 402u);
    EXPECT_EQ(alphas[0], 0);
    EXPECT_GT(alphas[200], 0.99f);
    EXPECT_LT(alphas[200], 1);
    EXPECT_EQ(alphas[201], 1);
    EXPECT_GT(alphas[401], 0);
    EXPECT_LT(alphas[401], 0.01f);
    // Every fade frame draws the whole screen, presents and clears.
    int tiles = 0, clears = 0;
    for (const auto& call : pt::DrawLog()) {
        tiles += call.kind == pt::CallKind::Tile;
        clears += call.kind == pt::CallKind::Cls;
    }
    EXPECT_EQ(tiles, 402);
    EXPECT_EQ(clears, 402);
    EXPECT_EQ(GetAlpha(), 1);
}

TEST_F(PlayScreenTest, WinCheckCountsEachTargetAsTheElementsBeforeItLeftIt) {
    // In list order: a target no beam reaches, a spinning disco ball that has split a beam (so its
    // update retraces every beam), a light, and a target that light reaches.
    WriteMap(1, OpenRows(25, 19));
    std::shared_ptr<TTarget> unreached, reached;
    std::shared_ptr<TDiscoBall> ball;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int level) {
        if (level == 1) {
            AddTarget(g, -100, -100);
            return;
        }
        unreached = AddTarget(g, 600, 500);
        ball = AddDiscoBall(g, 600, 100);
        auto light = AddLight(g, 100, 300, 0);
        reached = AddTarget(g, 300, 300);
        ball->incoming = light->beam;
    });
    // Flags as no retrace leaves them: the first target counts before the ball's retrace clears it,
    // the second after the retrace has lit it. So both count as lit, and the level is won; counted
    // before or after all the updates, one of them would count as unlit.
    unreached->lit = 1;
    reached->lit = 0;
    game->Update();
    EXPECT_EQ(reached->lit, 1);
    EXPECT_EQ(game->levelIndex, 2) << "not won";
}

TEST_F(PlayScreenTest, LevelWithoutTargetsIsWonInItsFirstFrame) {
    WriteMap(1, OpenRows(25, 19));
    auto game = Play(OpenRows(25, 19), [](TPlayScreen& g, int level) {
        if (level == 1) AddTarget(g, -100, -100);
    });
    game->Update();
    EXPECT_EQ(game->levelIndex, 2);
}

TEST_F(PlayScreenTest, BuildLevelResetsDefaultsScrollAndTool) {
    WriteMap(1, OpenRows(40, 30));
    std::vector<int> lengths;
    auto game = Play(OpenRows(40, 30), [&](TPlayScreen& g, int) {
        lengths.push_back(defaultBeamLength);
        EXPECT_EQ(portalMaxDistance, 256);
        EXPECT_EQ(g.hud->mirrorStock, 0);
        EXPECT_EQ(g.hud->portalStock, 0);
        EXPECT_TRUE(g.hud->toolState.empty());
        EXPECT_EQ(g.hud->tool, nullptr);
        defaultBeamLength = 200;
        portalMaxDistance = 300;
        g.hud->mirrorStock = 4;
        AddTarget(g, -100, -100);
    });
    game->board->originX = -200;
    game->hud->tool = PortalToolIcon;
    game->hud->toolState = {1, 2, 3, 4};
    game->BuildLevel();
    EXPECT_EQ(lengths, (std::vector<int>{128, 128}));
    EXPECT_EQ(game->board->originX, 0);
    EXPECT_EQ(game->levelIndex, 2);
    EXPECT_EQ(game->hud->mirrorStock, 4);
    EXPECT_EQ(game->elements.Count(), 1);
}

}  // namespace
