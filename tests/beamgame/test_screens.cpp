// Title and pause screen tests: nested loops and close requests, held buttons, hover and labels.
#include "pausescreen.h"
#include "test_hud_fixture.h"
#include "titlescreen.h"

using namespace platform;
namespace pt = platform::testing;

namespace quorvex::test {
namespace {

class ScreenTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        LabelPadding.clear();
        for (int i = 0; i < 26; ++i) LabelPadding += u"    ";
    }

    // Which screen presented the frame in the draw log, told by the buttons drawn last in it: a game
    // started from the title's "Starten" presents frames whose log begins with the title's heading.
    static std::string ScreenOfFrame() {
        std::string screen = "play";
        for (const auto& call : pt::DrawLog()) {
            if (call.kind != pt::CallKind::Text) continue;
            if (call.text == u"Weiter" + LabelPadding) screen = "pause";
            if (call.text == u"Starten" + LabelPadding) screen = "title";
        }
        return screen;
    }

    // The label boxes of the draw log, in drawing order.
    static std::vector<pt::DrawCall> Rects() {
        std::vector<pt::DrawCall> rects;
        for (const auto& call : pt::DrawLog()) {
            if (call.kind == pt::CallKind::Rect && call.state.red == 255 && call.state.green == 0)
                rects.push_back(call);
        }
        return rects;
    }
};

TEST_F(ScreenTest, CloseRequestsEndOneLoopAtATimeFromPauseToTitleToTheEnd) {
    WriteMap(0, OpenRows(25, 19));
    PopulateLevel = [](TPlayScreen& g, int) { AddTarget(g, -1000, -1000); };
    std::vector<std::string> frames;
    pt::OnFlip([&](int) {
        const std::string screen = ScreenOfFrame();
        frames.push_back(screen);
        pt::ClearDrawLog();
        const size_t n = frames.size();
        if (n == 1) {
            // Hold the left button on the "Starten" row: the next title frame starts a game.
            pt::MoveMouse(300, 410);
            pt::PressMouse(kMouseLeft);
        } else if (n == 2) {
            pt::ReleaseMouse(kMouseLeft);
            pt::PressKey(kKeyEscape);
            pt::ReleaseKey(kKeyEscape);
        } else if (n >= 3 && n <= 5) {
            pt::RequestClose();
        } else if (n > 20) {
            FAIL() << "the title loop did not end";
        }
    });
    auto title = std::make_shared<TTitleScreen>();
    title->Run();
    pt::OnFlip({});
    EXPECT_EQ(frames, (std::vector<std::string>{"title", "play", "pause", "play", "title"}));
    EXPECT_EQ(title->preview, nullptr) << "Leave releases the preview";
}

TEST_F(ScreenTest, TitlePreviewIsUpdatedOnceThenShiftedAndStaysStill) {
    WriteMap(0, OpenRows(40, 30));
    PopulateLevel = [](TPlayScreen& g, int) { AddTarget(g, -1000, -1000); };
    TTitleScreen title;
    title.Enter();
    EXPECT_EQ(title.preview->levelIndex, 1);
    EXPECT_EQ(title.preview->board->originX, 200);
    EXPECT_EQ(title.preview->board->originY, 200);
    pt::MoveMouse(100, 100);
    pt::PressMouse(kMouseLeft);
    title.Update();
    pt::ClearDrawLog();
    pt::MoveMouse(100, 150);  // not on a button row
    title.Draw();
    EXPECT_EQ(title.preview->board->originX, 200) << "the preview must not pan";
    const auto& log = pt::DrawLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].kind, pt::CallKind::Tile);
    EXPECT_EQ(log[0].state.originX, 200);
}

TEST_F(ScreenTest, WeiterPressIsStillSeenAsAClickAfterThePause) {
    Start(OpenRows(25, 19), [](TPlayScreen& g, int) { AddLight(g, 300, 410, 0); });
    auto light = All<TLight>()[0];
    int pauseFrames = 0;
    pt::OnFlip([&](int) {
        ++pauseFrames;
        if (pauseFrames == 1) {
            pt::MoveMouse(300, 410);  // on the "Weiter" row and on the light
            pt::PressMouse(kMouseLeft);
        } else if (pauseFrames > 5) {
            pt::RequestClose();
        }
    });
    pt::PressKey(kKeyEscape);
    pt::ReleaseKey(kKeyEscape);
    HudFrame();
    pt::OnFlip({});
    EXPECT_EQ(pauseFrames, 2) << "\"Weiter\" ends the pause after the frame in which it is held";
    EXPECT_EQ(hud->draggedLight, light) << "the press on \"Weiter\" reaches the tool bar as a click";
}

TEST_F(ScreenTest, EscapeResumesFromThePauseAndAPauseWithoutGameDrawsOnlyItsMenu) {
    TPauseScreen pause;
    pt::PressKey(kKeyEscape);
    pt::ReleaseKey(kKeyEscape);
    pause.Update();
    EXPECT_EQ(pause.finished, 1);

    TPauseScreen empty;
    pt::ClearDrawLog();
    empty.Draw();
    for (const auto& call : pt::DrawLog()) EXPECT_NE(call.kind, pt::CallKind::Image);
    EXPECT_EQ(Rects().size(), 3u);
}

TEST_F(ScreenTest, HoveringAButtonMakesItsBoxOpaque) {
    TPauseScreen pause;
    struct Case {
        int mouseY;
        std::vector<float> alphas;  // heading, "Weiter", "Beenden"
    };
    // The row reacts from one pixel above the box to its bottom edge (y - 1 to y + 36).
    for (const Case& c : {Case{300, {0.4f, 0.4f, 0.4f}}, Case{399, {0.4f, 1, 0.4f}},
                          Case{436, {0.4f, 1, 0.4f}}, Case{437, {0.4f, 0.4f, 0.4f}}}) {
        pt::MoveMouse(790, c.mouseY);  // far right: the padding makes the whole row react
        pt::ClearDrawLog();
        pause.Draw();
        auto rects = Rects();
        ASSERT_EQ(rects.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(rects[i].state.alpha, c.alphas[i]) << "mouse y " << c.mouseY;
    }
    EXPECT_EQ(pause.finished, 0) << "hovering without the button held does nothing";
}

TEST_F(ScreenTest, LabelBoxFollowsItsTextAndScaleAndAddsToTheAlphaInForce) {
    SetScale(2, 2);
    SetAlpha(0.2f);
    pt::ClearDrawLog();
    THud::DrawLabel(u"Spielpause", 10, 10);
    const auto& log = pt::DrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, pt::CallKind::Rect);
    // 10 characters: 80 + 20 wide; 16 / 2 + 20 high, both scaled by 2 when drawn.
    EXPECT_EQ(log[0].args, (std::vector<float>{10, 10, 100, 28}));
    EXPECT_FLOAT_EQ(log[0].state.alpha, 1.2f);
    EXPECT_EQ(log[0].state.scaleY, 2);
    EXPECT_EQ(log[1].kind, pt::CallKind::Text);
    EXPECT_EQ(log[1].args, (std::vector<float>{20, 20}));
    EXPECT_EQ(log[1].state.red, 255);
    EXPECT_EQ(log[1].state.blue, 255);
    EXPECT_FLOAT_EQ(GetAlpha(), 1);
    SetScale(1, 1);
}

}  // namespace
}  // namespace quorvex::test
