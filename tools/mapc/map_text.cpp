// Parsing of text wall maps and encoding of the binary level file.
#include "map_text.h"

namespace mapc {

// A digit maps to its own value, so '1' and '2' give the same values as '#' and 'X'. Callers treat
// any negative result as an error.
int CellValueOf(char c) {
    switch (c) {
        case '.':
            return kEmptyCell;
        case '#':
            return kAbsorbingCell;
        case 'X':
            return kReflectingCell;
        default:
            if (c >= '0' && c <= '9') return c - '0';
            return -1;
    }
}

namespace {

// Printable ASCII is shown quoted, space and tab by name, and any other byte as two hex digits.
// For example, byte 200 gives "byte 0xc8". Working on the unsigned value keeps high bytes from
// shifting as negatives.
std::string Describe(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 33 && u < 127) return std::string("'") + c + "'";
    if (c == ' ') return "a space";
    if (c == '\t') return "a tab";
    static const char* kHex = "0123456789abcdef";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

}  // namespace

ParseResult ParseMapText(std::string_view text) {
    ParseResult result;
    std::vector<std::string_view> rows;
    int firstRowLine = 0;
    int blankLineAfterRows = 0;  // line number of a blank line seen after the first row, 0 if none

    int lineNumber = 0;
    size_t pos = 0;
    // A last line without a newline is still read, because end becomes text.size(). A trailing
    // newline leaves pos at the end, so no extra empty line is produced.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // Comments are skipped before the blank test, so a comment between rows neither counts as
        // blank nor breaks the grid.
        if (!line.empty() && line.front() == ';') continue;
        if (line.empty()) {
            // Only the first blank line after the rows is remembered. It becomes an error only if
            // another row follows, so trailing blank lines pass, and blank lines before the first
            // row are ignored.
            if (!rows.empty() && blankLineAfterRows == 0) blankLineAfterRows = lineNumber;
            continue;
        }
        if (blankLineAfterRows != 0) {
            result.error = "line " + std::to_string(blankLineAfterRows) +
                           ": blank line inside the grid (rows must follow each other)";
            return result;
        }
        for (size_t col = 0; col < line.size(); ++col) {
            if (CellValueOf(line[col]) < 0) {
                result.error = "line " + std::to_string(lineNumber) + ", column " + std::to_string(col + 1) +
                               ": unknown character " + Describe(line[col]) +
                               " (use . floor, # absorbing wall, X reflecting wall, 0-9 a cell value)";
                return result;
            }
        }
        if (rows.empty()) {
            firstRowLine = lineNumber;
        } else if (line.size() != rows.front().size()) {
            result.error = "line " + std::to_string(lineNumber) + ": row has " + std::to_string(line.size()) +
                           " cells, but the first row (line " + std::to_string(firstRowLine) + ") has " +
                           std::to_string(rows.front().size()) + "; all rows must be equally long";
            return result;
        }
        // The row count is checked before the push, so at most kMaxSide rows are accepted and row
        // kMaxSide + 1 fails.
        if (line.size() > static_cast<size_t>(kMaxSide) || rows.size() >= static_cast<size_t>(kMaxSide)) {
            result.error = "line " + std::to_string(lineNumber) + ": map larger than " +
                           std::to_string(kMaxSide) + " cells on a side";
            return result;
        }
        rows.push_back(line);
    }

    if (rows.empty()) {
        result.error = "empty map: no rows of cells (only comments or blank lines)";
        return result;
    }

    WallMap& map = result.map;
    map.width = static_cast<int>(rows.front().size());
    map.height = static_cast<int>(rows.size());
    map.cells.resize(static_cast<size_t>(map.width) * map.height);
    // The outer loop runs over x so cells are filled column by column, matching WallMap::At.
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            // Every character was validated above, so the values are 0 to 9 or the three legend
            // constants, all of which fit in a byte.
            map.cells[static_cast<size_t>(x) * map.height + y] =
                static_cast<std::uint8_t>(CellValueOf(rows[y][x]));
        }
    }
    result.ok = true;
    return result;
}

std::vector<std::uint8_t> EncodeLevelFile(const WallMap& map) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(8 + map.cells.size());
    // Lowest byte first: width 20 is written as 14 00 00 00 in hex.
    auto putInt = [&bytes](std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(u >> shift));
    };
    putInt(map.width);
    putInt(map.height);
    // The game reads each byte as value + 1 taken back by one, so empty (255) is stored as 0.
    for (std::uint8_t value : map.cells) bytes.push_back(static_cast<std::uint8_t>(value + 1));
    return bytes;
}

}  // namespace mapc
