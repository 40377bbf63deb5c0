// The frame loop in which one level is played: drawing, restart, one direction key, counters, the end tests.
#include "playloop.h"

#include <algorithm>

#include "boarddraw.h"
#include "level.h"
#include "moves.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/timer.h"

using namespace platform;

namespace zarnet {

namespace {

constexpr int kBumpMs = 600;
constexpr int kBumpFadeMs = 400;
constexpr int kBumpMargin = 5;

std::int32_t ClockPlus(std::int32_t a, int ms) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(ms));
}

// The red frame around the board after a bump: opaque, then fading over its last 400 ms.
void DrawBumpFrame(const TLevelState& level) {
    if (level.bumpUntil == 0) return;
    const std::int32_t remaining = ClockDifference(level.bumpUntil, MilliSecs());
    if (remaining <= 0) return;
    SetColor(255, 0, 0);
    if (remaining < kBumpFadeMs) SetAlpha(static_cast<float>(remaining / static_cast<double>(kBumpFadeMs)));
    DrawRect(static_cast<float>(level.boardLeft - kBumpMargin),
             static_cast<float>(level.boardTop - kBumpMargin),
             static_cast<float>(level.board.width * TileSize + 2 * kBumpMargin),
             static_cast<float>(level.board.height * TileSize + 2 * kBumpMargin));
    SetAlpha(1);
}

// Board and player back to the start; counters, bump and facing go on.
void RestartLevel(TLevelState& level) {
    const std::size_t cells = std::min(level.board.cells.size(), level.startBoard.size());
    for (std::size_t i = 0; i < cells; ++i) {
        level.board.cells[i] = static_cast<std::uint8_t>(level.startBoard[i]);
    }
    level.playerX = level.startX;
    level.playerY = level.startY;
    if (TilesetImage) {
        SpinIn(level.playerX, level.playerY, level.boardLeft, level.boardTop, level.levelImage, level.board);
    }
}

// At most one direction key a frame, and only one pressed exactly once since its last query.
void HandleDirectionKey(TLevelState& level) {
    for (const TDirection& direction : Directions) {
        int n = KeyHit(direction.arrowKey);
        if (n == 0) n = KeyHit(direction.letterKey);
        if (n != 1) continue;
        if (DirectionMove(level.board, level.playerX, level.playerY, direction.dx, direction.dy)) {
            level.bumpUntil = ClockPlus(MilliSecs(), kBumpMs);
        }
        level.steps += 1;
        PlayerFacing = direction.facing;
        return;
    }
}

}  // namespace

void DrawStepCounters(const TLevelState& level) {
    SetAlpha(0.5f);
    SetColor(0, 0, 0);
    DrawRect(0, 0, 200, 50);
    SetAlpha(1);
    SetColor(255, 255, 255);
    DrawText(u"Schritte (gesamt): " + ToText(level.totalSteps + level.steps), 5, 5);
    DrawText(u"Schritte: " + ToText(level.steps), 5, 25);
}

TPlayOutcome PlayLoop(TLevelState& level) {
    for (;;) {
        Cls();
        if (BackgroundImage) TileImage(BackgroundImage, 0, 0, 0);
        DrawBumpFrame(level);
        if (KeyHit(kKeyBackspace) != 0) RestartLevel(level);
        SetColor(255, 255, 255);
        DrawImage(level.levelImage, static_cast<float>(level.boardLeft), static_cast<float>(level.boardTop),
                  0);
        DrawPlayerAndBoxes(level.playerX, level.playerY, level.boardLeft, level.boardTop, level.board);
        HandleDirectionKey(level);
        DrawStepCounters(level);
        Flip(0);
        WaitTimer(FrameTimer);
        // The close request is read only in a frame without Escape, so it stays pending for the menu.
        int n = KeyHit(kKeyEscape);
        if (n == 0) n = AppTerminate();
        if (n != 0) return TPlayOutcome::Left;
        if (LevelSolved(level.board)) return TPlayOutcome::Solved;
    }
}

}  // namespace zarnet
