// Recorded drawing: the beam band, light, target, mirror, black hole, portal pair, disco ball and screen
// order.
#include <gtest/gtest.h>

#include "board_fixture.h"

using namespace quorvex;
using namespace quorvex::test;
using namespace platform;

namespace {

// Adds two helpers to the shared board fixture: one filters the platform's recorded draw calls by
// kind, the other checks that the global drawing state is back at its defaults after a routine
// ran.
class DrawingTest : public BoardTest {
protected:
    // Copies the matching calls out of the log in recorded order, so indices in the tests count
    // only calls of that kind.
    std::vector<pt::DrawCall> Calls(pt::CallKind kind) const {
        std::vector<pt::DrawCall> out;
        for (const auto& call : pt::DrawLog()) {
            if (call.kind == kind) out.push_back(call);
        }
        return out;
    }
    // The drawing convention every routine keeps: white, alpha 1, rotation 0, scale 1 afterwards.
    void ExpectRestored() {
        // This reads the platform's current state, not the log. A routine that left a colour,
        // alpha, rotation, scale or blend behind fails here even when every recorded call was
        // right.
        int r, g, b;
        GetColor(r, g, b);
        EXPECT_EQ(r + g + b, 3 * 255);
        EXPECT_EQ(GetAlpha(), 1);
        EXPECT_EQ(GetRotation(), 0);
        float sx, sy;
        GetScale(sx, sy);
        EXPECT_EQ(sx, 1);
        EXPECT_EQ(sy, 1);
        // Blend must be back at 3, the same value the band polygons and the faint disco sprite are
        // recorded with.
        EXPECT_EQ(GetBlend(), 3);
    }
};

// Four segments at two triangles each give eight polygons, and then one sprite call, so nine calls
// in all.
TEST_F(DrawingTest, LightDrawsAFadingYellowBandThenItsTurnedSprite) {
    std::shared_ptr<TLight> light;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        defaultBeamLength = 4;
        light = AddLight(g, 100, 100, 90);
    });
    pt::ClearDrawLog();
    light->Draw();
    const auto& log = pt::DrawLog();
    ASSERT_EQ(log.size(), 9u);
    // Heading down, the normal is (1, 0): the band runs from x 96 to 104.
    EXPECT_EQ(log[0].kind, pt::CallKind::Poly);
    // The first triangle is right start (104, 100), left start (96, 100) and right end (104, 116).
    // The second shares that diagonal and adds the left end (96, 116).
    EXPECT_EQ(log[0].args, (std::vector<float>{104, 100, 96, 100, 104, 116}));
    EXPECT_EQ(log[1].args, (std::vector<float>{96, 100, 104, 116, 96, 116}));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].kind, pt::CallKind::Poly);
        EXPECT_EQ(log[i].state.red, 255);
        EXPECT_EQ(log[i].state.green, 255);
        EXPECT_EQ(log[i].state.blue, 0);
        // Each pair of triangles takes its segment's energy over its initial energy. i / 2 picks
        // the segment, so the alphas run 4/4, 3/4, 2/4, 1/4.
        EXPECT_FLOAT_EQ(log[i].state.alpha, (4 - i / 2) / 4.0f);
    }
    // The last triangle's final y is the fourth segment's end, 100 + 4 * 16 = 164.
    EXPECT_NEAR(log[7].args[5], 164, 1e-3);
    EXPECT_EQ(log[8].kind, pt::CallKind::Image);
    EXPECT_EQ(log[8].image, LightImage.get());
    EXPECT_EQ(log[8].args, (std::vector<float>{100, 100}));
    // The sprite takes the light's angle as its rotation and is drawn after the band, white and at
    // full alpha.
    EXPECT_EQ(log[8].state.rotation, 90);
    EXPECT_EQ(log[8].state.alpha, 1);
    EXPECT_EQ(log[8].state.red + log[8].state.green + log[8].state.blue, 3 * 255);
    ExpectRestored();
}

TEST_F(DrawingTest, BandAlphaFollowsEnergyOverInitialEnergy) {
    std::shared_ptr<TLight> light;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) { light = AddLight(g, 10, 10, 0); });
    pt::ClearDrawLog();
    light->beam->Draw();
    auto polys = Calls(pt::CallKind::Poly);
    // With the default energy of 128, each segment draws two polygons, 256 in all.
    ASSERT_EQ(polys.size(), 256u);
    EXPECT_EQ(polys[0].state.alpha, 1);
    // Polygon 126 is the first one of segment 63, whose energy is 128 - 63 = 65.
    EXPECT_FLOAT_EQ(polys[2 * 63].state.alpha, 65 / 128.0f);
    // The last segment has energy 1, so the faintest part of the band keeps alpha 1/128.
    EXPECT_FLOAT_EQ(polys[255].state.alpha, 1 / 128.0f);
}

TEST_F(DrawingTest, AbsorbedSegmentIsDrawnTransparent) {
    auto rows = OpenRows(25, 19);
    rows[3][10] = 'A';  // x from 320
    std::shared_ptr<TLight> light;
    Play(rows, [&](TPlayScreen& g, int) { light = AddLight(g, 250, 112, 0); });
    pt::ClearDrawLog();
    light->Draw();
    auto polys = Calls(pt::CallKind::Poly);
    // Segments start at x 250, 266, 282, 298 and 314. The fifth reaches the absorbing cell at x
    // 320 and ends the beam, which gives ten polygons.
    ASSERT_EQ(polys.size(), 10u);
    // The absorbed segment has energy 0, so both of its triangles get alpha 0.
    EXPECT_EQ(polys[8].state.alpha, 0);
    EXPECT_EQ(polys[9].state.alpha, 0);
}

TEST_F(DrawingTest, SpritesOfTargetMirrorAndBlackHole) {
    std::shared_ptr<TTarget> target;
    std::shared_ptr<TMirror> mirror;
    std::shared_ptr<TBlackHole> hole;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        target = AddTarget(g, 50, 60);
        mirror = AddMirror(g, 200, 210, 30);
        hole = AddBlackHole(g, 400, 300);
    });
    pt::ClearDrawLog();
    target->Draw();
    mirror->Draw();
    hole->Draw();
    const auto& log = pt::DrawLog();
    // Each of the three draws exactly one sprite, at its own position.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].image, TargetImage.get());
    EXPECT_EQ(log[0].args, (std::vector<float>{50, 60}));
    EXPECT_EQ(log[1].image, MirrorImage.get());
    EXPECT_EQ(log[1].state.rotation, 30);  // surfaceAngle - 90: the placement angle
    EXPECT_EQ(log[2].image, BlackHoleImage.get());
    EXPECT_EQ(log[2].state.rotation, float(hole->spin));
    ExpectRestored();
}

TEST_F(DrawingTest, PortalPairDrawsEndBRedThenEndAGreen) {
    std::shared_ptr<TPortalPair> pair;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) { pair = AddPortalPair(g, 64, 96, 0, 320, 32, 270); });
    pt::ClearDrawLog();
    pair->Draw();
    const auto& log = pt::DrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].image, PortalImage.get());
    // End B is drawn first, at the centre of its cell (320 + 16, 32 + 16) = (336, 48). It is
    // rotated by its facing, 270, and tinted red.
    EXPECT_EQ(log[0].args, (std::vector<float>{336, 48}));
    EXPECT_EQ(log[0].state.rotation, 270);
    EXPECT_EQ(std::vector<int>({log[0].state.red, log[0].state.green, log[0].state.blue}),
              (std::vector<int>{255, 0, 0}));
    // End A follows at (64 + 16, 96 + 16) = (80, 112), with facing 0 and a green tint.
    EXPECT_EQ(log[1].args, (std::vector<float>{80, 112}));
    EXPECT_EQ(log[1].state.rotation, 0);
    EXPECT_EQ(std::vector<int>({log[1].state.red, log[1].state.green, log[1].state.blue}),
              (std::vector<int>{0, 255, 0}));
    ExpectRestored();
}

TEST_F(DrawingTest, DiscoBallDrawsItsFanThenTheAdditiveAndTheFaintSprite) {
    std::shared_ptr<TDiscoBall> ball;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        ball = AddDiscoBall(g, 240, 400);
        AddLight(g, 240, 300, 90);
    });
    // The light heads down from y 300, reaches the ball at y 400 during play and fans out into 11
    // beams.
    ASSERT_EQ(ball->beams.Count(), 11);
    // Alpha starts at 1, so the restored check at the end tests only what the ball leaves behind.
    SetAlpha(1);
    pt::ClearDrawLog();
    ball->Draw();
    const auto& log = pt::DrawLog();
    ASSERT_GE(log.size(), 3u);
    // Every call before the last two is a fan polygon, however many segments the fan's beams have.
    const size_t sprites = log.size() - 2;
    for (size_t i = 0; i < sprites; ++i) {
        ASSERT_EQ(log[i].kind, pt::CallKind::Poly);
        EXPECT_EQ(log[i].state.blue, 0);  // yellow set by the ball, not by its beams
        EXPECT_EQ(log[i].state.blend, 3);
    }
    const int fanEnergy = (*ball->beams.begin())->energy;
    const int initial = (*ball->beams.begin())->initialEnergy;
    // The first polygon's alpha is the first fan beam's energy over its initial energy, as for any
    // band.
    EXPECT_FLOAT_EQ(log[0].state.alpha, float(fanEnergy) / float(initial));

    const auto& glow = log[sprites];
    EXPECT_EQ(glow.image, DiscoImage.get());
    EXPECT_EQ(glow.args, (std::vector<float>{240, 400}));
    // The glow uses blend 4, doubles the scale and keeps the yellow tint. The faint copy after it
    // is white, at alpha 0.2 and scale 1, and both share rotation 105.
    EXPECT_EQ(glow.state.blend, 4);
    EXPECT_EQ(glow.state.alpha, 1);
    EXPECT_EQ(glow.state.scaleX, 2);
    EXPECT_EQ(glow.state.scaleY, 2);
    EXPECT_EQ(glow.state.rotation, 105);
    EXPECT_EQ(std::vector<int>({glow.state.red, glow.state.green, glow.state.blue}),
              (std::vector<int>{255, 255, 0}));

    const auto& faint = log[sprites + 1];
    EXPECT_EQ(faint.image, DiscoImage.get());
    EXPECT_EQ(faint.state.blend, 3);
    EXPECT_FLOAT_EQ(faint.state.alpha, 0.2f);
    EXPECT_EQ(faint.state.scaleX, 1);
    EXPECT_EQ(faint.state.rotation, 105);
    EXPECT_EQ(faint.state.red + faint.state.green + faint.state.blue, 3 * 255);
    ExpectRestored();
}

// The board is 40 x 19, with a plain wall at cell (3, 2) and an absorbing one at (4, 2). The
// screen draws the floor as one tile call, then the elements in list order, then the wall tiles,
// then the tool bar.
TEST_F(DrawingTest, PlayScreenDrawsFloorElementsWallsThenToolBarInWindowPixels) {
    auto rows = OpenRows(40, 19);
    rows[2][3] = '#';
    rows[2][4] = 'A';
    std::shared_ptr<TTarget> target;
    auto game = Play(rows, [&](TPlayScreen& g, int) {
        target = AddTarget(g, 500, 500);
        AddBlackHole(g, 600, 300);
    });
    // The board origin is shifted so that each board call can be told apart by its recorded origin
    // (-40, -8).
    game->board->originX = -40;
    game->board->originY = -8;
    pt::ClearDrawLog();
    game->Draw();
    const auto& log = pt::DrawLog();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0].kind, pt::CallKind::Tile);
    EXPECT_EQ(log[0].image, TilesetImage.get());
    EXPECT_EQ(log[0].frame, 0);
    EXPECT_EQ(log[0].args, (std::vector<float>{0, 0}));
    EXPECT_EQ(log[1].image, TargetImage.get());
    EXPECT_EQ(log[2].image, BlackHoleImage.get());
    EXPECT_EQ(log[3].image, TilesetImage.get());
    EXPECT_EQ(log[3].frame, 2);
    // The plain wall cell is at 32 * 3 = 96 and 32 * 2 = 64 and uses frame 2. The absorbing cell,
    // next in the log, uses frame 1.
    EXPECT_EQ(log[3].args, (std::vector<float>{96, 64}));
    EXPECT_EQ(log[4].frame, 1);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(log[i].state.originX, -40);
        EXPECT_EQ(log[i].state.originY, -8);
    }
    // Whatever the tool bar draws comes last, in window pixels.
    for (size_t i = 5; i < log.size(); ++i) {
        EXPECT_EQ(log[i].state.originX, 0);
        EXPECT_EQ(log[i].state.originY, 0);
    }
    float ox, oy;
    // After Draw the platform origin is back at 0, so later drawing is in window pixels.
    GetOrigin(ox, oy);
    EXPECT_EQ(ox, 0);
}

}  // namespace
