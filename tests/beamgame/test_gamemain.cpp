// Start-up: window, the nine images in their roles, label padding, and the exits on broken data files.
#include <gtest/gtest.h>

#include <fstream>

#include "board_fixture.h"
#include "dataerror.h"
#include "gamemain.h"

using namespace quorvex;
using namespace quorvex::test;
using namespace platform;

namespace {

// The nine picture files under gfx; only tileset.png gets its own 96x32 pattern, and each of the
// other eight is written as a 20x10 sprite.
const char* const kImageFiles[] = {"tileset.png", "quorvex.png", "blackhole.png",  "button.png", "Portal.png",
                                   "Spiegel.png", "mirror.png",  "realportal.png", "disko.png"};

class GameMainTest : public BoardTest {
protected:
    // The base set-up runs before WriteData, since WriteData writes under dir.
    void SetUp() override {
        BoardTest::SetUp();
        WriteData();
        // Start-up assigns these; the test must see them set by GameMain itself.
        TilesetImage = LightImage = PortalToolIcon = nullptr;
        // Cleared so that the 104-space check below can only pass if GameMain filled it.
        LabelPadding.clear();
    }

    // The nine pictures and level 0, whole.
    void WriteData() {
        std::filesystem::create_directories(dir / "gfx");
        // A 96x32 tileset whose three cells are told apart by their red channel.
        auto tiles = CreatePixmap(96, 32, false);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 96; ++x) {
                std::uint8_t* p = tiles->At(x, y);
                // x / 32 is 0, 1 or 2 across the width, so the three cells get red 10, 110 and
                // 210; the first test reads these back at (5, 5) of each frame to prove the cells
                // were cut in order.
                p[0] = static_cast<std::uint8_t>(10 + 100 * (x / 32));
                p[1] = 20;
                p[2] = 30;
                p[3] = 255;
            }
        }
        ASSERT_TRUE(pt::SavePixmapPng(tiles, (dir / "gfx" / "tileset.png").string()));
        for (const char* name : kImageFiles) {
            // The tileset was written above; this loop must not overwrite it with a sprite.
            if (std::string(name) == "tileset.png") continue;
            // A 20x10 sprite gives a centred image the handle (10, 5), half of each side, as the
            // first test expects.
            auto sprite = CreatePixmap(20, 10, true);
            for (auto& byte : sprite->pixels) byte = 200;
            ASSERT_TRUE(pt::SavePixmapPng(sprite, (dir / "gfx" / name).string()));
        }
        // Level 0 as an open 25 by 19 board, so that the level file start-up reads exists.
        WriteMap(0, OpenRows(25, 19));
    }
};

TEST_F(GameMainTest, OpensTheWindowLoadsTheImagesAndRunsUntilClosed) {
    // The window the fixture opened is closed first, so the title and size checked below come from
    // GameMain's own start-up.
    EndGraphics();
    // Without this close request on the first flip the main loop would never return.
    pt::OnFlip([](int count) {
        if (count == 1) pt::RequestClose();
    });
    GameMain();
    EXPECT_EQ(AppTitle(), u"Quorvex");
    EXPECT_EQ(GraphicsWidth(), 800);
    EXPECT_EQ(GraphicsHeight(), 600);
    ASSERT_FALSE(pt::DrawLog().empty());
    // The first draw call already uses blend 3, so GameMain sets the blend before drawing
    // anything.
    EXPECT_EQ(pt::DrawLog()[0].state.blend, 3);

    ASSERT_NE(TilesetImage, nullptr);
    // A 96-wide tileset cut into 32x32 cells: 96 / 32 = 3 frames, each with its handle at the
    // corner.
    EXPECT_EQ(TilesetImage->Frames(), 3);
    EXPECT_EQ(TilesetImage->width, 32);
    EXPECT_EQ(TilesetImage->height, 32);
    EXPECT_EQ(TilesetImage->handleX, 0);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(TilesetImage->pixmaps[frame]->At(5, 5)[0], 10 + 100 * frame);
    }
    // These six roles are drawn centred; the tool icons below keep their handle at (0, 0).
    const ImageRef centred[] = {LightImage,  BlackHoleImage, TargetImage,
                                MirrorImage, PortalImage,    DiscoImage};
    for (const auto& image : centred) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->handleX, 10);
        EXPECT_EQ(image->handleY, 5);
    }
    for (const auto& icon : {PortalToolIcon, MirrorToolIcon}) {
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->handleX, 0);
        EXPECT_EQ(icon->handleY, 0);
    }
    // The light and target roles must hold different image objects.
    EXPECT_NE(LightImage, TargetImage);
    EXPECT_EQ(LabelPadding, String(104, u' '));
}

TEST_F(GameMainTest, LoadGameImageNamesTheFileItCannotUse) {
    {
        // The inner scope closes the stream, so the junk bytes are on disk before LoadGameImage
        // reads them.
        std::ofstream junk(dir / "gfx" / "junk.png", std::ios::binary);
        junk << "not a picture";
    }
    for (const char16_t* path : {u"gfx/junk.png", u"gfx/absent.png"}) {
        try {
            LoadGameImage(path);
            ADD_FAILURE() << "no error";
        } catch (const TDataError& error) {
            // The message must contain the path in system form, for both the undecodable and the
            // absent file.
            EXPECT_NE(std::string(error.what()).find(ToSystemPath(path)), std::string::npos) << error.what();
        }
    }
    // A good single picture loads as one frame, so the throws above come from the files
    // themselves.
    EXPECT_EQ(LoadGameImage(u"gfx/mirror.png")->Frames(), 1);
}

// Each broken data file ends the program with a message naming it and exit code 1.
TEST_F(GameMainTest, BrokenDataFilesEndTheProgramNamingTheFile) {
    // Each case breaks one file and gives a regex that the child's error output must match.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> breakIt;
        const char* message;
    };
    // Two-cell tileset: 64 / 32 gives 2 frames, fewer than the three the tileset needs.
    const Case cases[] = {
        {"missing image", [](const auto& d) { std::filesystem::remove(d / "gfx" / "disko.png"); },
         "gfx/disko.png"},
        {"undecodable image",
         [](const auto& d) { std::ofstream(d / "gfx" / "Spiegel.png", std::ios::binary) << "garbage"; },
         "gfx/Spiegel.png"},
        {"tileset of two cells",
         [](const auto& d) { pt::SavePixmapPng(CreatePixmap(64, 32), (d / "gfx" / "tileset.png").string()); },
         "gfx/tileset.png.*fewer than three"},
        {"missing level file", [](const auto& d) { std::filesystem::remove(d / "level" / "map0"); },
         "level/map0"},
        {"level file cut short",
         [](const auto& d) {
             // Only ten bytes are written, so the level file ends before its contents and the
             // message must say shorter.
             std::ofstream(d / "level" / "map0", std::ios::binary).write("\x19\0\0\0\x13\0\0\0\0\0", 10);
         },
         "level/map0.*shorter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteData();  // the child breaks the files in the shared directory
        // The break, EndGraphics and GameMain all run inside the death-test child; the child must
        // exit with code 1.
        EXPECT_EXIT(
            {
                c.breakIt(dir);
                EndGraphics();
                GameMain();
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

}  // namespace
