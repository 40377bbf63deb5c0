// Text level groups of zarnet: parsing the Sokoban-style grids and encoding the binary level files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zlevc {

// Cell values as the game keeps them: tile type in the two low bits, 4 for a box.
constexpr std::uint8_t kWall = 0;
constexpr std::uint8_t kWalkway = 1;
constexpr std::uint8_t kFloor = 2;
constexpr std::uint8_t kGoal = 3;
constexpr std::uint8_t kBox = 4;

// The level format stores each side in one byte, made even by the game: 256 is the most it can hold.
constexpr int kMaxSide = 256;

struct Teleport {
    int srcX, srcY, dstX, dstY;  // first end is the letter's first cell in reading order
    char letter;
};

struct Level {
    int firstLine = 0;                // source line of the level's first row
    int width = 0;                    // longest row
    int height = 0;                   // rows
    std::vector<std::uint8_t> cells;  // cell (x, y) at y * width + x
    int startX = 0;
    int startY = 0;
    std::vector<Teleport> teleports;  // by letter, a first

    std::uint8_t At(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

struct ParseResult {
    bool ok = false;
    std::vector<Level> levels;
    std::string error;  // "line N: ..." when !ok
};

// Parses a group: each level is a block of grid rows, levels are separated by blank lines, lines that
// start with ';' are comments. Grid characters: '#' wall, ' ' floor, '.' goal, '$' box, '*' box on goal,
// '@' player, '+' player on goal, '=' walkway, 'a'-'z' a teleport end on floor, 'A'-'Z' one on a goal
// (each letter exactly twice in a level, in either case). Spaces that connect to the board's edge, and the
// cells that short rows leave out, become walkways. Fails with the line (and column) of the first fault.
ParseResult ParseGroupText(std::string_view text);

// The file name of the index-th level (0-based) of a group: "init.bin", then "level02.bin", ...
std::string LevelFileName(size_t index);

// The level file: successor name, stored size, start cell, teleport count, the grid two cells a byte over
// the even sizes (extra cells are walkways), the teleport records.
std::vector<std::uint8_t> EncodeLevelFile(const Level& level, const std::string& successor);

}  // namespace zlevc
