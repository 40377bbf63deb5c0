// The play loop: one direction key a frame, restart, bump frame, counters, and how a level ends.
#include <functional>
#include <map>

#include "boarddraw.h"
#include "fixture.h"
#include "platform/input.h"
#include "playloop.h"
#include "teleport.h"

namespace zarnet::test {

using namespace platform;
using pt::CallKind;
using pt::DrawCall;

class Play : public ZarnetTest {
protected:
    void SetUp() override {
        ZarnetTest::SetUp();
        OpenGameWindow();
    }

    // A level as PlayLevels sets it up, centred, with the player on (px, py).
    TLevelState Level(const std::vector<std::string>& rows, int px, int py) {
        TLevelState level;
        level.board = BoardFrom(rows);
        level.startBoard.assign(level.board.cells.begin(), level.board.cells.end());
        level.startX = level.playerX = px;
        level.startY = level.playerY = py;
        level.boardLeft = (640 - level.board.width * TileSize) / 2;
        level.boardTop = (480 - level.board.height * TileSize) / 2;
        level.levelImage =
            CreateImage(level.board.width * TileSize, level.board.height * TileSize, 1, kDynamicImage);
        return level;
    }

    // Runs the loop; after flip k the actions of script[k] run. Escape ends it after the last scripted frame
    // unless the script ends it itself. Positions after every frame go to `trail`.
    TPlayOutcome Run(TLevelState& level, std::map<int, std::function<void()>> script = {}, int frames = 1) {
        trail.clear();
        const int base = pt::FlipCount();
        pt::OnFlip([&, script, frames, base](int count) {
            const int flip = count - base;
            trail.push_back({level.playerX, level.playerY});
            if (auto it = script.find(flip); it != script.end()) it->second();
            if (flip == frames) Tap(kKeyEscape);
            if (flip > frames + 1000) {
                ADD_FAILURE() << "the loop does not end";
                Tap(kKeyEscape);
            }
        });
        const TPlayOutcome outcome = PlayLoop(level);
        pt::OnFlip({});
        return outcome;
    }

    std::vector<std::pair<int, int>> trail;
};

// Open floor with one box off its goal in a corner, so the level is not solved.
const std::vector<std::string> kOpen = {"......", "......", "......", "......", "......", ".....$"};

TEST_F(Play, ActsOnOneDirectionKeyAFramePressedExactlyOnce) {
    struct Case {
        const char* what;
        std::vector<int> taps;  // before the first frame
        std::pair<int, int> first, second;
        int steps;
    };
    const int A = 65, D = 68;
    const Case cases[] = {
        {"left", {kKeyLeft}, {1, 2}, {1, 2}, 1},
        {"a letter alone", {D}, {3, 2}, {3, 2}, 1},
        {"twice in one frame is dropped", {kKeyLeft, kKeyLeft}, {2, 2}, {2, 2}, 0},
        {"left before right", {kKeyRight, kKeyLeft}, {1, 2}, {2, 2}, 2},
        {"up before down", {kKeyDown, kKeyUp}, {2, 1}, {2, 2}, 2},
        {"arrow before its letter", {A, kKeyLeft}, {1, 2}, {0, 2}, 2},
        {"letter twice behind the arrow is dropped later", {kKeyLeft, A, A}, {1, 2}, {1, 2}, 1},
        {"arrow twice: its letter waits for the next frame", {kKeyLeft, kKeyLeft, A}, {2, 2}, {1, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pt::ResetInput();
        TLevelState level = Level(kOpen, 2, 2);
        for (int key : c.taps) Tap(key);
        EXPECT_EQ(Run(level, {}, 2), TPlayOutcome::Left);
        ASSERT_EQ(trail.size(), 2u);
        EXPECT_EQ(trail[0], c.first);
        EXPECT_EQ(trail[1], c.second);
        EXPECT_EQ(level.steps, c.steps);
    }
}

TEST_F(Play, EveryKeyCountsAStepTurnsThePlayerAndABlockedOneBumps) {
    TLevelState level = Level({"#...", "$...", "_...", "...."}, 0, 3);
    PlayerFacing = 0;
    Tap(kKeyLeft);  // off the board: bump
    Run(level,
        {{1, [] { Tap(kKeyUp); }},      // a walkway: walk
         {2, [] { Tap(kKeyUp); }},      // a box whose next cell is a wall: bump
         {3, [] { Tap(kKeyRight); }}},  // free floor: walk
        4);
    EXPECT_EQ(trail, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 2}, {1, 2}}));
    EXPECT_EQ(level.steps, 4);
    EXPECT_EQ(PlayerFacing, 2);
    EXPECT_NE(level.bumpUntil, 0);
}

TEST_F(Play, TheBumpFrameIsOpaqueThenFadesOverItsLast400Ms) {
    // Also across the wrap of the 32-bit clock: the frame neither freezes nor is skipped.
    for (const std::int64_t start :
         {std::int64_t{0}, (std::int64_t{1} << 31) - 300, (std::int64_t{1} << 32) - 300}) {
        SCOPED_TRACE(start);
        pt::UseManualClock(true);
        pt::AdvanceClock(start);
        FrameTimer = CreateTimer(40);  // ticks from now on
        pt::ClearDrawLog();
        TLevelState level = Level({"..", ".$"}, 0, 0);
        Tap(kKeyUp);  // in frame 1, at the start time: the frame runs 600 ms from there
        Run(level, {}, 30);
        const auto frames = FramesOf(pt::DrawLog());
        ASSERT_EQ(frames.size(), 30u);
        for (int k = 0; k < 30; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k + 1));
            const int remaining = 600 - 25 * k;  // frame k + 1 begins 25 * k ms after the bump
            std::vector<DrawCall> red;
            for (const DrawCall& c : frames[k]) {
                if (c.kind == CallKind::Rect && c.state.red == 255 && c.state.green == 0) red.push_back(c);
            }
            if (k == 0 || remaining <= 0) {
                EXPECT_TRUE(red.empty());
                continue;
            }
            ASSERT_EQ(red.size(), 1u);
            EXPECT_FLOAT_EQ(red[0].state.alpha, remaining < 400 ? remaining / 400.0f : 1.0f);
            EXPECT_EQ(red[0].args,
                      (std::vector<float>{level.boardLeft - 5.0f, level.boardTop - 5.0f, 58, 58}));
        }
        EXPECT_EQ(GetAlpha(), 1);
    }
}

TEST_F(Play, AFrameDrawsInItsOrderAndTheCountersShowThisFramesStep) {
    BackgroundImage = CreateImage(16, 16);
    TLevelState level = Level({"$.", ".."}, 1, 1);
    level.totalSteps = 40;
    level.bumpUntil = 500;  // a bump running
    Tap(kKeyRight);         // a bump
    Run(level);
    const auto frames = FramesOf(pt::DrawLog());
    ASSERT_EQ(frames.size(), 1u);
    std::vector<CallKind> kinds;
    for (const DrawCall& c : frames[0]) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<CallKind>{CallKind::Cls, CallKind::Tile, CallKind::Rect, CallKind::Image,
                                            CallKind::Rect, CallKind::Oval, CallKind::Rect, CallKind::Text,
                                            CallKind::Text}));
    const auto& f = frames[0];
    EXPECT_EQ(f[1].state.red + f[1].state.green + f[1].state.blue, 3 * 255);  // the background in white
    EXPECT_EQ(f[3].image, level.levelImage.get());
    EXPECT_EQ(f[3].args, (std::vector<float>{296, 216}));
    // The counters: a half-transparent black box, then white texts that already count this frame's key.
    EXPECT_EQ(f[6].args, (std::vector<float>{0, 0, 200, 50}));
    EXPECT_EQ(f[6].state.alpha, 0.5f);
    EXPECT_EQ(f[6].state.red + f[6].state.green + f[6].state.blue, 0);
    EXPECT_EQ(f[7].text, u"Schritte (gesamt): 41");
    EXPECT_EQ(f[7].args, (std::vector<float>{5, 5}));
    EXPECT_EQ(f[7].state.alpha, 1);
    EXPECT_EQ(f[7].state.red, 255);
    EXPECT_EQ(f[8].text, u"Schritte: 1");
    EXPECT_EQ(f[8].args, (std::vector<float>{5, 25}));
    EXPECT_EQ(level.bumpUntil, 600);  // a new bump starts its 600 ms afresh
}

TEST_F(Play, BackspaceRestartsOnceAndTheCountersGoOn) {
    for (const bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "with a strip: the spin-in runs" : "without a strip");
        if (strip) {
            MakeDir("g.lev");
            WriteStrip("g.lev/gfx.png", 24);
            GroupPath = u"g.lev/";
            LoadTileset();
            ASSERT_NE(TilesetImage, nullptr);
        }
        pt::ClearDrawLog();
        Teleports.clear();
        TLevelState level = Level({".$..", "....", "....", "oo.."}, 0, 0);
        TTeleport::Create(2, 0, 3, 3);
        const int spin = strip ? 24 : 0;
        const TBoard start = level.board;
        Tap(kKeyRight);  // pushes the box onto the teleport end: it jumps
        Run(level,
            {{1,
              [] {
                  Tap(kKeyBackspace);
                  Tap(kKeyBackspace);
                  Tap(kKeyBackspace);
              }},
             {2 + spin, [] { Tap(kKeyDown); }}},
            3 + spin);
        ASSERT_EQ(trail.size(), 3u + spin);
        EXPECT_EQ(trail[0], (std::pair<int, int>{1, 0}));
        EXPECT_EQ(trail[1 + spin], (std::pair<int, int>{0, 0}));  // restarted, once
        EXPECT_EQ(trail[2 + spin], (std::pair<int, int>{0, 1}));
        EXPECT_EQ(level.steps, 2);
        EXPECT_EQ(Teleports.size(), 1u);
        EXPECT_EQ(RowsOf(level.board), RowsOf(start));
        // Three play frames, and one spin-in of 24 frames with a strip.
        EXPECT_EQ(pt::FlipCount(), 3 + spin);
        TilesetImage = nullptr;
    }
}

TEST_F(Play, EscapeIsReadBeforeTheCloseRequestWhichThenStaysPending) {
    TLevelState level = Level(kOpen, 2, 2);
    Tap(kKeyEscape);
    pt::RequestClose();
    EXPECT_EQ(PlayLoop(level), TPlayOutcome::Left);
    EXPECT_EQ(pt::FlipCount(), 1);
    EXPECT_EQ(AppTerminate(), 1);

    pt::ClearDrawLog();
    pt::RequestClose();
    EXPECT_EQ(PlayLoop(level), TPlayOutcome::Left);
    EXPECT_EQ(pt::FlipCount(), 1);
    EXPECT_EQ(AppTerminate(), 0);
}

TEST_F(Play, TheLastPushSolvesTheLevelAtTheEndOfItsFrame) {
    TLevelState level = Level({".$o.", "...."}, 0, 0);
    Tap(kKeyRight);
    EXPECT_EQ(PlayLoop(level), TPlayOutcome::Solved);
    EXPECT_EQ(pt::FlipCount(), 1);
    // The frame still shows the box before the push.
    const auto boxes = CallsOf(CallKind::Rect);
    bool boxDrawnBefore = false;
    for (const DrawCall& c : boxes) boxDrawnBefore |= c.state.red == 160 && c.args[0] == 272 + 24 + 2;
    EXPECT_TRUE(boxDrawnBefore);
    EXPECT_EQ(level.steps, 1);
    EXPECT_EQ(RowsOf(level.board)[0], "..*.");

    // Without boxes a level is solved after its first frame, unless Escape came in that frame.
    TLevelState empty = Level({"..", ".."}, 0, 0);
    pt::ClearDrawLog();
    EXPECT_EQ(PlayLoop(empty), TPlayOutcome::Solved);
    EXPECT_EQ(pt::FlipCount(), 1);
    Tap(kKeyEscape);
    EXPECT_EQ(PlayLoop(empty), TPlayOutcome::Left);
}

}  // namespace zarnet::test
