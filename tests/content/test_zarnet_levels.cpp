// Every shipped zarnet level: read from the built files, its recorded solution played through the play loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boarddraw.h"
#include "fixture.h"
#include "group_text.h"
#include "highscore.h"
#include "level.h"
#include "levelsequence.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "playloop.h"
#include "teleport.h"

namespace zarnet::test {

namespace {

using namespace platform;

const std::string kData = ZARNET_DATA_DIR;
const std::string kContent = ZARNET_CONTENT_DIR;
const char* const kGroups[] = {"Lagerhalle", "Kellergang", "Tore"};

struct Recorded {
    std::string file;
    int steps = 0;
    std::string keys;
};

std::vector<Recorded> ReadSolutions(const std::string& group) {
    std::ifstream in(kContent + "/solutions/" + group + ".txt");
    EXPECT_TRUE(in) << "no recorded solutions for " << group;
    std::vector<Recorded> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Recorded entry;
        fields >> entry.file >> entry.steps >> entry.keys;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<zlevc::Level> ReadSource(const std::string& group) {
    std::ifstream in(kContent + "/" + group + ".txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const zlevc::ParseResult parsed = zlevc::ParseGroupText(text);
    EXPECT_TRUE(parsed.ok) << group << ": " << parsed.error;
    return parsed.levels;
}

int KeyOf(char letter) {
    switch (letter) {
        case 'L':
            return kKeyLeft;
        case 'R':
            return kKeyRight;
        case 'U':
            return kKeyUp;
        case 'D':
            return kKeyDown;
        default:
            ADD_FAILURE() << "unknown key letter '" << letter << "'";
            return kKeyEscape;
    }
}

}  // namespace

class ShippedLevels : public ZarnetTest {
protected:
    void SetUp() override {
        ZarnetTest::SetUp();
        OpenGameWindow();
    }

    // The level state as the level sequence sets it up from a loaded board.
    TLevelState Prepare(const TBoard& board, int startX, int startY) {
        TLevelState level;
        level.board = board;
        level.startBoard.assign(board.cells.begin(), board.cells.end());
        level.startX = level.playerX = startX;
        level.startY = level.playerY = startY;
        level.boardLeft = (640 - board.width * TileSize) / 2;
        level.boardTop = (480 - board.height * TileSize) / 2;
        level.levelImage = CreateImage(board.width * TileSize, board.height * TileSize, 1, kDynamicImage);
        FlushKeys();
        return level;
    }

    // Plays the keys one press a frame (a count of exactly one is what a frame acts on), then Escape.
    TPlayOutcome Play(TLevelState& level, const std::string& keys) {
        const int base = pt::FlipCount();
        pt::OnFlip([&, base](int count) {
            const std::size_t flip = static_cast<std::size_t>(count - base);
            if (flip <= keys.size()) {
                EXPECT_EQ(level.steps, static_cast<int>(flip) - 1) << "one key handled per frame";
                Tap(KeyOf(keys[flip - 1]));
            } else if (flip > keys.size() + 1) {
                // The frame that handles the last key ends the loop itself when it solves the level.
                Tap(kKeyEscape);
            }
        });
        const TPlayOutcome outcome = PlayLoop(level);
        pt::OnFlip({});
        return outcome;
    }
};

TEST_F(ShippedLevels, EveryRecordedSolutionSolvesItsLevelAtTheLastKeyAndTheChainEndsWithTheSource) {
    int levels = 0;
    for (const std::string group : kGroups) {
        const std::vector<zlevc::Level> source = ReadSource(group);
        const std::vector<Recorded> solutions = ReadSolutions(group);
        ASSERT_EQ(solutions.size(), source.size())
            << group << ": one recorded solution per level of the source";
        GroupPath = FromLatin1(kData + "/" + group + ".lev/");
        String name = u"init.bin";
        for (std::size_t i = 0; i < source.size(); ++i) {
            SCOPED_TRACE(group + " level " + std::to_string(i + 1));
            ASSERT_EQ(ToLatin1(name), zlevc::LevelFileName(i)) << "the chain follows the order of the source";
            ASSERT_EQ(solutions[i].file, ToLatin1(name));
            String next = u"unset";
            int startX = -1, startY = -1;
            TBoard board;
            LoadLevel(name, next, startX, startY, board);
            ASSERT_FALSE(board.Empty()) << "the built file loads";
            const zlevc::Level& want = source[i];
            EXPECT_EQ(startX, want.startX);
            EXPECT_EQ(startY, want.startY);
            ASSERT_EQ(board.width, want.width + want.width % 2);
            ASSERT_EQ(board.height, want.height + want.height % 2);
            for (int y = 0; y < want.height; ++y) {
                for (int x = 0; x < want.width; ++x) ASSERT_EQ(board(x, y), want.At(x, y)) << x << ", " << y;
            }
            ASSERT_EQ(Teleports.size(), want.teleports.size());

            ASSERT_FALSE(LevelSolved(board));
            TLevelState level = Prepare(board, startX, startY);
            const std::string& keys = solutions[i].keys;
            ASSERT_EQ(static_cast<int>(keys.size()), solutions[i].steps);
            EXPECT_EQ(Play(level, keys), TPlayOutcome::Solved)
                << "solved, not left with Escape after the keys";
            EXPECT_EQ(level.steps, static_cast<int>(keys.size())) << "solved exactly at the last key";
            EXPECT_TRUE(LevelSolved(level.board));
            ++levels;

            if (i + 1 == source.size()) {
                EXPECT_EQ(next, u"") << "the last level of the source names no successor";
            } else {
                EXPECT_EQ(ToLatin1(next), zlevc::LevelFileName(i + 1));
            }
            name = next;
        }
    }
    EXPECT_GE(levels, 30);
}

// A play frame over a themed level, composed from the pictures as the game loads them: the walkway frame
// drawn on the black clear and grabbed into the level image, that image drawn where the sequence centres
// the board, over the background tiled from the window's corner. Every walkway joined to the board's edge
// (the padding that makes the sides even, the cells around the outer wall) must come out as the background
// it covers, pixel for pixel, or the board shows a band or a shadow beside its walls.
TEST_F(ShippedLevels, WalkwaysOutsideTheWallsLookLikeTheBackgroundBehindThem) {
    const auto shown = [](const std::uint8_t* texel, int channel) { return texel[channel] * texel[3] / 255; };
    const auto wrap = [](int v, int size) { return (v % size + size) % size; };
    for (const std::string group : {"Lagerhalle", "Tore"}) {
        SCOPED_TRACE(group);
        GroupPath = FromLatin1(kData + "/" + group + ".lev/");
        LoadTileset();
        ASSERT_TRUE(TilesetImage) << "the group has a strip";
        const ImageRef background = LoadImage(GroupPath + u"hg.png", kAutoImageFlags);
        ASSERT_TRUE(background) << "the group has a background";
        const TPixmap& walkway = *TilesetImage->pixmaps[TileWalkway + 4];  // frames 4 to 7: the tile types
        const TPixmap& tile = *background->pixmaps[0];
        int outsideCells = 0;
        String name = u"init.bin";
        for (int levelNumber = 1; !name.empty() && levelNumber <= 100; ++levelNumber) {
            SCOPED_TRACE("level " + std::to_string(levelNumber));
            String next;
            int startX = 0, startY = 0;
            TBoard board;
            LoadLevel(name, next, startX, startY, board);
            ASSERT_FALSE(board.Empty());
            const TLevelState level = Prepare(board, startX, startY);
            std::vector<bool> outside(board.cells.size());
            std::vector<std::pair<int, int>> todo;
            for (int y = 0; y < board.height; ++y) {
                for (int x = 0; x < board.width; ++x) {
                    if (x == 0 || y == 0 || x == board.width - 1 || y == board.height - 1)
                        todo.emplace_back(x, y);
                }
            }
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                if (x < 0 || y < 0 || x >= board.width || y >= board.height) continue;
                const std::size_t at = static_cast<std::size_t>(y) * board.width + x;
                if (outside[at] || TileType(board(x, y)) != TileWalkway) continue;
                outside[at] = true;
                todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
            }
            int differing = 0;
            for (int y = 0; y < board.height; ++y) {
                for (int x = 0; x < board.width; ++x) {
                    if (!outside[static_cast<std::size_t>(y) * board.width + x]) continue;
                    ++outsideCells;
                    for (int v = 0; v < TileSize; ++v) {
                        for (int u = 0; u < TileSize; ++u) {
                            const int sx = level.boardLeft + x * TileSize + u,
                                      sy = level.boardTop + y * TileSize + v;
                            const std::uint8_t* w = walkway.At(u, v);
                            const std::uint8_t* b = tile.At(wrap(sx, tile.width), wrap(sy, tile.height));
                            bool same = true;
                            for (int c = 0; c < 3; ++c) same = same && shown(w, c) == shown(b, c);
                            if (!same && differing++ == 0) {
                                ADD_FAILURE() << "walkway cell " << x << ", " << y
                                              << " differs at window pixel " << sx << ", " << sy;
                            }
                        }
                    }
                }
            }
            EXPECT_EQ(differing, 0) << "pixels of walkways outside the walls unlike the background";
            name = next;
        }
        EXPECT_TRUE(name.empty()) << "the chain ends";
        EXPECT_GT(outsideCells, 0) << "some level has walkways outside its walls";
    }
}

// A whole group through the level sequence: its pictures, slides and spin-ins, the chain read by the game
// itself, one recorded key a play frame, and the name entry at the end with the group's total.
TEST_F(ShippedLevels, EveryGroupPlayedThroughEndsInTheNameEntryWithItsShortestTotal) {
    for (const std::string group : kGroups) {
        SCOPED_TRACE(group);
        std::string keys;
        int total = 0;
        for (const Recorded& r : ReadSolutions(group)) {
            keys += r.keys;
            total += r.steps;
        }
        // A copy of the group, so the table written at the end stays out of the build's folder.
        std::filesystem::copy(kData + "/" + group + ".lev", dir / (group + ".lev"));
        // Pointing at the group in the menu writes the default table, which any total beats.
        WriteDefaultHighscore(FromLatin1(group + ".lev"));
        GroupPath = FromLatin1(group + ".lev/");
        CurrentLevelFile = u"init.bin";
        const String totalPrefix = u"Schritte (gesamt): ";
        int frames = 0;
        bool typed = false;
        pt::OnFlip([&](int) {
            ++frames;
            for (const pt::DrawCall& call : pt::DrawLog()) {
                if (call.kind != pt::CallKind::Text) continue;
                // A play frame shows the steps so far: the next recorded key is the one after them.
                if (call.text.starts_with(totalPrefix)) {
                    const std::size_t done = std::stoul(ToLatin1(call.text.substr(totalPrefix.size())));
                    if (done < keys.size()) Tap(KeyOf(keys[done]));
                }
                if (call.text == u"Name:" && !typed) {
                    for (char c : std::string("tester")) pt::TypeChar(c);
                    typed = true;
                }
                if (call.text == u"TESTER") Tap(kKeyEnter);
            }
            pt::ClearDrawLog();
            if (frames > 200000) {
                ADD_FAILURE() << "the group does not end";
                Tap(kKeyEscape);
                Tap(kKeyEnter);
            }
        });
        PlayGroup();
        pt::OnFlip({});
        EXPECT_TRUE(typed) << "the name entry came";
        const std::vector<std::uint8_t> table = ReadBytes(group + ".lev/highscore.bin");
        ASSERT_EQ(table.size(), 56u);
        EXPECT_EQ(std::string(table.begin(), table.begin() + 10), "TESTER    ");
        const std::int32_t stored = table[10] | table[11] << 8 | table[12] << 16 | table[13] << 24;
        EXPECT_EQ(stored, total) << "place 1 holds the sum of the shortest solutions";
        EXPECT_EQ(CurrentLevelFile, u"") << "the chain ran to its end";
    }
}

}  // namespace zarnet::test
