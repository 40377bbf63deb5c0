// Tool bar tests: slides, the order in which a click is consumed, pick-up, wheel, dragging and restart.
#include "test_hud_fixture.h"

using namespace platform;
namespace pt = platform::testing;

namespace quorvex::test {
namespace {

class ToolBarTest : public HudTest {};

TEST_F(ToolBarTest, BarAndRestartButtonSlideInFixedSteps) {
    Start(OpenRows(25, 19));
    pt::MoveMouse(10, 100);  // on the bar's fixed hover area
    std::vector<int> out;
    for (int i = 0; i < 9; ++i) {
        HudFrame();
        out.push_back(hud->toolbarSlide);
    }
    EXPECT_EQ(out, (std::vector<int>{5, 9, 13, 17, 21, 25, 29, 33, 33}));

    pt::MoveMouse(400, 300);
    std::vector<int> back;
    for (int i = 0; i < 10; ++i) {
        HudFrame();
        back.push_back(hud->toolbarSlide);
    }
    // 1 - 4 wraps in 8 bits and is caught: the counter ends at 0 and stays there.
    EXPECT_EQ(back, (std::vector<int>{29, 25, 21, 17, 13, 9, 5, 1, 0, 0}));

    pt::MoveMouse(790, 20);  // on the restart button wherever it has slid
    for (int i = 0; i < 15; ++i) HudFrame();
    EXPECT_EQ(hud->restartSlide, 61);
    HudFrame();
    EXPECT_EQ(hud->restartSlide, 65);
    HudFrame();
    EXPECT_EQ(hud->restartSlide, 65);
}

TEST_F(ToolBarTest, RestartClickBeatsSlotsAndPickUpAndRebuildsTheLevel) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) { g.hud->mirrorStock = 2; });
    // A mirror placed under the restart button.
    AddMirror(*game, 790, 25, 0);
    const int index = game->levelIndex;
    Click(790, 25);
    HudFrame();
    EXPECT_EQ(game->levelIndex, index);
    EXPECT_TRUE(All<TMirror>().empty());  // the rebuilt level has no placed pieces
    EXPECT_EQ(hud->tool, nullptr);
    EXPECT_EQ(hud->mirrorStock, 2);  // from the row, not raised by a pick-up
}

TEST_F(ToolBarTest, SlotClickBeatsPickUpAndIsTestedAtEverySlide) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) {
        g.hud->mirrorStock = 1;
        g.hud->portalStock = 1;
    });
    auto mirror = AddMirror(*game, 10, 50, 0);  // under slot 0 of the retracted bar
    Click(10, 50);
    HudFrame();
    EXPECT_EQ(hud->tool, PortalToolIcon);
    EXPECT_EQ(All<TMirror>().size(), 1u);
    EXPECT_EQ(hud->mirrorStock, 1);

    // The held tool's slot puts it away; the other slot switches with a fresh state.
    hud->toolState = {0, 0, 0, 0, 64, 64, 0, 0};
    Click(10, 110);  // slot 1 at slide 9 reaches y 101..166
    HudFrame();
    EXPECT_EQ(hud->tool, MirrorToolIcon);
    ASSERT_EQ(hud->toolState.size(), 4u);
    Click(10, 110);
    HudFrame();
    EXPECT_EQ(hud->tool, nullptr);
    EXPECT_TRUE(hud->toolState.empty());

    // The slot click itself empties the state: the portal tool, with no stock, is put away by its own
    // step before that step could build a state of its own.
    hud->tool = MirrorToolIcon;
    hud->toolState = {30, 1, 200, 200};
    hud->portalStock = 0;
    Click(10, 60);
    HudFrame();
    EXPECT_EQ(hud->tool, nullptr);
    EXPECT_TRUE(hud->toolState.empty()) << "the mirror's anchored state survived the switch";
}

TEST_F(ToolBarTest, SlotClickRetracesSoTheLeftToolsPreviewIsGone) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) {
        AddLight(g, 100, 300, 0);
        AddTarget(g, 300, 100);
        g.hud->mirrorStock = 1;
        g.hud->portalStock = 1;
    });
    auto target = All<TTarget>()[0];
    // The mirror ghost at (300, 300) turns the beam up onto the target: a preview lights it.
    hud->tool = MirrorToolIcon;
    hud->toolState = {45, 0, 0, 0};
    pt::MoveMouse(300, 300);
    HudFrame();
    ASSERT_EQ(target->lit, 1);
    Click(10, 60);  // the portal slot
    HudFrame();
    EXPECT_EQ(hud->tool, PortalToolIcon);
    EXPECT_EQ(target->lit, 0) << "the beams still show the mirror that was put away";
}

TEST_F(ToolBarTest, BarOutBlocksTheToolsAndTheLightsButNotTheRelease) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) {
        AddLight(g, 300, 300, 0);
        g.hud->portalStock = 1;
        g.hud->mirrorStock = 1;
    });
    struct Case {
        int slide;
        bool dragged;
    };
    // A slide of 1 shrinks to 0 before the test, so that click still counts.
    for (const Case c : {Case{0, true}, Case{20, false}, Case{5, false}, Case{1, true}}) {
        hud->draggedLight = nullptr;
        hud->toolbarSlide = std::uint8_t(c.slide);
        Click(300, 300);
        HudFrame();
        EXPECT_EQ(hud->draggedLight != nullptr, c.dragged) << "slide " << c.slide;
    }

    // With the bar out a press does not anchor the mirror, but the release places an anchored one.
    hud->tool = MirrorToolIcon;
    hud->toolState = {0, 1, 200, 200};
    hud->toolbarSlide = 20;
    pt::MoveMouse(210, 200);
    pt::PressMouse(kMouseLeft);
    HudFrame();
    ASSERT_EQ(hud->tool, MirrorToolIcon);
    pt::ReleaseMouse(kMouseLeft);
    HudFrame();
    EXPECT_EQ(hud->tool, nullptr);
    ASSERT_EQ(All<TMirror>().size(), 1u);
    EXPECT_EQ(All<TMirror>()[0]->x, 200);

    hud->tool = MirrorToolIcon;
    hud->mirrorStock = 1;
    hud->toolState.clear();
    hud->toolbarSlide = 20;
    Click(400, 400);
    HudFrame();
    ASSERT_EQ(hud->toolState.size(), 4u);
    EXPECT_EQ(hud->toolState[1], 0) << "a press with the bar out anchored the mirror";
}

TEST_F(ToolBarTest, PickUpTakesEndAFirstAndKeepsTheOtherEndAsFirstEnd) {
    Start(OpenRows(25, 19));
    AddPortalPair(*game, 320, 160, 0, 352, 160, 180);  // two cells side by side
    hud->portalStock = 0;
    // 15 px right of end A's centre (336, 176), 17 px left of end B's: both within reach.
    Click(351, 176);
    HudFrame();
    EXPECT_TRUE(All<TPortalPair>().empty());
    EXPECT_EQ(hud->tool, PortalToolIcon);
    EXPECT_EQ(hud->portalStock, 1);
    ASSERT_EQ(hud->toolState.size(), 8u);
    EXPECT_EQ(hud->toolState[4], 352);
    EXPECT_EQ(hud->toolState[5], 160);
    EXPECT_EQ(hud->toolState[6], 180);

    // Only end B in reach: end A stays.
    AddPortalPair(*game, 320, 160, 0, 480, 160, 180);
    hud->tool = nullptr;
    Click(500, 176);
    HudFrame();
    ASSERT_EQ(hud->toolState.size(), 8u);
    EXPECT_EQ(hud->toolState[4], 320);
    EXPECT_EQ(hud->toolState[6], 0);
}

TEST_F(ToolBarTest, PickedUpMirrorKeepsItsAngleAndFollowsTheMouseUnanchored) {
    Start(OpenRows(25, 19));
    AddMirror(*game, 300, 300, 30);
    Click(314, 300);  // within 16 px
    HudFrame();
    EXPECT_TRUE(All<TMirror>().empty());
    EXPECT_EQ(hud->tool, MirrorToolIcon);
    EXPECT_EQ(hud->mirrorStock, 1);
    ASSERT_EQ(hud->toolState.size(), 4u);
    EXPECT_FLOAT_EQ(hud->toolState[0], 30);
    EXPECT_EQ(hud->toolState[1], 0);
    // The release of the pick-up press placed nothing; the mirror follows the mouse.
    pt::MoveMouse(340, 320);
    HudFrame();
    EXPECT_EQ(hud->tool, MirrorToolIcon);
    EXPECT_EQ(hud->toolState[2], 340);
    EXPECT_EQ(hud->toolState[3], 320);

    // Beyond 16 px a mirror is not taken.
    hud->tool = nullptr;
    AddMirror(*game, 300, 300, 30);
    Click(316, 300);
    HudFrame();
    EXPECT_EQ(All<TMirror>().size(), 1u);
}

TEST_F(ToolBarTest, WheelTurnsEveryLightUnlessTheMirrorToolIsHeld) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) {
        AddLight(g, 200, 200, 90);
        AddLight(g, 400, 400, 0);
        g.hud->mirrorStock = 1;
        g.hud->portalStock = 1;
    });
    auto lights = All<TLight>();
    pt::TurnWheel(3);
    HudFrame();
    EXPECT_FLOAT_EQ(lights[0]->GetAngle(), 96);
    EXPECT_FLOAT_EQ(lights[1]->GetAngle(), 6);

    hud->tool = PortalToolIcon;
    pt::MoveMouse(400, 300);
    pt::TurnWheel(-1);
    HudFrame();
    EXPECT_FLOAT_EQ(lights[0]->GetAngle(), 94);

    hud->tool = MirrorToolIcon;
    hud->toolState.clear();
    pt::TurnWheel(2);
    HudFrame();
    EXPECT_FLOAT_EQ(lights[0]->GetAngle(), 94);
    ASSERT_EQ(hud->toolState.size(), 4u);
    EXPECT_FLOAT_EQ(hud->toolState[0], 30);
}

TEST_F(ToolBarTest, DraggingTurnsAllLightsTogetherWithoutPanning) {
    // A board wider than the window, so that a pan would show.
    Start(OpenRows(40, 19), [](TPlayScreen& g, int) {
        AddLight(g, 300, 300, 0);
        AddLight(g, 310, 300, 0);  // the later one within reach is taken
        AddLight(g, 500, 100, 90);
    });
    auto lights = All<TLight>();
    game->board->originX = -100;
    Click(400, 300);  // board (500, 300): out of reach of every light
    GameFrame();
    EXPECT_EQ(hud->draggedLight, nullptr);

    pt::MoveMouse(200, 300);  // board (300, 300): 0 px from the first light, 10 px from the second
    GameFrame();
    pt::PressMouse(kMouseLeft);
    GameFrame();
    ASSERT_EQ(hud->draggedLight, lights[1]);
    EXPECT_FLOAT_EQ(lights[1]->GetAngle(), 0) << "nothing turns in the frame of the click";

    // Move straight down from the dragged light with the button held: it points down, the others
    // turn by the same 90 degrees, and the board stays where it was.
    pt::MoveMouse(210, 400);
    GameFrame();
    EXPECT_EQ(game->board->originX, -100);
    EXPECT_FLOAT_EQ(lights[1]->GetAngle(), 450);  // AngleFrom + 180 lies from 180 to 540
    EXPECT_FLOAT_EQ(lights[0]->GetAngle(), 450);
    EXPECT_FLOAT_EQ(lights[2]->GetAngle(), 540);

    pt::ReleaseMouse(kMouseLeft);
    GameFrame();
    EXPECT_EQ(hud->draggedLight, nullptr);
}

TEST_F(ToolBarTest, NewLevelReleasesTheDraggedLight) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) { AddLight(g, 300, 300, 0); });
    Click(300, 300);
    GameFrame();
    ASSERT_NE(hud->draggedLight, nullptr);
    // Restart with the button held: the old level's light must not turn the new level's light.
    pt::MoveMouse(790, 25);
    pt::PressMouse(kMouseLeft);
    GameFrame();
    EXPECT_EQ(hud->draggedLight, nullptr);
    pt::MoveMouse(300, 500);
    GameFrame();
    auto lights = All<TLight>();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FLOAT_EQ(lights[0]->GetAngle(), 0);
}

TEST_F(ToolBarTest, ClicksNearDiscoBallsSwitchThemUnlessALightIsTaken) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) {
        AddDiscoBall(g, 300, 300);
        AddDiscoBall(g, 320, 300);
        AddDiscoBall(g, 500, 300);
    });
    auto balls = All<TDiscoBall>();
    Click(310, 300);
    HudFrame();
    EXPECT_EQ(balls[0]->spinning, 0);
    EXPECT_EQ(balls[1]->spinning, 0);
    EXPECT_EQ(balls[2]->spinning, 1);

    // A second click starts them again.
    Click(310, 300);
    HudFrame();
    EXPECT_EQ(balls[0]->spinning, 1);
    EXPECT_EQ(balls[1]->spinning, 1);

    AddLight(*game, 490, 300, 0);
    Click(500, 300);
    HudFrame();
    EXPECT_EQ(balls[2]->spinning, 1);
    EXPECT_NE(hud->draggedLight, nullptr);
}

TEST_F(ToolBarTest, PickingUpAPieceRetracesTheBeams) {
    // The pair carries the beam from (64, 96) facing right to (320, 32) facing up and down onto the
    // target; picked up at the centre of end A's cell, where no portal spot is valid, so the portal tool
    // it leaves in the hand makes no preview.
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) {
        AddPortalPair(g, 64, 96, 0, 320, 32, 270);
        AddLight(g, 20, 112, 0);
        AddTarget(g, 336, 200);
    });
    auto target = All<TTarget>()[0];
    ASSERT_EQ(target->lit, 1);
    Click(80, 112);
    HudFrame();
    ASSERT_TRUE(All<TPortalPair>().empty());
    ASSERT_EQ(hud->tool, PortalToolIcon);
    EXPECT_EQ(hud->toolState[7], 0) << "a preview would retrace by itself";
    EXPECT_EQ(target->lit, 0) << "the beams still run through the pair that was taken away";
}

TEST_F(ToolBarTest, RightButtonDropsTheToolAndRetracesAlways) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) {
        AddLight(g, 100, 300, 0);
        AddTarget(g, 600, 300);
    });
    auto target = All<TTarget>()[0];
    ASSERT_EQ(target->lit, 1);
    target->lit = 0;  // stale flag that only a retrace sets right
    hud->tool = PortalToolIcon;
    pt::MoveMouse(400, 500);
    pt::PressMouse(kMouseRight);
    pt::ReleaseMouse(kMouseRight);
    HudFrame();
    EXPECT_EQ(hud->tool, nullptr);
    EXPECT_EQ(target->lit, 1);
    target->lit = 0;
    pt::PressMouse(kMouseRight);
    pt::ReleaseMouse(kMouseRight);
    HudFrame();
    EXPECT_EQ(target->lit, 1);
}

TEST_F(ToolBarTest, DrawShowsBarSlotsStocksRestartAndTheDiscoHintOnce) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) {
        g.hud->portalStock = 3;
        g.hud->mirrorStock = 12;
        AddDiscoBall(g, 300, 300);
        AddDiscoBall(g, 310, 300);
    });
    pt::MoveMouse(305, 300);
    pt::ClearDrawLog();
    hud->Draw();
    std::vector<std::string> texts;
    const pt::DrawCall* bar = nullptr;
    int hints = 0;
    for (const auto& call : pt::DrawLog()) {
        if (call.kind == pt::CallKind::Text) texts.push_back(ToLatin1(call.text));
        if (call.kind == pt::CallKind::Rect && !bar) bar = &call;
        if (call.kind == pt::CallKind::Text && call.text == u"Zum stoppen der Drehung, Mausklick.") ++hints;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->args, (std::vector<float>{-40, 24, 64, 144}));
    EXPECT_FLOAT_EQ(bar->state.alpha, 0.2f);
    EXPECT_EQ(texts[0], "3");
    EXPECT_EQ(texts[1], "12");
    EXPECT_EQ(texts[2], "Neustart");
    EXPECT_EQ(hints, 1);
    EXPECT_FLOAT_EQ(GetAlpha(), 1);

    // With a tool held the tool's hint shows instead, near the balls as well.
    for (const auto& tool : {PortalToolIcon, MirrorToolIcon}) {
        hud->tool = tool;
        pt::ClearDrawLog();
        hud->Draw();
        for (const auto& call : pt::DrawLog()) {
            EXPECT_FALSE(call.kind == pt::CallKind::Text &&
                         call.text == u"Zum stoppen der Drehung, Mausklick.");
        }
    }
}

}  // namespace
}  // namespace quorvex::test
