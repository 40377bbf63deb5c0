// Program-wide state of zarnet: the board type, cell bits, teleports, blacklist, group images and level
// names.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/timer.h"

namespace zarnet {

using platform::String;

// Tile types in a cell's two low bits, and the box bit.
constexpr int TileWall = 0;
constexpr int TileWalkway = 1;
constexpr int TileFloor = 2;
constexpr int TileGoal = 3;
constexpr int BoxFlag = 4;

// A two-dimensional byte array indexed [x, y]; no cells is the empty board, LoadLevel's failure result.
struct TBoard {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cells;  // column x of row y at y * width + x

    TBoard() = default;
    TBoard(int w, int h) : width(w), height(h), cells(static_cast<std::size_t>(w) * h, 0) {}
    bool Empty() const { return cells.empty(); }
    bool OnBoard(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    std::uint8_t& operator()(int x, int y) { return cells[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t operator()(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const TBoard&) const = default;
};

inline int TileType(std::uint8_t cell) { return cell & 3; }

// a - b in milliseconds on the wrapping 32-bit clock (MilliSecs): a wrap between the two moments does not
// change the difference.
inline std::int32_t ClockDifference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline bool HasBox(std::uint8_t cell) { return (cell & BoxFlag) != 0; }

class TTeleport;

extern std::vector<TTeleport> Teleports;    // the current level's teleports, in file order
extern std::vector<String> Blacklist;       // group directory names, in order of entry
extern platform::ImageRef TilesetImage;     // the group's ten-frame strip, or null
extern platform::ImageRef BackgroundImage;  // the group's background tile, or null
extern String GroupPath;                    // group directory and "/" while a group is played, else ""
extern int TileSize;                        // pixels per cell side
extern platform::TimerRef FrameTimer;       // 40 ticks a second, paces every frame loop
extern String CurrentLevelFile;             // level file to play next, inside the group directory
extern String NextLevelFile;                // successor named by the level just loaded, "" for none
extern int PlayerFacing;                    // 0 up, 1 down, 2 right, 3 left

// Puts every value above back to its start value (tests run many programs in one process).
void ResetProgramState();

}  // namespace zarnet
