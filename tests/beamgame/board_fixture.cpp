// Shared fixture and helpers of the quorvex tests.
#include "board_fixture.h"

#include <cstdlib>
#include <fstream>

using namespace platform;

namespace quorvex::test {

void UseTestImages() {
    TilesetImage = CreateImage(32, 32, 3);
    // Each element image gets a mid handle, while the tileset and the two tool icons keep the
    // default handle that CreateImage gives them.
    auto centred = [](int w, int h) {
        ImageRef image = CreateImage(w, h);
        MidHandleImage(image);
        return image;
    };
    LightImage = centred(16, 16);
    BlackHoleImage = centred(32, 32);
    TargetImage = centred(24, 24);
    PortalToolIcon = CreateImage(64, 64);
    MirrorToolIcon = CreateImage(64, 64);
    MirrorImage = centred(8, 32);
    PortalImage = centred(32, 32);
    DiscoImage = centred(32, 32);
}

// The raw pointers stay valid only while `first` and the `next` links keep the segments alive; a
// null `first` gives an empty vector.
std::vector<TBeamSegment*> Chain(const std::shared_ptr<TBeamSegment>& first) {
    std::vector<TBeamSegment*> chain;
    for (TBeamSegment* s = first.get(); s; s = s->next.get()) chain.push_back(s);
    return chain;
}

void ExpectLoopCutAtTheDepthBound(const std::shared_ptr<TBeamSegment>& first, int beamLength) {
    const auto chain = Chain(first);
    ASSERT_FALSE(chain.empty());
    // If the loop had been cut early, the last depth would fall short; for example, beamLength 128
    // expects a final depth of 128 + PortalDepthReserve.
    EXPECT_EQ(chain.back()->depth, beamLength + PortalDepthReserve) << "the chain ended by itself";
    for (const TBeamSegment* s : chain) {
        // Segments shallower than beamLength may still carry energy; only those at or past it must
        // be spent.
        if (s->depth >= beamLength) {
            EXPECT_LE(s->energy, 0) << "depth " << s->depth;
        }
    }
}

// Width comes from the first row, so every row is read up to that length; an empty `rows` gives a
// 0×0 map with no cells.
std::vector<unsigned char> MapBytes(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows[0].size()) : 0;
    std::vector<unsigned char> bytes;
    // Writes the low byte first, e.g. width 2 becomes 2,0,0,0.
    auto put = [&](int v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>((v >> (8 * i)) & 255));
    };
    put(width);
    put(height);
    // Cells go column by column: rows {"#.", "A."} give 3,2 for x=0, then 0,0 for x=1. Any
    // character other than '#' or 'A' writes 0.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const char c = rows[y][x];
            bytes.push_back(c == '#' ? 3 : c == 'A' ? 2 : 0);
        }
    }
    return bytes;
}

std::vector<std::string> OpenRows(int width, int height) {
    return std::vector<std::string>(height, std::string(width, '.'));
}

void BoardTest::SetUp() {
    // Headless mode and the manual clock, which restarts at 0, are set before Graphics so the
    // window and all timing come up in test mode.
    pt::UseHeadless(true);
    pt::UseManualClock(true);
    pt::ResetInput();
    pt::OnFlip({});
    ResetRandForTesting();
    Graphics(800, 600, 0, 60, 0);
    SetBlend(3);
    UseTestImages();
    // Cleared after the images are made, so a test's draw log holds only its own drawing.
    pt::ClearDrawLog();
    // These globals outlive a test, so each one is reset here rather than left from the previous
    // test.
    PopulateLevel = nullptr;
    defaultBeamLength = 128;
    portalMaxDistance = 256;
    previousDir = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex_test_XXXXXX").string();
    // mkdtemp fills in the XXXXXX in `pattern` itself; if it fails, ASSERT ends SetUp before any
    // directory change.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::create_directories(dir / "level");
    // The game's relative level paths now resolve inside the temp dir.
    std::filesystem::current_path(dir);
}

void BoardTest::TearDown() {
    pt::OnFlip({});
    PopulateLevel = nullptr;
    EndGraphics();
    // The old directory is restored before removal, so the test never sits in a deleted directory;
    // the error_code overload keeps a failed delete from throwing.
    std::filesystem::current_path(previousDir);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void BoardTest::WriteLevel(int level, const std::vector<unsigned char>& bytes) {
    std::ofstream out(dir / "level" / ("map" + std::to_string(level)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The map file and the level row are both in place before Enter runs.
std::shared_ptr<TPlayScreen> BoardTest::Play(const std::vector<std::string>& rows, TLevelRow row) {
    WriteMap(0, rows);
    PopulateLevel = std::move(row);
    auto screen = std::make_shared<TPlayScreen>();
    screen->Enter();
    return screen;
}

// Each Add helper appends to the end of game.elements and returns a pointer that shares ownership
// with that list.
std::shared_ptr<TLight> AddLight(TPlayScreen& game, float x, float y, float angle) {
    auto light = std::make_shared<TLight>()->Create(&game, x, y, angle);
    game.elements.AddLast(light);
    return light;
}

std::shared_ptr<TTarget> AddTarget(TPlayScreen& game, float x, float y) {
    auto target = std::make_shared<TTarget>()->Create(&game, x, y);
    game.elements.AddLast(target);
    return target;
}

std::shared_ptr<TBlackHole> AddBlackHole(TPlayScreen& game, float x, float y) {
    auto hole = std::make_shared<TBlackHole>()->Create(&game, x, y);
    game.elements.AddLast(hole);
    return hole;
}

std::shared_ptr<TDiscoBall> AddDiscoBall(TPlayScreen& game, float x, float y) {
    auto ball = std::make_shared<TDiscoBall>()->Create(&game, x, y);
    game.elements.AddLast(ball);
    return ball;
}

std::shared_ptr<TMirror> AddMirror(TPlayScreen& game, float x, float y, float angle) {
    auto mirror = std::make_shared<TMirror>()->Create(&game, x, y, angle);
    game.elements.AddLast(mirror);
    return mirror;
}

std::shared_ptr<TPortalPair> AddPortalPair(TPlayScreen& game, float xA, float yA, int angleA, float xB,
                                           float yB, float angleB) {
    auto pair = std::make_shared<TPortalPair>()->Create(&game, xA, yA, angleA, xB, yB, angleB);
    game.elements.AddLast(pair);
    return pair;
}

}  // namespace quorvex::test
