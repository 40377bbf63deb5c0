// The frame loop in which one level is played, and the level state it works on.
#pragma once

#include <cstdint>
#include <vector>

#include "globals.h"

namespace zarnet {

// The values PlayLevels holds for the level being played.
struct TLevelState {
    TBoard board;
    std::vector<int> startBoard;  // every cell's value as loaded, [y * width + x]
    int startX = 0;
    int startY = 0;
    int playerX = 0;
    int playerY = 0;
    int boardLeft = 0;
    int boardTop = 0;
    platform::ImageRef levelImage;
    int steps = 0;
    int totalSteps = 0;
    std::int32_t bumpUntil = 0;  // MilliSecs when the bump frame ends; 0 until the group's first bump
};

enum class TPlayOutcome { Solved, Left };

// The step counters over the top-left corner: a half-transparent black box, the group's and the level's
// steps.
void DrawStepCounters(const TLevelState& level);
// Runs frames until the level is solved or left with Escape or the window's close request.
TPlayOutcome PlayLoop(TLevelState& level);

}  // namespace zarnet
