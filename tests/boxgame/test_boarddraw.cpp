// Board drawing on recorded calls: shapes and their insets, strip frames, teleport marks and the spin-in.
#include <cmath>

#include "boarddraw.h"
#include "fixture.h"
#include "teleport.h"

namespace zarnet::test {

using platform::ImageRef;
using pt::CallKind;
using pt::DrawCall;

namespace {

// One recorded Rect or Oval call: its colour from the draw state and its first four arguments as
// x, y, width and height.
struct Shape {
    CallKind kind;
    int r, g, b;
    float x, y, w, h;
};

// The draw log is kept in call order, and image, text and other calls are skipped, so indexes
// follow the shape drawing order.
std::vector<Shape> ShapesDrawn() {
    std::vector<Shape> shapes;
    for (const DrawCall& c : pt::DrawLog()) {
        if (c.kind != CallKind::Rect && c.kind != CallKind::Oval) continue;
        shapes.push_back(
            {c.kind, c.state.red, c.state.green, c.state.blue, c.args[0], c.args[1], c.args[2], c.args[3]});
    }
    return shapes;
}

// The size ASSERT ends the check before indexing past either vector. Positions are compared
// exactly because they are integer sums held in floats.
void ExpectShapes(const std::vector<Shape>& got, const std::vector<Shape>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("shape " + std::to_string(i));
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].r, want[i].r);
        EXPECT_EQ(got[i].g, want[i].g);
        EXPECT_EQ(got[i].b, want[i].b);
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].y, want[i].y);
        EXPECT_EQ(got[i].w, want[i].w);
        EXPECT_EQ(got[i].h, want[i].h);
    }
}

struct ImageDraw {
    int frame;
    float x, y;
};

// Only draws of the tileset count; the level image and other images are left out.
std::vector<ImageDraw> StripDraws() {
    std::vector<ImageDraw> draws;
    for (const DrawCall& c : CallsOf(CallKind::Image)) {
        if (c.image == TilesetImage.get()) draws.push_back({c.frame, c.args[0], c.args[1]});
    }
    return draws;
}

}  // namespace

class BoardDraw : public ZarnetTest {
protected:
    void SetUp() override {
        ZarnetTest::SetUp();
        OpenGameWindow();
    }
    // The log is cleared after loading, so a test sees only its own draws.
    void LoadStrip(int tile) {
        MakeDir("g.lev");
        WriteStrip("g.lev/gfx.png", tile);
        GroupPath = u"g.lev/";
        LoadTileset();
        ASSERT_NE(TilesetImage, nullptr);
        pt::ClearDrawLog();
    }
};

TEST_F(BoardDraw, ShapesHaveTheirColoursAndInsetsAndWalkwaysDrawNothing) {
    // Row 1, at y 44, holds "$" (box on floor), "*" (box on goal), "W" (box with nothing drawn
    // under it) and "B" (box on a wall), going by the shapes expected below. The walkway at x 34
    // on row 0 draws nothing.
    TBoard board = BoardFrom({"#_.o", "$*WB"});
    // The wall cell still draws in 60, 60, 60 with this bit set.
    board(0, 0) |= 8;  // bit 3 changes nothing
    DrawFloor(10, 20, board);
    // The player at (1, 0) sits at 10 + 24 = 34, 20. Its disc comes after every box, so it lies on
    // top.
    DrawPlayerAndBoxes(1, 0, 10, 20, board);
    ExpectShapes(ShapesDrawn(),
                 {
                     {CallKind::Rect, 60, 60, 60, 10, 20, 24, 24},     // wall
                     {CallKind::Rect, 0, 180, 0, 58, 20, 24, 24},      // floor
                     {CallKind::Rect, 0, 0, 0, 82, 20, 24, 24},        // goal: black cell,
                     {CallKind::Rect, 255, 255, 255, 83, 21, 22, 22},  // a white ring one pixel in,
                     {CallKind::Rect, 0, 0, 0, 84, 22, 20, 20},        // black inside
                     {CallKind::Rect, 0, 180, 0, 10, 44, 24, 24},      // box on floor: the floor
                     {CallKind::Rect, 0, 0, 0, 34, 44, 24, 24},        // box on goal: the goal
                     {CallKind::Rect, 255, 255, 255, 35, 45, 22, 22},
                     {CallKind::Rect, 0, 0, 0, 36, 46, 20, 20},
                     {CallKind::Rect, 60, 60, 60, 82, 44, 24, 24},  // box on wall: the wall
                     {CallKind::Rect, 160, 80, 0, 12, 46, 20, 20},  // the four boxes, inset by 2
                     {CallKind::Rect, 160, 80, 0, 36, 46, 20, 20},
                     {CallKind::Rect, 160, 80, 0, 60, 46, 20, 20},
                     {CallKind::Rect, 160, 80, 0, 84, 46, 20, 20},
                     {CallKind::Oval, 0, 0, 255, 34, 20, 24, 24},  // the player, a blue disc over everything
                 });
}

// Four floor rects plus two bars make 6 shapes. The first end's cell is at 100, 50, so its bar
// starts at x 109. The second end's cell is at 124, 74, so its bar starts at y 83.
TEST_F(BoardDraw, TeleportsAreYellowBarsOverTheFloorWithoutAStrip) {
    const TBoard board = BoardFrom({"..", ".."});
    TTeleport::Create(0, 0, 1, 1);
    DrawBoard(100, 50, board);
    const std::vector<Shape> shapes = ShapesDrawn();
    ASSERT_EQ(shapes.size(), 6u);
    // First end a vertical bar 9 pixels into its cell, second end a horizontal one, both after the floor.
    ExpectShapes({shapes.end() - 2, shapes.end()}, {{CallKind::Rect, 255, 255, 0, 109, 50, 6, 24},
                                                    {CallKind::Rect, 255, 255, 0, 124, 83, 24, 6}});
}

// Only 240 = 10 x 24 and 320 = 10 x 32 are ten tiles wide; 250 is no multiple of 24 and 216 holds
// nine. The tileset and TileSize are reset in each case so an earlier case cannot carry over.
TEST_F(BoardDraw, TheStripSetsTheCellSizeOnlyWhenTenFramesWide) {
    struct Case {
        const char* what;
        int tile, width;
        bool strip;
    };
    const Case cases[] = {
        {"240 x 24", 24, 240, true},
        {"320 x 32", 32, 320, true},
        {"250 x 24", 24, 250, false},
        {"nine frames", 24, 216, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TilesetImage = nullptr;
        TileSize = 24;
        MakeDir("g.lev");
        WriteStrip("g.lev/gfx.png", c.tile, 10, c.width);
        GroupPath = u"g.lev/";
        LoadTileset();
        ASSERT_EQ(TilesetImage != nullptr, c.strip);
        if (!c.strip) continue;
        EXPECT_EQ(TileSize, c.tile);
        ASSERT_EQ(TilesetImage->Frames(), 10);
        EXPECT_EQ(TilesetImage->width, c.tile);
        EXPECT_EQ(TilesetImage->handleX, 0);
        for (int frame = 0; frame < 10; ++frame) {
            // Each frame's centre pixel shows the red that StripRed gives for that frame, so
            // frames are cut from the strip left to right.
            EXPECT_EQ(TilesetImage->pixmaps[frame]->At(c.tile / 2, c.tile / 2)[0], StripRed(frame));
        }
    }
}

TEST_F(BoardDraw, APictureThatDoesNotDecodeGivesNoStrip) {
    MakeDir("g.lev");
    // The file is too short to decode and leaves no tileset; a directory with the same name leaves
    // none either.
    WriteBytes("g.lev/gfx.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0});
    GroupPath = u"g.lev/";
    LoadTileset();
    EXPECT_EQ(TilesetImage, nullptr);
    std::filesystem::remove(dir / "g.lev/gfx.png");
    MakeDir("g.lev/gfx.png");  // a directory of that name
    LoadTileset();
    EXPECT_EQ(TilesetImage, nullptr);
}

// The 4 x 4 board gives 16 cell draws, then 2 teleport ends, 2 boxes and the player: 21 in all.
TEST_F(BoardDraw, WithAStripEveryCellTeleportBoxAndThePlayerIsItsFrame) {
    LoadStrip(32);
    const TBoard board = BoardFrom({"#_.o", "$*..", "....", "...."});
    TTeleport::Create(2, 2, 3, 3);
    PlayerFacing = 2;
    DrawBoard(0, 10, board);
    DrawPlayerAndBoxes(3, 1, 0, 10, board);
    const std::vector<ImageDraw> draws = StripDraws();
    ASSERT_EQ(draws.size(), 16u + 2 + 2 + 1);
    // Box cells draw the frame of what lies under them: "$" the floor's 6 and "*" the goal's 7.
    const int floorFrames[] = {4, 5, 6, 7, 6, 7};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(draws[i].frame, floorFrames[i]) << i;
        EXPECT_EQ(draws[i].x, 32 * (i % 4));
        EXPECT_EQ(draws[i].y, 10 + 32 * (i / 4));
    }
    // Teleport ends use frame 9, at (2, 2) → 64, 10 + 64 = 74 and at (3, 3) → 96, 106.
    EXPECT_EQ(draws[16].frame, 9);
    EXPECT_EQ(draws[16].x, 64);
    EXPECT_EQ(draws[16].y, 74);
    EXPECT_EQ(draws[17].frame, 9);
    EXPECT_EQ(draws[17].x, 96);
    EXPECT_EQ(draws[17].y, 106);
    // Boxes use frame 8, on row 1 at y 10 + 32 = 42.
    EXPECT_EQ(draws[18].frame, 8);
    EXPECT_EQ(draws[18].y, 42);
    EXPECT_EQ(draws[19].frame, 8);
    EXPECT_EQ(draws[19].x, 32);
    EXPECT_EQ(draws[20].frame, 2);  // the player's facing
    EXPECT_EQ(draws[20].x, 96);
    EXPECT_EQ(draws[20].y, 42);
    // Every image is drawn in white.
    for (const DrawCall& c : CallsOf(CallKind::Image)) {
        EXPECT_EQ(c.state.red + c.state.green + c.state.blue, 3 * 255);
    }
}

TEST_F(BoardDraw, SpinInTurnsAndFadesBoxesAndPlayerInTwentyFourFrames) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "over the background" : "over black");
        // Tile 25 makes the handle 12.5, so the box at (0, 0) is drawn at 100 + 12, 200 + 12 and
        // the player at (1, 1) at 137, 237.
        LoadStrip(25);  // odd: the frames sit half a pixel up and left of their cells
        if (background) BackgroundImage = platform::CreateImage(8, 8);
        const ImageRef levelImage = platform::CreateImage(50, 50, 1, platform::kDynamicImage);
        const TBoard board = BoardFrom({"$.", ".."});
        std::vector<float> handles;
        pt::OnFlip([&](int) { handles.push_back(TilesetImage->handleX); });
        SpinIn(1, 1, 100, 200, levelImage, board);
        pt::OnFlip({});

        // 24 flips with the handle at 12.5 on each; afterwards handle, alpha and rotation are back
        // to 0, 1 and 0.
        EXPECT_EQ(pt::FlipCount(), 24);
        EXPECT_EQ(handles, std::vector<float>(24, 12.5f));
        EXPECT_EQ(TilesetImage->handleX, 0);
        EXPECT_EQ(TilesetImage->handleY, 0);
        EXPECT_EQ(platform::GetAlpha(), 1);
        EXPECT_EQ(platform::GetRotation(), 0);

        int frame = 0;
        for (const DrawCall& c : pt::DrawLog()) {
            if (c.kind == CallKind::Flip) {
                ++frame;
                continue;
            }
            // The frame counts the flips before the call, so the first frame turns by 0 and the
            // last by 23 x 15 = 345 degrees, at alpha 345 / 359.
            const float angle = 15.0f * frame;
            SCOPED_TRACE("frame " + std::to_string(frame));
            // Each frame starts with a Tile of the background when there is one, otherwise a Cls.
            if (c.kind == CallKind::Cls || c.kind == CallKind::Tile) {
                EXPECT_EQ(c.kind, background ? CallKind::Tile : CallKind::Cls);
            } else if (c.image == levelImage.get()) {
                EXPECT_EQ(c.args[0], 100);
                EXPECT_EQ(c.state.alpha, 1);
                EXPECT_EQ(c.state.rotation, 0);
            } else {
                ASSERT_EQ(c.image, TilesetImage.get());
                EXPECT_FLOAT_EQ(c.state.alpha, angle / 359.0f);
                EXPECT_EQ(c.state.rotation, angle);
                // Box on (0, 0), then the player on (1, 1), placed at cell corner + 12.
                EXPECT_EQ(c.args[0], c.frame == 8 ? 112 : 137);
                EXPECT_EQ(c.args[1], c.frame == 8 ? 212 : 237);
            }
        }
        EXPECT_EQ(frame, 24);
        // Both globals are cleared so the next pass starts without a background and loads its own
        // strip.
        BackgroundImage = nullptr;
        TilesetImage = nullptr;
    }
}

}  // namespace zarnet::test
