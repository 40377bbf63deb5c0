// A real play frame through the OpenGL path: shape-drawn board with a teleport, boxes, player and counters.
#include <gtest/gtest.h>

#include "boarddraw.h"
#include "fixture.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "playloop.h"
#include "teleport.h"

namespace zarnet::test {

using namespace platform;

namespace {

// A pixel's first three channels from the grabbed frame; the equality counts white pixels below,
// and the stream operator puts the colour into failure messages.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

}  // namespace

class BoardPixels : public ::testing::Test {
protected:
    // Headless mode is switched off before Graphics opens the 640 x 480 window, so the board,
    // boxes and counters below go through the real OpenGL path. Alpha blending is set because the
    // probes expect the counters box half blended over the floor.
    void SetUp() override {
        pt::UseHeadless(false);
        ResetProgramState();
        AppTitle(u"Zarnet");
        Graphics(640, 480, 0, 60, 0);
        SetBlend(kAlphaBlend);
    }
    void TearDown() override {
        EndGraphics();
        ResetProgramState();
    }

    // This is valid only once `screen` holds a grabbed frame, and it reads channels 0 to 2 as red,
    // green and blue.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = screen->At(x, y);
        return {p[0], p[1], p[2]};
    }

    PixmapRef screen;
};

TEST_F(BoardPixels, AShapeDrawnPlayFrame) {
    // Rows 0 and 1 lie under the counters (200 x 50); the cells of interest are on rows 2 and 3.
    TLevelState level;
    // With 24-pixel cells, row 2 holds a wall at x 0, a walkway at 24, a goal at 48, a box at 72
    // and a box on a goal at 96. The teleport's first end is at x 120 on row 2, its second at x
    // 144 on row 3 (y 72), and the player is at x 168 on row 2.
    level.board = BoardFrom({"..........", "..........", "#_o$*.....", ".........."});
    TTeleport::Create(5, 2, 6, 3);
    level.playerX = 7;
    level.playerY = 2;
    level.steps = 3;
    level.totalSteps = 40;
    // The level image as the sequence makes it: floor and teleports drawn, grabbed, never shown.
    level.levelImage = CreateImage(10 * 24, 4 * 24, 1, kDynamicImage);
    Cls();
    DrawBoard(0, 0, level.board);
    SetColor(255, 255, 255);
    GrabImage(level.levelImage, 0, 0, 0);
    // The play frame.
    SetClsColor(0, 0, 0);
    Cls();
    SetColor(255, 255, 255);
    DrawImage(level.levelImage, 0, 0, 0);
    DrawPlayerAndBoxes(level.playerX, level.playerY, 0, 0, level.board);
    DrawStepCounters(level);
    // The back buffer is grabbed before any flip, so it holds exactly this frame.
    screen = GrabBackBuffer();
    ASSERT_EQ(screen->width, 640);

    const Rgb black{0, 0, 0}, white{255, 255, 255}, green{0, 180, 0}, brown{160, 80, 0}, yellow{255, 255, 0};
    struct Probe {
        const char* what;
        int x, y;
        Rgb want;
    };
    // The coordinates follow from the layout. The goal cell starts at 48, its ring at 49 and its
    // black inside at 50. The box cell starts at 72 and the box, inset by 2, at 74. The vertical
    // bar covers x 129 to 134 and the horizontal one y 81 to 86. The counters box dims the floor's
    // 180 green to 90.
    const Probe probes[] = {
        {"wall", 12, 60, {60, 60, 60}},
        {"walkway: nothing drawn", 36, 60, black},
        {"goal edge", 48, 60, black},
        {"goal ring", 49, 60, white},
        {"goal ring, lower corner", 49, 70, white},
        {"goal inside", 50, 60, black},
        {"goal middle", 60, 60, black},
        {"box margin shows the floor", 73, 60, green},
        {"box", 74, 60, brown},
        {"box middle", 84, 60, brown},
        {"box on a goal: ring in its margin", 97, 60, white},
        {"box on a goal", 98, 60, brown},
        {"first end: left of its bar", 128, 60, green},
        {"first end: vertical bar", 129, 60, yellow},
        {"first end: bar to the cell's bottom", 131, 71, yellow},
        {"first end: right of its bar", 135, 60, green},
        {"second end: above its bar", 155, 80, green},
        {"second end: horizontal bar", 155, 81, yellow},
        {"second end: bar to the cell's left", 144, 86, yellow},
        {"second end: below its bar", 155, 87, green},
        {"player: blue disc", 180, 60, {0, 0, 255}},
        {"player cell corner: the floor", 169, 70, green},
        {"outside the board", 300, 300, black},
        {"counters box: half-dark floor", 150, 12, {0, 90, 0}},
        {"right of the counters box", 205, 12, green},
    };
    // Each channel may be off by 1, which allows for rounding in blending.
    for (const Probe& p : probes) {
        const Rgb got = At(p.x, p.y);
        EXPECT_NEAR(got.r, p.want.r, 1) << p.what << ": " << got;
        EXPECT_NEAR(got.g, p.want.g, 1) << p.what << ": " << got;
        EXPECT_NEAR(got.b, p.want.b, 1) << p.what << ": " << got;
    }
    // The counter texts are white glyphs in the box.
    int lit = 0;
    // Rows 0 and 1 are plain floor and the box spans x 0 to 199, so white pixels here can only
    // come from glyphs.
    for (int y = 5; y < 41; ++y) {
        for (int x = 5; x < 200; ++x) lit += At(x, y) == white;
    }
    EXPECT_GT(lit, 200);
}

}  // namespace zarnet::test
