// Text wall maps of quorvex: parsing the character grid and encoding the binary level file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mapc {

// Cell values as the game keeps them.
constexpr std::uint8_t kEmptyCell = 255;
constexpr std::uint8_t kAbsorbingCell = 1;
constexpr std::uint8_t kReflectingCell = 2;

// Largest accepted side, far above any board the game can pan through sensibly.
constexpr int kMaxSide = 1024;

struct WallMap {
    int width = 0;
    int height = 0;
    // Cell values, column by column: the value of cell (x, y) is cells[x * height + y].
    std::vector<std::uint8_t> cells;

    std::uint8_t At(int x, int y) const { return cells[static_cast<size_t>(x) * height + y]; }
};

struct ParseResult {
    bool ok = false;
    WallMap map;
    std::string error;  // "line N: ..." when !ok
};

// The cell value a map character stands for, or -1 for a character that is not part of the legend:
// '.' empty, '#' absorbing wall, 'X' reflecting wall, '0' to '9' that cell value itself.
int CellValueOf(char c);

// Parses a text map: lines starting with ';' are comments, every other line is one row of cells,
// top row first. Blank lines are allowed only before the first row and after the last. CR before
// LF is dropped. Fails on an unknown character, rows of unequal length, no rows at all, or a side
// above kMaxSide.
ParseResult ParseMapText(std::string_view text);

// The level file: width and height as signed 32-bit little-endian integers, then one byte per cell,
// column by column (top row first within a column); each byte is the cell value plus 1, modulo 256.
std::vector<std::uint8_t> EncodeLevelFile(const WallMap& map);

}  // namespace mapc
