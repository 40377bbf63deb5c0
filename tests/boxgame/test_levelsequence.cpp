// The level sequence: pictures of the group, slides and spin-in, the chain of files, totals and endings.
#include <array>
#include <deque>
#include <functional>

#include "fixture.h"
#include "highscore.h"
#include "levelsequence.h"
#include "platform/input.h"
#include "teleport.h"

namespace zarnet::test {

using namespace platform;
using pt::CallKind;
using pt::DrawCall;

namespace {

// A level solved by pushing its box `pushes` times to the right, from the player's start at (0, 0).
TBoard PushLevel(int pushes, int height = 2) {
    const int width = (pushes + 3) / 2 * 2;
    std::vector<std::string> rows(height, std::string(width, '.'));
    rows[0][1] = '$';
    rows[0][1 + pushes] = 'o';
    return BoardFrom(rows);
}

bool StartsWith(const String& text, const String& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

class Sequence : public ZarnetTest {
protected:
    void SetUp() override {
        ZarnetTest::SetUp();
        OpenGameWindow();
        UseGroup("g.lev");
        CurrentLevelFile = u"init.bin";
    }

    void WriteLevel(const std::string& name, const std::string& successor, const TBoard& board,
                    const std::vector<TTeleportRecord>& teleports = {}) {
        WriteBytes("g.lev/" + name, LevelBytes(successor, board, 0, 0, teleports));
    }

    // Plays with a scripted player: after every play frame the next key of `keys` is tapped (0 taps nothing,
    // for the frame that solves a level); on the name-entry screen `name` is typed and Enter pressed.
    void Play(std::deque<int> keys, const std::string& name = "") {
        // The hook runs as a copy: its state lives here.
        keysLeft = std::move(keys);
        named = errorShown = false;
        grabbed.clear();
        std::size_t seen = 0;
        pt::OnFlip([this, &seen, name](int) {
            const auto& log = pt::DrawLog();
            bool playFrame = false, nameEntry = false, errorScreen = false;
            for (; seen < log.size(); ++seen) {
                if (log[seen].kind == CallKind::Grab) {
                    // Size and flags of the image while it lives (the sequence drops it when the level ends).
                    const TImage* image = log[seen].image;
                    grabbed.push_back(
                        {image->width, image->height, image->flags & (kMaskedImage | kFilteredImage)});
                }
                if (log[seen].kind != CallKind::Text) continue;
                playFrame |= StartsWith(log[seen].text, u"Schritte: ");
                if (StartsWith(log[seen].text, u"Punkte: ")) {
                    nameEntry = true;
                    totalShown = log[seen].text;
                }
                errorScreen |= log[seen].text == u"Fehler:";
            }
            if (playFrame && !keysLeft.empty()) {
                if (keysLeft.front() != 0) Tap(keysLeft.front());
                keysLeft.pop_front();
            }
            // One character is taken a frame: Enter follows once all are in.
            if (nameEntry && !named) {
                for (char c : name) pt::TypeChar(c);
                named = true;
                entryFrames = 0;
            }
            if (nameEntry && ++entryFrames == static_cast<int>(name.size()) + 1) Tap(kKeyEnter);
            errorShown |= errorScreen;
            if (pt::FlipCount() > 5000) {
                ADD_FAILURE() << "the group does not end";
                Tap(kKeyEscape);
                Tap(kKeyEnter);
            }
        });
        // The error screen waits for a key: one comes while it sleeps.
        pt::OnSleep([this](std::int64_t) {
            if (errorShown) Tap(kKeySpace);
        });
        PlayGroup();
        pt::OnFlip({});
        pt::OnSleep({});
    }

    // The x and alpha of every draw of the level image in the frames that draw it, in order.
    std::vector<std::pair<float, float>> LevelImageDraws(const std::vector<int>& grabs, int from,
                                                         int to) const {
        std::vector<std::pair<float, float>> draws;
        const auto& log = pt::DrawLog();
        for (int i = from; i < to; ++i) {
            const DrawCall& c = log[i];
            if (c.kind == CallKind::Image && c.image == log[grabs.front()].image)
                draws.push_back({c.args[0], c.state.alpha});
        }
        return draws;
    }

    std::deque<int> keysLeft;
    std::vector<std::array<int, 3>> grabbed;
    bool named = false;
    int entryFrames = 0;
    bool errorShown = false;
    String totalShown;
};

TEST_F(Sequence, SlidesInAndOutAroundTheCentredBoardInFramesOf25Pixels) {
    struct Case {
        int width, height, left, top, frames;
    };
    const Case cases[] = {{10, 8, 200, 144, 18}, {20, 20, 80, 0, 23}, {40, 30, -160, -120, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        pt::ClearDrawLog();
        CurrentLevelFile = u"init.bin";
        TBoard board = PushLevel(1, c.height);
        TBoard wide(c.width, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) wide(x, y) = x < board.width ? board(x, y) : TileFloor;
        }
        WriteLevel("init.bin", "", wide);
        Play({kKeyRight, 0});

        // Grabs: the level image twice before play (before and after the slide-in), then the solved board.
        std::vector<int> grabs, flips;
        const auto& log = pt::DrawLog();
        for (int i = 0; i < static_cast<int>(log.size()); ++i) {
            if (log[i].kind == CallKind::Grab) grabs.push_back(i);
            if (log[i].kind == CallKind::Flip) flips.push_back(i);
        }
        ASSERT_EQ(grabs.size(), 3u);
        for (int g : grabs) EXPECT_EQ(log[g].args, (std::vector<float>{float(c.left), float(c.top)}));
        ASSERT_EQ(grabbed.size(), 3u);
        EXPECT_EQ(grabbed[0], (std::array<int, 3>{c.width * 24, c.height * 24, 0}));

        const auto in = LevelImageDraws(grabs, grabs[0], grabs[1]);
        ASSERT_EQ(static_cast<int>(in.size()), c.frames);
        const float distance = 640.0f - c.left;
        for (int k = 0; k < c.frames; ++k) {
            EXPECT_EQ(in[k].first, 640 - 25 * k);
            EXPECT_FLOAT_EQ(in[k].second, 1 - (640 - 25 * k - c.left) / distance);
        }
        EXPECT_GE(in.back().first, c.left);
        EXPECT_LT(in.back().first, c.left + 25);

        // After the solved redraw: one flip, then the slide-out from the board's place to the left.
        const auto out = LevelImageDraws(grabs, grabs[2], static_cast<int>(log.size()));
        ASSERT_EQ(static_cast<int>(out.size()), c.frames);
        for (int k = 0; k < c.frames; ++k) {
            EXPECT_EQ(out[k].first, c.left - 25 * k);
            EXPECT_FLOAT_EQ(out[k].second, (640 - 25 * k - c.left) / distance);
        }
        EXPECT_EQ(GetAlpha(), 1);
        EXPECT_TRUE(Teleports.empty());
    }
}

TEST_F(Sequence, AChainIsPlayedInOrderAndItsTotalGoesToTheNameEntry) {
    WriteDefaultHighscore(u"g.lev");
    WriteLevel("init.bin", "b.bin", PushLevel(1));
    WriteLevel("b.bin", "c.bin", PushLevel(2));
    WriteLevel("c.bin", "", PushLevel(3));
    // Level 1 in 1 + 2 bumps = 3 steps, level 2 in 2, level 3 in 3 + 1 bump = 4: 9 in all.
    Play({kKeyUp, kKeyLeft, kKeyRight, 0, kKeyRight, kKeyRight, 0, kKeyLeft, kKeyRight, kKeyRight, kKeyRight,
          0},
         "ab1");
    EXPECT_EQ(totalShown, u"Punkte: 9");
    TNames names;
    TScores scores;
    LoadHighscore(u"g.lev", names, scores);
    EXPECT_EQ(names, (TNames{u"AB1       ", u"UNBEKANNT ", u"UNBEKANNT ", u"UNBEKANNT "}));
    EXPECT_EQ(scores[0], 9);
    EXPECT_EQ(CurrentLevelFile, u"");
}

TEST_F(Sequence, LeavingAtTheLastLevelDropsTheTotal) {
    WriteDefaultHighscore(u"g.lev");
    const auto before = ReadBytes("g.lev/highscore.bin");
    WriteLevel("init.bin", "b.bin", PushLevel(1));
    WriteLevel("b.bin", "", PushLevel(2), {{3, 1, 2, 1}});
    Play({kKeyRight, 0, kKeyRight, kKeyEscape});
    EXPECT_FALSE(named);
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), before);
    EXPECT_EQ(CurrentLevelFile, u"b.bin");
    EXPECT_TRUE(Teleports.empty());
    EXPECT_TRUE(Blacklist.empty());
}

TEST_F(Sequence, ABrokenFileAtAnyLevelShowsTheErrorScreenAndBlacklistsTheGroup) {
    for (const bool atFirst : {true, false}) {
        SCOPED_TRACE(atFirst ? "init.bin missing" : "the successor missing");
        Blacklist.clear();
        WriteDefaultHighscore(u"g.lev");
        std::filesystem::remove(dir / "g.lev/init.bin");
        if (!atFirst) WriteLevel("init.bin", "gone.bin", PushLevel(1), {{0, 1, 1, 1}});
        CurrentLevelFile = u"init.bin";
        pt::ClearDrawLog();
        Play({kKeyRight, 0});
        std::vector<String> texts;
        for (const DrawCall& c : CallsOf(CallKind::Text)) texts.push_back(c.text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), u"Leveldatei korrupt"), texts.end());
        EXPECT_EQ(Blacklist, std::vector<String>{u"g.lev"});
        EXPECT_FALSE(named);
        EXPECT_TRUE(Teleports.empty());
    }
}

// A chain that comes back to a file it played, with no step made since, could only go round without the
// player: it ends on the error screen like a broken file. Steps in the loop keep it playable.
TEST_F(Sequence, AChainThatComesBackWithoutAStepEndsOnTheErrorScreen) {
    const TBoard room = BoardFrom({"....", "....", "....", "...."});
    struct Case {
        const char* what;
        std::function<void()> write;
        std::size_t levelsShown;
    };
    const Case cases[] = {
        {"a 4 x 4 room without boxes that names itself",
         [this] {
             // Successor "init.bin", 4 x 4, start (1, 1), no teleports, walls round two floor cells a row.
             std::vector<std::uint8_t> bytes = {8, 'i', 'n', 'i', 't', '.', 'b', 'i', 'n', 4, 4, 1, 1, 0};
             for (int b : {0x00, 0x00, 0x02, 0x20, 0x02, 0x20, 0x00, 0x00}) bytes.push_back(std::uint8_t(b));
             WriteBytes("g.lev/init.bin", bytes);
         },
         1},
        {"two rooms naming each other",
         [&] {
             WriteLevel("init.bin", "b.bin", room);
             WriteLevel("b.bin", "init.bin", room);
         },
         2},
        {"a room after a real level, naming itself",
         [&] {
             WriteLevel("init.bin", "b.bin", PushLevel(1));
             WriteLevel("b.bin", "b.bin", room);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Blacklist.clear();
        WriteDefaultHighscore(u"g.lev");
        const auto table = ReadBytes("g.lev/highscore.bin");
        c.write();
        CurrentLevelFile = u"init.bin";
        pt::ClearDrawLog();
        Play({kKeyRight, 0, 0, 0});
        EXPECT_TRUE(errorShown);
        EXPECT_EQ(Blacklist, std::vector<String>{u"g.lev"});
        EXPECT_FALSE(named);
        EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), table);
        // Each level shown once: two grabs before play and one of the solved board.
        EXPECT_EQ(CallsOf(CallKind::Grab).size(), 3 * c.levelsShown);
        EXPECT_TRUE(Teleports.empty());
    }
}

TEST_F(Sequence, ALoopThroughALevelThatNeedsAStepGoesRoundUntilEscape) {
    WriteDefaultHighscore(u"g.lev");
    WriteLevel("init.bin", "b.bin", PushLevel(1));
    WriteLevel("b.bin", "init.bin", BoardFrom({"..", ".."}));
    // Round one: the push, the room; round two likewise; then Escape in the first level's third visit.
    Play({kKeyRight, 0, 0, kKeyRight, 0, 0, kKeyEscape});
    EXPECT_FALSE(errorShown);
    EXPECT_FALSE(named);
    EXPECT_TRUE(keysLeft.empty());
    EXPECT_TRUE(Blacklist.empty());
    EXPECT_EQ(CurrentLevelFile, u"init.bin");
    // Four levels solved (three grabs each) and the fifth left after its two grabs.
    EXPECT_EQ(CallsOf(CallKind::Grab).size(), 4u * 3 + 2);
}

TEST_F(Sequence, KeysDuringTheAnimationsAreDiscardedButACloseRequestLeavesAtTheFirstPlayFrame) {
    WriteLevel("init.bin", "", PushLevel(1));
    pt::OnFlip([](int flip) {
        if (flip == 2) Tap(kKeyRight);  // during the slide-in
        if (flip == 3) pt::PressMouse(kMouseLeft);
        if (flip == 4) pt::ReleaseMouse(kMouseLeft);
        if (flip == 5) pt::RequestClose();
    });
    PlayGroup();
    pt::OnFlip({});
    int playFrames = 0;
    for (const DrawCall& c : CallsOf(CallKind::Text)) {
        if (c.text == u"Schritte: 0") ++playFrames;
        EXPECT_NE(c.text, u"Schritte: 1");
    }
    EXPECT_EQ(playFrames, 1);
    EXPECT_EQ(MouseHit(kMouseLeft), 0);  // the click made during the group does not reach the menu
}

TEST_F(Sequence, TheGroupsStripSetsTheCellSizeAndBringsTheSpinInAndItsBackgroundTheSlides) {
    WriteStrip("g.lev/gfx.png", 32);
    ASSERT_TRUE(pt::SavePixmapPng(CreatePixmap(16, 16, false), (dir / "g.lev/hg.png").string()));
    WriteLevel("init.bin", "", PushLevel(1));
    Play({kKeyRight, 0});
    ASSERT_NE(TilesetImage, nullptr);
    EXPECT_EQ(TileSize, 32);
    ASSERT_NE(BackgroundImage, nullptr);
    const auto grabs = CallsOf(CallKind::Grab);
    ASSERT_EQ(grabs.size(), 3u);
    EXPECT_EQ(grabs[0].args, (std::vector<float>{(640 - 4 * 32) / 2, (480 - 2 * 32) / 2}));
    // Slide-in 16 frames, spin-in 24, two play frames, solved redraw 1, slide-out 16.
    EXPECT_EQ(pt::FlipCount(), 16 + 24 + 2 + 1 + 16);
    int tiles = 0, clears = 0;
    for (const DrawCall& c : pt::DrawLog()) {
        tiles += c.kind == CallKind::Tile;
        clears += c.kind == CallKind::Cls;
    }
    // Slides and spin-in tile in place of clearing; the grabs, play frames and redraw clear first.
    EXPECT_EQ(tiles, 16 + 24 + 2 + 1 + 16);
    EXPECT_EQ(clears, 2 + 2 + 1);
}

TEST_F(Sequence, AStripOfTheWrongWidthLeavesShapesIn24PixelCells) {
    WriteStrip("g.lev/gfx.png", 32, 10, 330);
    MakeDir("g.lev/hg.png");  // does not decode
    WriteLevel("init.bin", "", PushLevel(1));
    TileSize = 7;
    Play({kKeyRight, 0});
    EXPECT_EQ(TilesetImage, nullptr);
    EXPECT_EQ(BackgroundImage, nullptr);
    EXPECT_EQ(TileSize, 24);
    EXPECT_EQ(CallsOf(CallKind::Grab)[0].args, (std::vector<float>{(640 - 4 * 24) / 2, (480 - 2 * 24) / 2}));
    EXPECT_TRUE(CallsOf(CallKind::Tile).empty());
}

}  // namespace zarnet::test
