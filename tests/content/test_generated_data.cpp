// The data the build lays beside quorvex: the nine pictures and the sixteen level files.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "map_text.h"
#include "png_picture.h"

namespace {

// Root of the built data. Pictures are read from its gfx folder and level files from its level
// folder.
const std::filesystem::path kData = QUORVEX_DATA_DIR;

using content_test::Picture;

// DecodePng records a non-fatal failure and returns a picture of width 0 when the file does not
// decode, so callers check the width before they index pixels.
Picture Decode(const std::string& name) { return content_test::DecodePng((kData / "gfx" / name).string()); }

// The upper bounds 96 and 64 are the widest size (the tileset) and the tallest size (a tool bar
// slot) fixed by the next test. A missing or undecodable file leaves width 0 and fails the
// EXPECT_GT.
TEST(GeneratedPictures, AllNineExistUnderTheirExactNames) {
    const char* names[] = {"tileset.png", "quorvex.png", "blackhole.png",  "button.png", "Portal.png",
                           "Spiegel.png", "mirror.png",  "realportal.png", "disko.png"};
    for (const char* name : names) {
        EXPECT_TRUE(std::filesystem::is_regular_file(kData / "gfx" / name)) << name;
        const Picture p = Decode(name);
        EXPECT_GT(p.width, 0) << name;
        EXPECT_LE(p.width, 96) << name;
        EXPECT_LE(p.height, 64) << name;
    }
}

// Sizes that the game's geometry depends on.
TEST(GeneratedPictures, SizesMatchTheBoardGeometry) {
    // The reason travels with each case, so a failure message says which part of the geometry the
    // size serves.
    struct Case {
        const char* name;
        int width, height;
        const char* why;
    };
    const Case cases[] = {
        {"tileset.png", 96, 32, "three 32x32 cells: floor, absorbing wall, reflecting wall"},
        {"realportal.png", 32, 32, "a portal end fills its floor cell"},
        {"Portal.png", 64, 64, "a tool bar slot is 64x64"},
        {"Spiegel.png", 64, 64, "a tool bar slot is 64x64"},
        {"mirror.png", 10, 32, "the mirror line is 32 px long, along the picture's vertical axis"},
    };
    for (const Case& c : cases) {
        const Picture p = Decode(c.name);
        EXPECT_EQ(p.width, c.width) << c.name << ": " << c.why;
        EXPECT_EQ(p.height, c.height) << c.name << ": " << c.why;
    }
}

// Checks a 96x32 strip of three 32x32 cells. Each cell is compared by its mean brightness and its
// mean red-minus-blue.
TEST(GeneratedPictures, TilesetIsOpaqueWithoutPureBlackAndItsCellsDiffer) {
    const Picture p = Decode("tileset.png");
    // Fatal guard: the loops below read all 96x32 pixels, so a failed or narrower decode must stop
    // the test here.
    ASSERT_EQ(p.width, 96);
    // Without an alpha channel the loader turns pure black transparent: walls would show beams through.
    EXPECT_FALSE(p.fileHasAlpha);
    // One slot per cell. x / 32 maps columns 0–31, 32–63 and 64–95 to slots 0, 1 and 2.
    double luma[3] = {0, 0, 0}, red[3] = {0, 0, 0};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 96; ++x) {
            const std::uint8_t* px = p.At(x, y);
            EXPECT_FALSE(px[0] == 0 && px[1] == 0 && px[2] == 0) << "pure black at " << x << "," << y;
            // Dividing by 1024, the pixel count of one cell, turns each sum into the cell's mean.
            // For example, a grey pixel of 100,100,100 adds 100/1024.
            luma[x / 32] += (0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2]) / 1024;
            // Positive for warm pixels and negative for blue ones. For example, 120,40,60 adds
            // 60/1024.
            red[x / 32] += (px[0] - px[2]) / 1024.0;
        }
    }
    // The reflecting wall is bright metal, floor and absorbing wall are dark; the absorbing wall is
    // warmer (plum) than the blue floor.
    EXPECT_GT(luma[2], 3 * luma[0]);
    EXPECT_GT(luma[2], 3 * luma[1]);
    // The absorbing wall's mean red-minus-blue must beat the floor's by more than 8 levels.
    EXPECT_GT(red[1], red[0] + 8);
}

// Every sprite must carry an alpha channel, have transparent top-left and bottom-right corners,
// and not be nearly empty.
TEST(GeneratedPictures, SpritesHaveAlphaAndTransparentCorners) {
    for (const char* name : {"quorvex.png", "blackhole.png", "button.png", "Portal.png", "Spiegel.png",
                             "mirror.png", "realportal.png", "disko.png"}) {
        const Picture p = Decode(name);
        ASSERT_GT(p.width, 0) << name;
        EXPECT_TRUE(p.fileHasAlpha) << name;
        EXPECT_EQ(p.Alpha(0, 0), 0) << name;
        EXPECT_EQ(p.Alpha(p.width - 1, p.height - 1), 0) << name;
        // MeanAlpha divides by area times 255, so 0.05 means the alpha sum exceeds 5% of full
        // opacity. For a 32x32 sprite that is above 0.05 × 1024 × 255 ≈ 13056.
        EXPECT_GT(p.MeanAlpha(0, 0, p.width, p.height), 0.05) << name << " is nearly empty";
    }
}

// The game turns these by an angle whose 0 points right; the pictures must agree.
TEST(GeneratedPictures, OrientedSpritesFaceTheWayTheGameTurnsThem) {
    const Picture light = Decode("quorvex.png");
    // The width is fixed before sampling x = 30, which also stops the test on a failed decode.
    ASSERT_EQ(light.width, 32);
    // The middle row, row 16, must be mostly opaque near the right edge and mostly transparent
    // near the left edge.
    EXPECT_GT(light.Alpha(30, 16), 200) << "the light's barrel points right";
    EXPECT_LT(light.Alpha(1, 16), 100);

    const Picture mouth = Decode("realportal.png");
    // Compares the mean alpha of the rightmost 8 columns with that of the leftmost 8 columns, over
    // the full 32 rows.
    EXPECT_GT(mouth.MeanAlpha(24, 0, 32, 32), 2 * mouth.MeanAlpha(0, 0, 8, 32))
        << "the mouth is on the right side";

    const Picture mirror = Decode("mirror.png");
    // Column 5 is the middle of the 10-pixel width. Rows 2 to 29 must be fully opaque, while the
    // edge columns 0 and 9 stay almost empty.
    for (int y = 2; y < 30; ++y) EXPECT_EQ(mirror.Alpha(5, y), 255) << "mirror line at row " << y;
    EXPECT_LT(mirror.MeanAlpha(0, 0, 1, 32), 0.05);
    EXPECT_LT(mirror.MeanAlpha(9, 0, 10, 32), 0.05);
}

// ---- level files ----

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps every byte as stored. The iterator pair reads the whole file into the
    // vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parses the text source of one level. A parse error is recorded without stopping the test, and
// parsed.map is still returned.
mapc::WallMap LoadSourceMap(int level) {
    std::ifstream in(std::filesystem::path(QUORVEX_LEVEL_SOURCES) / ("map" + std::to_string(level) + ".txt"),
                     std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mapc::ParseResult parsed = mapc::ParseMapText(text);
    EXPECT_TRUE(parsed.ok) << "map" << level << ".txt: " << parsed.error;
    return parsed.map;
}

// Reads each built file, checks its header against its length, then compares every byte with a
// fresh encoding of the source. A source edited without rebuilding shows up as stale.
TEST(GeneratedLevels, SixteenFilesCompiledFromTheCurrentSources) {
    for (int level = 0; level < 16; ++level) {
        const auto path = kData / "level" / ("map" + std::to_string(level));
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        const std::vector<std::uint8_t> bytes = ReadBytes(path);
        // Fatal guard: the header reads bytes 0 to 7.
        ASSERT_GE(bytes.size(), 8u) << path;
        // Little-endian 32-bit value. For example, bytes 25,0,0,0 give 25, so a 25x19 map must be
        // 8 + 475 = 483 bytes long.
        const int width = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
        const int height = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24;
        EXPECT_EQ(bytes.size(), 8u + static_cast<size_t>(width) * height) << path;
        EXPECT_EQ(bytes, mapc::EncodeLevelFile(LoadSourceMap(level))) << path << " is stale";
    }
}

// Where the game's level table puts the elements that beams meet (lights, targets, black holes,
// disco balls), per level; the maps are drawn around them.
struct Spot {
    // Pixel coordinates on the board, where a cell is 32 pixels.
    float x, y;
};
struct LevelSpots {
    std::vector<Spot> spots;
};

// The vector index is the level number. The list holds fifteen entries, levels 0 to 14, and the
// floor test loops over exactly this size.
std::vector<LevelSpots> ElementSpots() {
    std::vector<LevelSpots> levels = {
        {{{64, 64}, {400, 64}}},
        {{{405, 70}, {100, 350}}},
        {{{500, 360}, {70, 300}, {180, 200}, {280, 300}, {500, 250}}},
        {{{100, 100}, {200, 400}, {300, 500}, {400, 300}, {500, 500}, {550, 100}}},
        {{{100, 100}, {550, 200}, {100, 400}, {550, 320}, {550, 500}}},
        {{{240, 80},
          {240, 400},
          {424, 251},
          {50, 276},
          {49, 409},
          {54, 551},
          {189, 566},
          {304, 571},
          {353, 475},
          {416, 391},
          {331, 56}}},
        {{{730, 310}, {80, 100}}},
        {{{520, 60}, {300, 550}, {100, 60}}},
        {{{200, 250}, {80, 60}, {70, 500}, {565, 550}, {400, 300}, {600, 300}}},
        {{{840, 900}, {633, 142}, {120, 100}, {412, 115}, {860, 110}, {840, 460}}},
        {{{870, 80}, {885, 482}, {872, 892}, {100, 100}, {100, 490}, {100, 860}}},
        {{{1200, 220}, {80, 200}}},
        {{{230, 80}, {380, 80}, {180, 550}, {420, 550}}},
        {{{100, 80}, {60, 410}, {60, 250}}},
        {{{1200, 64}, {1200, 209}, {1200, 397}, {1200, 566}, {200, 100}, {200, 210}, {200, 400}, {200, 560}}},
    };
    // Adds x = 200, 400, …, 1200, six columns each at y = 90 and y = 350, giving level 11 twelve
    // more spots.
    for (int x = 200; x <= 1200; x += 200) {
        levels[11].spots.push_back({static_cast<float>(x), 90});
        levels[11].spots.push_back({static_cast<float>(x), 350});
    }
    return levels;
}

// floor makes slightly negative coordinates fall in cell -1 rather than cell 0. Points off the
// board are not walls, so the border checks in the floor test are what keep spots inside. For
// example, (70, 300) falls in cell (2, 9).
bool IsWall(const mapc::WallMap& map, float x, float y) {
    const int cx = static_cast<int>(std::floor(x / 32)), cy = static_cast<int>(std::floor(y / 32));
    return cx >= 0 && cy >= 0 && cx < map.width && cy < map.height && map.At(cx, cy) != mapc::kEmptyCell;
}

// Samples nine points: the spot itself plus offsets of ±14 px horizontally, vertically and
// diagonally.
TEST(GeneratedLevels, ElementsStandOnFloorInsideTheBoard) {
    const std::vector<LevelSpots> levels = ElementSpots();
    for (int level = 0; level < static_cast<int>(levels.size()); ++level) {
        const mapc::WallMap map = LoadSourceMap(level);
        for (const Spot& s : levels[level].spots) {
            // The element and a ring 14 px round it (a target's reach) lie on floor, inside the border.
            for (float dx : {-14.0f, 0.0f, 14.0f})
                for (float dy : {-14.0f, 0.0f, 14.0f})
                    EXPECT_FALSE(IsWall(map, s.x + dx, s.y + dy))
                        << "level " << level << ": element at (" << s.x << ", " << s.y << ") touches a wall";
            EXPECT_GE(s.x, 32) << "level " << level;
            EXPECT_GE(s.y, 32) << "level " << level;
            // Keeps a spot clear of the outer cell. For example, a 25-cell-wide map allows x only
            // below 768.
            EXPECT_LT(s.x, 32.0f * map.width - 32) << "level " << level;
            EXPECT_LT(s.y, 32.0f * map.height - 32) << "level " << level;
        }
    }
}

// 800x600 px means at least 25x19 cells, since 600/32 = 18.75 rounds up to 19. Levels 9, 10, 11
// and 14 must exceed the window in at least one direction.
TEST(GeneratedLevels, BoardsFillTheWindowAndTheLargeOnesPan) {
    for (int level = 0; level < 16; ++level) {
        const mapc::WallMap map = LoadSourceMap(level);
        EXPECT_GE(32 * map.width, 800) << "level " << level;
        EXPECT_GE(32 * map.height, 600) << "level " << level;
    }
    for (int level : {9, 10, 11, 14}) {
        const mapc::WallMap map = LoadSourceMap(level);
        EXPECT_TRUE(32 * map.width > 800 || 32 * map.height > 600) << "level " << level << " must pan";
    }
}

}  // namespace
