// Playing one level group: its pictures, the chain of level files, the slides and the step totals.
#include "levelsequence.h"

#include <unordered_map>

#include "boarddraw.h"
#include "errorscreen.h"
#include "highscore.h"
#include "level.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/timer.h"
#include "playloop.h"
#include "teleport.h"

using namespace platform;

namespace zarnet {

namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kSlideStep = 25;

// The background tiles, or black, at alpha 1 and in white.
void DrawBackdrop() {
    SetAlpha(1);
    SetColor(255, 255, 255);
    if (BackgroundImage) {
        TileImage(BackgroundImage, 0, 0, 0);
    } else {
        Cls();
    }
}

// The image enters from the right window edge and fades in, 25 pixels a frame, until it stands at most
// 24 pixels right of its place.
void SlideIn(const TLevelState& level) {
    for (int x = kWindowWidth; x >= level.boardLeft; x -= kSlideStep) {
        DrawSlideInFrame(level, x);
        Flip(0);
        WaitTimer(FrameTimer);
    }
}

// The solved level leaves to the left, fading out, in as many frames as the slide-in took.
void SlideOut(const TLevelState& level) {
    const int distance = kWindowWidth - level.boardLeft;
    for (int x = kWindowWidth; x >= level.boardLeft; x -= kSlideStep) {
        DrawBackdrop();
        SetAlpha(static_cast<float>(x - level.boardLeft) / static_cast<float>(distance));
        DrawImage(level.levelImage, static_cast<float>(x - distance), static_cast<float>(level.boardTop), 0);
        Flip(0);
        WaitTimer(FrameTimer);
    }
    SetAlpha(1);
}

// The solved position without counters or bump frame, shown and kept in the level image for the slide-out.
void ShowSolved(const TLevelState& level) {
    Cls();
    if (BackgroundImage) TileImage(BackgroundImage, 0, 0, 0);
    DrawBoard(level.boardLeft, level.boardTop, level.board);
    DrawPlayerAndBoxes(level.playerX, level.playerY, level.boardLeft, level.boardTop, level.board);
    SetColor(255, 255, 255);
    GrabImage(level.levelImage, level.boardLeft, level.boardTop, 0);
    Flip(0);
}

}  // namespace

void GrabLevelImage(const TLevelState& level) {
    Cls();
    DrawBoard(level.boardLeft, level.boardTop, level.board);
    SetColor(255, 255, 255);
    GrabImage(level.levelImage, level.boardLeft, level.boardTop, 0);
}

void SetUpLevel(TLevelState& level) {
    level.playerX = level.startX;
    level.playerY = level.startY;
    level.boardLeft = (kWindowWidth - level.board.width * TileSize) / 2;
    level.boardTop = (kWindowHeight - level.board.height * TileSize) / 2;
    level.startBoard.assign(level.board.cells.begin(), level.board.cells.end());
    level.levelImage =
        CreateImage(level.board.width * TileSize, level.board.height * TileSize, 1, kDynamicImage);
    GrabLevelImage(level);
}

void DrawSlideInFrame(const TLevelState& level, int x) {
    const float distance = static_cast<float>(kWindowWidth - level.boardLeft);
    DrawBackdrop();
    SetAlpha(1 - static_cast<float>(x - level.boardLeft) / distance);
    DrawImage(level.levelImage, static_cast<float>(x), static_cast<float>(level.boardTop), 0);
}

void PlayGroup() {
    TilesetImage = nullptr;
    BackgroundImage = nullptr;
    TileSize = 24;
    if (FileType(GroupPath + u"gfx.png") != 0) {
        LoadTileset();
        if (!TilesetImage) TileSize = 24;
    }
    if (FileType(GroupPath + u"hg.png") != 0)
        BackgroundImage = LoadImage(GroupPath + u"hg.png", kAutoImageFlags);
    PlayLevels();
    Teleports.clear();
    FlushMouse();
}

void PlayLevels() {
    TLevelState level;
    level.totalSteps = 0;
    level.bumpUntil = 0;
    // Each level file reached in this run of the group, with the group's step total when it was first
    // reached. A file reached again with that total unchanged closes a loop of levels that are solved at
    // their start: it would slide round for ever without the player, so it ends the group like a broken file.
    // A loop in which the player makes steps stays playable. Files hold fixed successor names, so any endless
    // chain repeats an exact name after finitely many files and meets this test.
    std::unordered_map<String, int> reachedAt;
    for (;;) {
        const auto [reached, isNew] = reachedAt.try_emplace(CurrentLevelFile, level.totalSteps);
        if (!isNew && reached->second == level.totalSteps) {
            ShowError(u"Leveldatei korrupt");
            return;
        }
        LoadLevel(CurrentLevelFile, NextLevelFile, level.startX, level.startY, level.board);
        if (level.board.Empty()) {
            ShowError(u"Leveldatei korrupt");
            return;
        }
        SetUpLevel(level);
        SlideIn(level);
        SetAlpha(1);
        GrabLevelImage(level);
        if (TilesetImage) {
            SpinIn(level.playerX, level.playerY, level.boardLeft, level.boardTop, level.levelImage,
                   level.board);
        }
        FlushKeys();
        level.steps = 0;

        if (PlayLoop(level) == TPlayOutcome::Left) return;
        level.totalSteps += level.steps;
        ShowSolved(level);
        Delay(250);
        SlideOut(level);

        CurrentLevelFile = NextLevelFile;
        NextLevelFile = u"";
        if (CurrentLevelFile.empty()) break;
    }
    Delay(150);
    FlushKeys();
    EnterHighscore(level.totalSteps);
}

}  // namespace zarnet
