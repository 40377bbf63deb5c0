// Parsing of zarnet's text level groups and encoding of the binary level files.
#include "group_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace zlevc {

namespace {

// One grid line with its source line number; text views the caller's text, which must outlive the
// rows.
struct Row {
    int line;
    std::string_view text;
};

// Builds the error wording for a rejected character: printable ASCII quoted, a tab named, anything
// else in hex, so 127 gives "byte 0x7f".
std::string Describe(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 33 && u < 127) return std::string("'") + c + "'";
    if (c == '\t') return "a tab (use spaces)";
    static const char* kHex = "0123456789abcdef";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

// The grid alphabet; every letter of either case is a teleport end.
bool Known(char c) {
    switch (c) {
        case '#':
        case ' ':
        case '.':
        case '$':
        case '*':
        case '@':
        case '+':
        case '=':
            return true;
        default:
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
}

// Columns are counted from 1 in messages, while x is 0-based.
std::string Where(const Row& row, size_t column) {
    return "line " + std::to_string(row.line) + ", column " + std::to_string(column + 1);
}

// Builds one level from its rows; on failure returns the message and leaves level unfinished.
std::string BuildLevel(const std::vector<Row>& rows, int number, Level& level) {
    const std::string which = "level " + std::to_string(number) + ": ";
    size_t width = 0;
    // Each row's characters are checked before its size, so a bad character is reported ahead of a
    // too-long or surplus row.
    for (size_t y = 0; y < rows.size(); ++y) {
        const Row& row = rows[y];
        for (size_t x = 0; x < row.text.size(); ++x) {
            if (!Known(row.text[x])) {
                return Where(row, x) + ": unknown character " + Describe(row.text[x]) +
                       " (use # wall, space floor, . goal, $ box, * box on goal, @ player, + player on goal, "
                       "= walkway, a-z teleport end on floor, A-Z on a goal)";
            }
        }
        // y is 0-based, so y == 256 is the 257th row.
        if (static_cast<int>(y) >= kMaxSide) {
            return "line " + std::to_string(row.line) + ": " + which + "more than " +
                   std::to_string(kMaxSide) + " rows (a board has at most 256 cells a side)";
        }
        if (static_cast<int>(row.text.size()) > kMaxSide) {
            return "line " + std::to_string(row.line) + ": " + which + "row of " +
                   std::to_string(row.text.size()) + " cells (a board has at most 256 cells a side)";
        }
        width = std::max(width, row.text.size());
    }

    // rows is never empty here, because ParseGroupText only calls with collected rows.
    level.firstLine = rows.front().line;
    level.width = static_cast<int>(width);
    level.height = static_cast<int>(rows.size());
    const int w = level.width, h = level.height;
    // The character grid, short rows filled up with spaces (which then lie outside).
    std::vector<char> grid(static_cast<size_t>(w) * h, ' ');
    for (int y = 0; y < h; ++y) {
        for (size_t x = 0; x < rows[y].text.size(); ++x)
            grid[static_cast<size_t>(y) * w + x] = rows[y].text[x];
    }
    auto index = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };

    // Spaces joined to the edge lie outside the outer wall: walkways, which draw as empty background.
    std::vector<bool> outside(grid.size(), false);
    // Flood fill from every space on the border; it spreads only through spaces, so '=' and all
    // other characters stop it.
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && grid[index(x, y)] == ' ') {
                outside[index(x, y)] = true;
                stack.emplace_back(x, y);
            }
        }
    }
    constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (const auto& [dx, dy] : kSteps) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            // Marking before pushing keeps each cell on the stack at most once.
            if (grid[index(nx, ny)] != ' ' || outside[index(nx, ny)]) continue;
            outside[index(nx, ny)] = true;
            stack.emplace_back(nx, ny);
        }
    }

    // Every cell is overwritten below; kWall is only the initial fill.
    level.cells.assign(grid.size(), kWall);
    int players = 0, boxes = 0, goals = 0, placed = 0;
    // Per letter a to z, the cells using it, in reading order.
    std::array<std::vector<std::pair<int, int>>, 26> ends;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = grid[index(x, y)];
            // '@', '+', and teleport letters fall to the default case.
            std::uint8_t value = kFloor;
            switch (c) {
                case '#':
                    value = kWall;
                    break;
                case ' ':
                    value = outside[index(x, y)] ? kWalkway : kFloor;
                    break;
                case '=':
                    value = kWalkway;
                    break;
                case '.':
                case '+':
                    value = kGoal;
                    break;
                case '$':
                    value = kFloor | kBox;
                    break;
                case '*':
                    value = kGoal | kBox;
                    break;
                default:
                    // '@' stands on floor; a teleport end's letter case says floor or goal.
                    value = c >= 'A' && c <= 'Z' ? kGoal : kFloor;
                    break;
            }
            // Counting from the value: '*' gives 7, which counts as a box, a placed box and a
            // goal, because 7 & 3 is kGoal.
            level.cells[index(x, y)] = value;
            if (value & kBox) ++boxes;
            if (value == (kGoal | kBox)) ++placed;
            if ((value & 3) == kGoal) ++goals;
            if (c == '@' || c == '+') {
                // The first player's startX and startY are already set, so the message can point
                // back at it.
                if (players > 0) {
                    return Where(rows[y], x) + ": " + which + "a second player (the first stands at line " +
                           std::to_string(rows[level.startY].line) + ", column " +
                           std::to_string(level.startX + 1) + ")";
                }
                ++players;
                level.startX = x;
                level.startY = y;
            }
            // Upper case folds to lower, so 'A' and 'a' name the same teleport; '#', '@' and the
            // like fall outside a to z.
            const char letter = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (letter >= 'a' && letter <= 'z') {
                auto& list = ends[letter - 'a'];
                // The check before adding keeps each list at two cells at most.
                if (list.size() == 2) {
                    return Where(rows[y], x) + ": " + which + "teleport letter '" + letter +
                           "' used a third time (each letter marks the two ends of one teleport)";
                }
                list.emplace_back(x, y);
            }
        }
    }
    // Level-wide faults point at the level's first row.
    const std::string at = "line " + std::to_string(level.firstLine) + ": " + which;
    if (players == 0) return at + "no player (@, or + on a goal)";
    if (boxes == 0) return at + "no box (the level would count as solved at once)";
    if (placed == boxes)
        return at + "every box stands on a goal already (the level would count as solved at once)";
    if (goals < boxes) {
        return at + std::to_string(boxes) + " boxes but only " + std::to_string(goals) + " goal" +
               (goals == 1 ? "" : "s");
    }
    // Teleports are added in letter order, each with its two ends in reading order.
    for (int letter = 0; letter < 26; ++letter) {
        const auto& list = ends[letter];
        if (list.empty()) continue;
        const char c = static_cast<char>('a' + letter);
        if (list.size() == 1) {
            return Where(rows[list[0].second], list[0].first) + ": " + which + "teleport letter '" + c +
                   "' used only once (each letter marks the two ends of one teleport)";
        }
        level.teleports.push_back({list[0].first, list[0].second, list[1].first, list[1].second, c});
    }

    // A player who reaches the outside would walk on empty background to the board's edge.
    std::vector<bool> reached(grid.size(), false);
    stack.assign(1, {level.startX, level.startY});
    reached[index(level.startX, level.startY)] = true;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (outside[index(x, y)]) {
            return Where(rows[y], x) + ": " + which +
                   "the player can walk out of the level here (close the outer wall)";
        }
        std::vector<std::pair<int, int>> next;
        for (const auto& [dx, dy] : kSteps) next.emplace_back(x + dx, y + dy);
        for (const Teleport& t : level.teleports) {
            if (t.srcX == x && t.srcY == y) next.emplace_back(t.dstX, t.dstY);
            if (t.dstX == x && t.dstY == y) next.emplace_back(t.srcX, t.srcY);
        }
        for (const auto& [nx, ny] : next) {
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            // Masking with 3 drops the box bit, so a box does not block this search.
            if (reached[index(nx, ny)] || (level.At(nx, ny) & 3) == kWall) continue;
            reached[index(nx, ny)] = true;
            stack.emplace_back(nx, ny);
        }
    }
    // An empty string means the level is complete.
    return {};
}

}  // namespace

// Splits the text into lines, collects grid rows, and turns each block into a level when a blank
// line or the end of text closes it; the first fault stops parsing.
ParseResult ParseGroupText(std::string_view text) {
    ParseResult result;
    std::vector<Row> rows;
    auto finishLevel = [&]() {
        if (rows.empty()) return true;
        Level level;
        // Levels are numbered from 1 in the order they close; the error is overwritten even on
        // success, with an empty string.
        result.error = BuildLevel(rows, static_cast<int>(result.levels.size()) + 1, level);
        rows.clear();
        if (!result.error.empty()) return false;
        result.levels.push_back(std::move(level));
        return true;
    };

    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack a newline; pos then passes text.size() and ends the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // CRLF line ends are accepted by dropping the carriage return.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A comment line neither adds a row nor ends a level.
        if (!line.empty() && line.front() == ';') continue;
        // A line of spaces only counts as blank, so it ends the current level.
        if (line.find_first_not_of(' ') == std::string_view::npos) {
            if (!finishLevel()) return result;
            continue;
        }
        rows.push_back({lineNumber, line});
    }
    // Closes a level that runs to the end of the text.
    if (!finishLevel()) return result;
    if (result.levels.empty()) {
        result.error = "no levels (only comments or blank lines)";
        return result;
    }
    result.ok = true;
    return result;
}

// Index 0 is "init.bin"; the rest use index + 1 with at least two digits, so index 1 gives
// "level02.bin" and index 99 gives "level100.bin".
std::string LevelFileName(size_t index) {
    if (index == 0) return "init.bin";
    char name[32];
    std::snprintf(name, sizeof name, "level%02zu.bin", index + 1);
    return name;
}

std::vector<std::uint8_t> EncodeLevelFile(const Level& level, const std::string& successor) {
    std::vector<std::uint8_t> bytes;
    // The successor name is stored with a one-byte length before its characters.
    bytes.push_back(static_cast<std::uint8_t>(successor.size()));
    for (char c : successor) bytes.push_back(static_cast<std::uint8_t>(c));
    // A side of 256 is stored as 255, which the game makes even again; the grid carries the last column.
    bytes.push_back(static_cast<std::uint8_t>(std::min(level.width, 255)));
    bytes.push_back(static_cast<std::uint8_t>(std::min(level.height, 255)));
    bytes.push_back(static_cast<std::uint8_t>(level.startX));
    bytes.push_back(static_cast<std::uint8_t>(level.startY));
    bytes.push_back(static_cast<std::uint8_t>(level.teleports.size()));
    // Sides are rounded up to even so each grid row fills whole bytes: a width of 5 is stored over
    // 6 columns.
    const int w = level.width + (level.width & 1);
    const int h = level.height + (level.height & 1);
    // Cells past the level's own width or height are written as walkways.
    auto cell = [&level](int x, int y) {
        return x < level.width && y < level.height ? level.At(x, y) : kWalkway;
    };
    for (int y = 0; y < h; ++y) {
        // Two cells a byte, the left one in the high nibble: a wall then a box on goal give 0 << 4
        // | 7 = 0x07.
        for (int x = 0; x < w; x += 2)
            bytes.push_back(static_cast<std::uint8_t>(cell(x, y) << 4 | cell(x + 1, y)));
    }
    // Each teleport takes four bytes: source x, y, then destination x, y.
    for (const Teleport& t : level.teleports) {
        for (int v : {t.srcX, t.srcY, t.dstX, t.dstY}) bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

}  // namespace zlevc
