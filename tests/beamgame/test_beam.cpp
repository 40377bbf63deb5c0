// Beam tracing on small boards: length, wall reflection and absorption, the pass limit, stops and retraces.
#include <gtest/gtest.h>

#include "board_fixture.h"

using namespace quorvex;
using namespace quorvex::test;
using namespace platform;

namespace {

class BeamTest : public BoardTest {};

// A 25x19 open board with one wall cell at (10, 10), covering x and y from 320 to 352.
std::vector<std::string> OneWall(char kind) {
    auto rows = OpenRows(25, 19);
    rows[10][10] = kind;
    return rows;
}

TEST_F(BeamTest, StraightBeamHasOneSegmentPerUnitOfEnergy) {
    for (int n : {1, 2, 5, 40, 512}) {
        SCOPED_TRACE(n);
        std::shared_ptr<TLight> light;
        auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
            defaultBeamLength = n;
            light = AddLight(g, 100, 100, 0);
        });
        auto chain = Chain(light->beam);
        ASSERT_EQ(chain.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(chain[i]->energy, n - i);
            EXPECT_EQ(chain[i]->initialEnergy, n);
            EXPECT_NEAR(chain[i]->x, 100 + 16 * i, 1e-3);
            EXPECT_EQ(chain[i]->previous, i ? chain[i - 1] : nullptr);
        }
        EXPECT_NEAR(chain.back()->endX, 100 + 16 * n, 1e-3);
        EXPECT_NEAR(chain.back()->endY, 100, 1e-3);
    }
}

// Each light is 70 px from one edge of the wall cell: its fifth segment (start 6 px before the edge)
// crosses it, moves to 2 px before it and turns to FloatMod(2 * surface, 360) - incoming.
TEST_F(BeamTest, ReflectionOffEachEdgeKind) {
    struct Case {
        const char* edge;
        float lx, ly, angle;
        float newAngle;
        float startX, startY;
    };
    const Case cases[] = {
        {"left", 250, 336, 0, 180, 318, 336},
        {"top", 336, 250, 90, -90, 336, 318},
        {"bottom", 336, 422, 270, -270, 336, 354},
        {"right", 422, 336, 180, 0, 354, 336},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        std::shared_ptr<TLight> light;
        Play(OneWall('#'), [&](TPlayScreen& g, int) { light = AddLight(g, c.lx, c.ly, c.angle); });
        auto chain = Chain(light->beam);
        ASSERT_GT(chain.size(), 6u);
        TBeamSegment* reflected = chain[4];
        EXPECT_NEAR(reflected->angle, c.newAngle, 1e-3);
        EXPECT_NEAR(reflected->x, c.startX, 1e-3);
        EXPECT_NEAR(reflected->y, c.startY, 1e-3);
        // The predecessor's end follows the moved start; the successor starts at the new end.
        EXPECT_NEAR(chain[3]->endX, reflected->x, 1e-4);
        EXPECT_NEAR(chain[3]->endY, reflected->y, 1e-4);
        EXPECT_NEAR(chain[5]->x, reflected->endX, 1e-4);
        EXPECT_NEAR(chain[5]->angle, c.newAngle, 1e-3);
        EXPECT_EQ(chain[5]->energy, 128 - 5);
    }
}

TEST_F(BeamTest, AbsorbingWallEndsTheBeamAndPullsThePredecessorsEnd) {
    std::shared_ptr<TLight> light;
    Play(OneWall('A'), [&](TPlayScreen& g, int) { light = AddLight(g, 250, 336, 0); });
    auto chain = Chain(light->beam);
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(chain[4]->energy, 0);
    EXPECT_EQ(chain[4]->next, nullptr);
    // Two thirds of the way from the absorbed segment's start (314) to the wall (320).
    EXPECT_NEAR(chain[3]->endX, 318, 1e-3);
    EXPECT_EQ(chain[3]->energy, 128 - 3);
}

// A wall map that reports a reflecting top edge ahead of every segment it is asked about.
class TEndlessWall : public TWallMap {
public:
    std::optional<TWallHit> TraceSegment(float x1, float y1, float x2, float y2) const override {
        ++traces;
        return TWallHit{(x1 + x2) / 2, (y1 + y2) / 2, 180, 2};
    }
    mutable int traces = 0;
};

TEST_F(BeamTest, ReflectionStopsAfterTwentyFivePassesAndTheBeamGoesOn) {
    auto game = Play(OpenRows(4, 4), [](TPlayScreen&, int) {});
    auto wall = std::make_shared<TEndlessWall>();
    game->board = wall;
    // Energy 2: the successor (energy 1) never asks the wall, so every trace counted is this segment's.
    auto segment = std::make_shared<TBeamSegment>()->Create(game.get(), nullptr, 50, 50, 0, 2, -1);
    EXPECT_EQ(wall->traces, 1 + MaxReflectionPasses);
    EXPECT_EQ(MaxReflectionPasses, 25);
    ASSERT_NE(segment->next, nullptr);
    EXPECT_EQ(segment->next->energy, 1);
    // Each top-edge pass negates the angle: an odd number of passes leaves it negated.
    auto turned = std::make_shared<TBeamSegment>()->Create(game.get(), nullptr, 50, 50, 30, 2, -1);
    EXPECT_NEAR(turned->angle, -30, 1e-4);
}

TEST_F(BeamTest, SuccessorOfASegmentStartingInAWallPointsBack) {
    // An energy-3 beam whose first segment lies in a wall cell: nothing reflects it (both ends in the
    // wall), so its successor starts at its end turned by 180.
    auto rows = OpenRows(6, 6);
    rows[1][1] = rows[1][2] = '#';
    std::shared_ptr<TLight> light;
    Play(rows, [&](TPlayScreen& g, int) {
        defaultBeamLength = 3;
        light = AddLight(g, 36, 48, 0);
    });
    auto chain = Chain(light->beam);
    ASSERT_GE(chain.size(), 2u);
    EXPECT_NEAR(chain[1]->x, 52, 1e-3);
    EXPECT_NEAR(chain[1]->angle, 180, 1e-3);
}

TEST_F(BeamTest, TargetNearTheLightStopsItsFirstSegment) {
    std::shared_ptr<TLight> light;
    std::shared_ptr<TTarget> target;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        light = AddLight(g, 100, 100, 0);
        target = AddTarget(g, 110, 100);
    });
    ASSERT_EQ(Chain(light->beam).size(), 1u);
    EXPECT_EQ(light->beam->x, 110);
    EXPECT_EQ(light->beam->y, 100);
    EXPECT_EQ(target->lit, 1);
    // The second trace of Emit recomputed the end from the moved start.
    EXPECT_NEAR(light->beam->endX, 126, 1e-3);
}

TEST_F(BeamTest, ExactlyFourteenPixelsDoesNotLightATarget) {
    std::shared_ptr<TTarget> target;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        AddLight(g, 100, 100, 0);
        target = AddTarget(g, 100, 114);
    });
    EXPECT_EQ(target->lit, 0);
}

TEST_F(BeamTest, SecondTraceOfEmitStartsFromTheReflectedFirstSegment) {
    // 10 px from the wall's left edge: the first segment is reflected within its first 16 px.
    std::shared_ptr<TLight> light;
    float startAfterCreate = 0, angleAfterCreate = 0, angleFieldAfterCreate = 0;
    Play(OneWall('#'), [&](TPlayScreen& g, int) {
        light = AddLight(g, 310, 336, 0);
        startAfterCreate = light->beam->x;
        angleAfterCreate = light->GetAngle();
        angleFieldAfterCreate = light->angle;
    });
    // Right after Create the sprite already points the reflected way; the start left the light.
    EXPECT_NEAR(startAfterCreate, (310 + 2 * 320) / 3.0f, 1e-3);
    EXPECT_NEAR(angleAfterCreate, 180, 1e-3);
    EXPECT_EQ(angleFieldAfterCreate, 0);
    // The level's closing retrace took the turned direction as the light's own and emits along it.
    EXPECT_NEAR(light->angle, 180, 1e-3);
    EXPECT_EQ(light->beam->x, 310);
    EXPECT_NEAR(light->GetAngle(), 180, 1e-3);
    EXPECT_EQ(Chain(light->beam).size(), 128u);
}

TEST_F(BeamTest, SecondTraceOfEmitIntoAPortalLeavesAnInvisibleStub) {
    std::shared_ptr<TLight> light;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        AddPortalPair(g, 64, 96, 0, 320, 32, 270);
        light = AddLight(g, 85, 112, 0);
    });
    // The first segment entered mouth A in the first trace and kept energy 0; the second trace sent
    // it through again with energy 0 - 1.
    EXPECT_EQ(light->beam->energy, 0);
    ASSERT_NE(light->beam->next, nullptr);
    EXPECT_EQ(light->beam->next->energy, -1);
    EXPECT_EQ(light->beam->next->next, nullptr);
    EXPECT_NEAR(light->beam->next->x, 336, 1e-3);
    EXPECT_NEAR(light->beam->next->y, 40, 1e-3);
}

TEST_F(BeamTest, PortalLoopInACornerCellEndsAtTheDepthBound) {
    // The middle cell of a 3 x 3 grid has walls to its right and below; both ends of the pair sit in
    // it, facing those walls. The beam comes down into the cell, and the mirror in it sends every
    // continuation back into a mouth.
    std::shared_ptr<TLight> light;
    Play({"...", "..#", ".##"}, [&](TPlayScreen& g, int) {
        defaultBeamLength = 20;
        light = AddLight(g, 62, -60, 90);
        AddMirror(g, 48, 44, 45);
        AddPortalPair(g, 32, 32, 0, 32, 32, 90);
    });
    ExpectLoopCutAtTheDepthBound(light->beam, light->beamLength);
}

TEST_F(BeamTest, LightTurnedIntoAnAbsorbingWallLosesItsBeamUntilTheNextRetrace) {
    // Cell (4, 1) absorbs: x from 128; the light sits 8 px before it, facing away.
    auto rows = OpenRows(10, 5);
    rows[1][4] = 'A';
    std::shared_ptr<TLight> light;
    auto game = Play(rows, [&](TPlayScreen& g, int) { light = AddLight(g, 120, 48, 180); });
    ASSERT_GT(Chain(light->beam).size(), 1u);

    light->SetAngle(0);
    EXPECT_EQ(light->beam->energy, 0);
    EXPECT_EQ(light->beam->next, nullptr);

    light->SetAngle(90);  // turned away again: the spent first segment stays alone
    EXPECT_NEAR(light->GetAngle(), 90, 1e-4);
    EXPECT_EQ(light->beam->energy, 0);
    EXPECT_EQ(light->beam->next, nullptr);

    game->RetraceBeams();
    EXPECT_EQ(light->beam->energy, 128);
    EXPECT_NE(light->beam->next, nullptr);
    EXPECT_NEAR(light->GetAngle(), 90, 1e-4);
}

TEST_F(BeamTest, TurningTwoLightsLeavesOnlyTheLaterLightsTargetLit) {
    std::shared_ptr<TLight> first, second;
    std::shared_ptr<TTarget> firstTarget, secondTarget;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        first = AddLight(g, 100, 100, 0);
        firstTarget = AddTarget(g, 148, 100);
        second = AddLight(g, 100, 300, 0);
        secondTarget = AddTarget(g, 148, 300);
    });
    ASSERT_EQ(firstTarget->lit, 1);
    ASSERT_EQ(secondTarget->lit, 1);

    // As the wheel does it: every light in list order, each turn resetting all elements first.
    first->SetAngle(first->GetAngle() + 2);
    second->SetAngle(second->GetAngle() + 2);
    EXPECT_EQ(firstTarget->lit, 0);
    EXPECT_EQ(secondTarget->lit, 1);
    // The first light's beam is still there, only its target no longer counts.
    EXPECT_GT(Chain(first->beam).size(), 1u);

    game->RetraceBeams();
    EXPECT_EQ(firstTarget->lit, 1);
    EXPECT_EQ(secondTarget->lit, 1);
}

TEST_F(BeamTest, ChangingTheDefaultLengthLeavesExistingLightsAlone) {
    std::shared_ptr<TLight> a, b;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        defaultBeamLength = 3;
        a = AddLight(g, 100, 100, 0);
        defaultBeamLength = 1;
        b = AddLight(g, 100, 200, 0);
    });
    defaultBeamLength = 50;
    game->RetraceBeams();
    EXPECT_EQ(Chain(a->beam).size(), 3u);
    EXPECT_EQ(Chain(b->beam).size(), 1u);
}

}  // namespace
