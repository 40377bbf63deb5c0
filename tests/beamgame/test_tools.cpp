// Placement tool tests: portal facing, validity, reach and previews; mirror anchoring, aiming and wheel.
#include "test_hud_fixture.h"

using namespace platform;
namespace pt = platform::testing;

namespace quorvex::test {
namespace {

class PortalToolTest : public HudTest {
protected:
    // Walls ('#') placed for the cases below on an open 25 x 19 board.
    void SetUp() override {
        HudTest::SetUp();
        auto rows = OpenRows(25, 19);
        for (auto [cx, cy] :
             std::vector<std::pair<int, int>>{{11, 10},  // right of floor cell (10, 10)
                                              {16, 5},
                                              {15, 6},  // right of and below corner cell (15, 5)
                                              {19, 10},
                                              {20, 11},
                                              {20, 9},  // left, below and above dead end (20, 10)
                                              {4, 2},
                                              {12, 2},
                                              {10, 7},      // above cells (4, 3), (12, 3) and (10, 8)
                                              {12, 10}}) {  // right of the wall (11, 10)
            rows[cy][cx] = '#';
        }
        Start(rows);
        hud->portalStock = 1;
        hud->tool = PortalToolIcon;
    }

    // The ghost's facing and validity with the mouse at window (x, y); the origin is (0, 0).
    std::pair<float, float> GhostAt(int x, int y) {
        pt::MoveMouse(x, y);
        HudFrame();
        EXPECT_EQ(hud->toolState.size(), 8u);
        return {hud->toolState[2], hud->toolState[3]};
    }
};

TEST_F(PortalToolTest, FacingAndValidityFollowTheNeighboursOrTheMouse) {
    struct Case {
        const char* what;
        int x, y;
        float facing, valid;
    };
    const Case cases[] = {
        // Cell (10, 10) spans x 320..351: valid only 18 to 31 px from its left edge.
        {"single wall right, 17 px in", 337, 336, 0, 0},
        {"single wall right, 18 px in", 338, 336, 0, 1},
        {"single wall right, 31 px in", 351, 336, 0, 1},
        // In wall (11, 10) with the wall (12, 10) to its right: facing it, the point 14 px ahead lies in a
        // wall too, and only the mouse lying in a wall makes the spot invalid.
        {"inside a wall, facing the wall beside it", 370, 336, 0, 0},
        // Corner (15, 5), centre (496, 176): two walls, so the mouse's quarter decides.
        {"corner, straight below the centre near the edge", 496, 178, 90, 1},
        {"corner, straight below the centre too far in", 496, 177, 90, 0},
        {"corner, straight right of the centre", 510, 176, 0, 1},
        // Dead end (20, 10): left, below and above are walls; above is tested last and wins.
        {"dead end", 656, 326, 270, 1},
        // Open cell (5, 5), centre (176, 176): no wall beside it is never valid.
        {"open cell on the 45 degree diagonal", 186, 186, 90, 0},
        {"open cell toward 321 degrees", 186, 168, 360, 0},
        {"open cell toward 180 degrees", 166, 176, 180, 0},
    };
    for (const Case& c : cases) {
        const auto [facing, valid] = GhostAt(c.x, c.y);
        EXPECT_EQ(facing, c.facing) << c.what;
        EXPECT_EQ(valid, c.valid) << c.what;
    }
}

TEST_F(PortalToolTest, FirstEndThenReachDecidesThePlacement) {
    // First end under the wall at (4, 2): cell corner (128, 96), facing up.
    Click(144, 100);
    HudFrame();
    ASSERT_EQ(hud->toolState.size(), 8u);
    EXPECT_EQ(hud->toolState[4], 128);
    EXPECT_EQ(hud->toolState[5], 96);
    EXPECT_EQ(hud->toolState[6], 270);
    EXPECT_EQ(hud->portalStock, 1) << "the first end places nothing";
    EXPECT_TRUE(All<TPortalPair>().empty());

    // Eight cells across is exactly 256: out of reach, no preview, red line, a click does nothing.
    pt::MoveMouse(400, 100);
    HudFrame();
    EXPECT_EQ(hud->toolState[3], 1);
    EXPECT_EQ(hud->toolState[7], 0);
    pt::ClearDrawLog();
    hud->Draw();
    int lines = 0;
    for (const auto& call : pt::DrawLog()) {
        if (call.kind != pt::CallKind::Line) continue;
        ++lines;
        EXPECT_EQ(call.state.red, 255);
        EXPECT_EQ(call.state.green, 0);
    }
    EXPECT_EQ(lines, 1);
    Click(400, 100);
    HudFrame();
    EXPECT_TRUE(All<TPortalPair>().empty());
    EXPECT_EQ(hud->tool, PortalToolIcon);

    // Six cells across and five down (about 249.9) is within reach: a preview, then the pair.
    pt::MoveMouse(336, 260);
    HudFrame();
    EXPECT_EQ(hud->toolState[7], 1);
    EXPECT_TRUE(All<TPortalPair>().empty()) << "the preview took its piece out again";
    pt::MoveMouse(336, 300);  // not valid: the preview ends with one retrace
    HudFrame();
    EXPECT_EQ(hud->toolState[7], 0);

    Click(336, 260);
    HudFrame();
    auto pairs = All<TPortalPair>();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0]->x, 320);  // end A at the ghost cell
    EXPECT_EQ(pairs[0]->y, 256);
    EXPECT_EQ(pairs[0]->angleA, 270);
    EXPECT_EQ(pairs[0]->xB, 128);  // end B at the first end
    EXPECT_EQ(pairs[0]->yB, 96);
    EXPECT_EQ(hud->portalStock, 0);
    EXPECT_EQ(hud->tool, nullptr);
    EXPECT_TRUE(hud->toolState.empty());
}

// The images and the line of the portal tool's drawing, with the board panned by (-64, -32).
TEST_F(PortalToolTest, EndsGhostAndReachLineAreTintedAndDrawnAtTheBoardOrigin) {
    auto portalImages = [] {
        std::vector<pt::DrawCall> images;
        for (const auto& call : pt::DrawLog()) {
            if (call.kind == pt::CallKind::Image && call.image == PortalImage.get()) images.push_back(call);
        }
        return images;
    };
    auto lines = [] {
        std::vector<pt::DrawCall> found;
        for (const auto& call : pt::DrawLog()) {
            if (call.kind == pt::CallKind::Line) found.push_back(call);
        }
        return found;
    };
    game->board->originX = -64;
    game->board->originY = -32;

    // No first end yet: the ghost on the valid spot below the wall (10, 7), board cell (320, 256),
    // shows red, and no line is drawn.
    pt::MoveMouse(336 - 64, 260 - 32);
    HudFrame();
    ASSERT_EQ(hud->toolState[3], 1);
    pt::ClearDrawLog();
    hud->Draw();
    auto images = portalImages();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].args, (std::vector<float>{320 + 16 - 64, 256 + 16 - 32}));
    EXPECT_EQ(images[0].state.rotation, 270);
    EXPECT_EQ(images[0].state.red, 255);
    EXPECT_EQ(images[0].state.green, 0);
    EXPECT_TRUE(lines().empty());

    // The first end under the wall (4, 2), board cell (128, 96): drawn red; the ghost turns green and
    // a green reach line joins the points 8 px in front of both cells' centres.
    Click(144 - 64, 100 - 32);
    HudFrame();
    ASSERT_EQ(hud->toolState[4], 128);
    pt::MoveMouse(336 - 64, 260 - 32);
    HudFrame();
    pt::ClearDrawLog();
    hud->Draw();
    images = portalImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].args, (std::vector<float>{128 + 16 - 64, 96 + 16 - 32}));
    EXPECT_EQ(images[0].state.rotation, 270);
    EXPECT_EQ(images[0].state.red, 255);
    EXPECT_EQ(images[0].state.green, 0);
    EXPECT_EQ(images[1].args, (std::vector<float>{320 + 16 - 64, 256 + 16 - 32}));
    EXPECT_EQ(images[1].state.red, 0);
    EXPECT_EQ(images[1].state.green, 255);
    const auto line = lines();
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].state.green, 255);
    EXPECT_EQ(line[0].state.red, 0);
    const std::vector<float> ends{80, 72, 272, 232};
    ASSERT_EQ(line[0].args.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(line[0].args[i], ends[i], 1e-3) << "coordinate " << i;
}

TEST_F(PortalToolTest, ReachFollowsTheLevelValueAndAnEmptyStockPutsTheToolAway) {
    portalMaxDistance = 128;
    Click(144, 100);
    HudFrame();
    Click(336, 260);  // 249.9 is out of a 128 reach
    HudFrame();
    EXPECT_TRUE(All<TPortalPair>().empty());

    hud->portalStock = 0;
    HudFrame();
    EXPECT_EQ(hud->tool, nullptr);
}

TEST_F(PortalToolTest, PreviewThroughTheLinkLightsATargetUntilTheGhostLeaves) {
    // A light whose beam enters a pair from (128, 96) facing up to (320, 256) facing up and
    // comes out of the second one heading down, toward a target.
    auto light = AddLight(*game, 144, 300, 270);
    auto target = AddTarget(*game, 336, 330);
    (void)light;
    game->RetraceBeams();
    ASSERT_EQ(target->lit, 0);
    Click(144, 100);
    HudFrame();
    pt::MoveMouse(336, 260);
    HudFrame();
    EXPECT_EQ(hud->toolState[7], 1);
    const int litByPreview = target->lit;
    pt::MoveMouse(500, 500);
    HudFrame();
    EXPECT_EQ(target->lit, 0);
    EXPECT_EQ(litByPreview, target->lit + 1) << "the preview should have lit the target";
}

class MirrorToolTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Start(OpenRows(25, 19));
        hud->mirrorStock = 2;
        hud->tool = MirrorToolIcon;
    }
};

TEST_F(MirrorToolTest, PressAndReleaseInOneFramePlacesAtOnceWithTheWheelAngle) {
    pt::MoveMouse(400, 300);
    pt::TurnWheel(2);
    HudFrame();
    ASSERT_EQ(hud->toolState.size(), 4u);
    EXPECT_FLOAT_EQ(hud->toolState[0], 30);
    EXPECT_TRUE(All<TMirror>().empty());

    Click(420, 310);
    HudFrame();
    auto mirrors = All<TMirror>();
    ASSERT_EQ(mirrors.size(), 1u);
    EXPECT_EQ(mirrors[0]->x, 420);
    EXPECT_EQ(mirrors[0]->y, 310);
    EXPECT_FLOAT_EQ(mirrors[0]->surfaceAngle, 120);
    EXPECT_EQ(hud->mirrorStock, 1);
    EXPECT_EQ(hud->tool, nullptr);
}

TEST_F(MirrorToolTest, AimingStartsBeyondThirtyTwoPixelsFromTheAnchor) {
    pt::MoveMouse(400, 300);
    pt::PressMouse(kMouseLeft);
    HudFrame();
    ASSERT_EQ(hud->toolState[1], 1);
    pt::MoveMouse(432, 300);  // exactly 32
    pt::TurnWheel(1);         // the wheel still turns it within 32 px
    HudFrame();
    EXPECT_FLOAT_EQ(hud->toolState[0], 15);
    pt::MoveMouse(433, 300);
    HudFrame();
    EXPECT_FLOAT_EQ(hud->toolState[0], 180);  // from the mouse toward the anchor
    pt::MoveMouse(400, 340);
    HudFrame();
    EXPECT_FLOAT_EQ(hud->toolState[0], 270);
    EXPECT_TRUE(All<TMirror>().empty()) << "held: previews only";
    pt::ReleaseMouse(kMouseLeft);
    HudFrame();
    auto mirrors = All<TMirror>();
    ASSERT_EQ(mirrors.size(), 1u);
    EXPECT_EQ(mirrors[0]->x, 400);
    EXPECT_EQ(mirrors[0]->y, 300);
    EXPECT_FLOAT_EQ(mirrors[0]->surfaceAngle, 360);
}

TEST_F(MirrorToolTest, GhostIsDrawnTurnedAtItsCentreUnderTheHint) {
    // Panned: the ghost's board position plus the origin is where the mouse is.
    game->board->originX = -40;
    game->board->originY = -24;
    pt::MoveMouse(300, 200);
    pt::TurnWheel(-3);
    HudFrame();
    pt::ClearDrawLog();
    hud->Draw();
    const pt::DrawCall* ghost = nullptr;
    bool hint = false;
    for (const auto& call : pt::DrawLog()) {
        if (call.kind == pt::CallKind::Image && call.image == MirrorImage.get()) ghost = &call;
        if (call.kind == pt::CallKind::Text && call.text == u"Zum drehen, Mausrad verwenden oder ziehen.")
            hint = true;
    }
    EXPECT_TRUE(hint);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->args[0], 300);
    EXPECT_EQ(ghost->args[1], 200);
    EXPECT_FLOAT_EQ(ghost->state.rotation, -45);
}

}  // namespace
}  // namespace quorvex::test
