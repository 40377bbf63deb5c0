// zsolve: finds shortest solutions of a built zarnet level group, records them and checks recorded ones.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level.h"
#include "moves.h"
#include "platform/runtime.h"
#include "solver.h"
#include "teleport.h"

namespace {

// One level of the chain as loaded. Its teleports are copied out of the global zarnet::Teleports,
// which every search and replay reads, so each level's teleports can be put back before it is
// used.
struct ChainLevel {
    std::string file;
    zarnet::TBoard board;
    int startX = 0, startY = 0;
    std::vector<zarnet::TTeleport> teleports;
};

// One line of a --check file. steps is the claimed length, and it is later required to equal the
// length of keys.
struct Recorded {
    std::string file;
    int steps = 0;
    std::string keys;
};

void Usage() {
    std::cerr
        << "usage: zsolve [options] GROUP_DIR\n"
           "  solves every level of the chain from GROUP_DIR/init.bin, shortest in steps\n"
           "  --record FILE     writes the solutions to FILE (level file, steps, keys L R U D)\n"
           "  --check FILE      fails unless FILE holds the chain's levels in order, each with a\n"
           "                    solution that solves it at its last key and is as short as the shortest\n"
           "  --need-teleports  fails unless every level is unsolvable with its teleports removed\n"
           "  --walkways N      fails unless at least N levels have walkways that matter (as floor the\n"
           "                    level gets shorter, or as walls it gets longer or unsolvable)\n"
           "  --max-states N    gives up a search after N positions (default 40000000)\n"
           "  --no-prune        searches on also from positions with a box that can reach no goal\n";
}

// Follows the chain of successor names through the game's own level reader.
bool ReadChain(const std::string& dir, std::vector<ChainLevel>& chain) {
    // Set before any load, because LoadLevel is only ever given bare file names.
    zarnet::GroupPath = platform::FromLatin1(dir + "/");
    platform::String name = platform::FromLatin1("init.bin");
    while (!name.empty()) {
        // A successor naming an earlier file would make the walk loop forever. The chain so far is
        // searched linearly for every new name.
        for (const ChainLevel& seen : chain) {
            if (seen.file == platform::ToLatin1(name)) {
                std::cerr << "zsolve: " << dir << ": the chain returns to " << seen.file << "\n";
                return false;
            }
        }
        ChainLevel level;
        level.file = platform::ToLatin1(name);
        platform::String next;
        zarnet::LoadLevel(name, next, level.startX, level.startY, level.board);
        // An empty board is the only sign that the file could not be read.
        if (level.board.Empty()) {
            std::cerr << "zsolve: " << dir << "/" << level.file << ": not a readable level file\n";
            return false;
        }
        // Copied at once, since the next load replaces the global teleport list.
        level.teleports = zarnet::Teleports;
        chain.push_back(std::move(level));
        // An empty successor name ends the chain.
        name = next;
    }
    return true;
}

std::optional<std::vector<Recorded>> ReadRecorded(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "zsolve: " << path << ": cannot open for reading\n";
        return std::nullopt;
    }
    std::vector<Recorded> entries;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return of lines ending in CRLF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and lines starting with # are skipped, which includes the header line that
        // --record writes.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Recorded entry;
        // The file name and step count are required. The keys may be missing, as for a level that
        // is solved at its start, and then they stay empty.
        if (!(fields >> entry.file >> entry.steps)) {
            std::cerr << "zsolve: " << path << ": line " << number << ": expected FILE STEPS KEYS\n";
            return std::nullopt;
        }
        fields >> entry.keys;
        entries.push_back(entry);
    }
    return entries;
}

// Plays the keys with the game's move rules: true when the level is solved at the last key, not before.
bool SolvesAtLastKey(const ChainLevel& level, const std::string& keys) {
    // Installs this level's teleports in the global that DirectionMove reads.
    zarnet::Teleports = level.teleports;
    zarnet::TBoard board = level.board;
    int x = level.startX, y = level.startY;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        int d = 0;
        while (d < 4 && zsolve::kKeyLetters[d] != keys[i]) ++d;
        // A key played after the level is already solved fails the replay. For example, with "LR",
        // if L already solves the level, the check fails at R.
        if (d == 4 || zarnet::LevelSolved(board)) return false;
        zarnet::DirectionMove(board, x, y, zarnet::Directions[d].dx, zarnet::Directions[d].dy);
    }
    // With empty keys, this is true only when the level is solved at its start.
    return zarnet::LevelSolved(board) != 0;
}

// Walkway cells the player can reach; the walkways outside the outer wall are never reached.
std::vector<std::size_t> InnerWalkways(const ChainLevel& level) {
    const zarnet::TBoard& b = level.board;
    std::vector<bool> seen(b.cells.size(), false);
    std::vector<int> stack{level.startY * b.width + level.startX};
    seen[stack[0]] = true;
    std::vector<std::size_t> walkways;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % b.width, y = i / b.width;
        if (zarnet::TileType(b.cells[i]) == zarnet::TileWalkway)
            walkways.push_back(static_cast<std::size_t>(i));
        std::vector<std::pair<int, int>> next;
        for (const zarnet::TDirection& d : zarnet::Directions) next.emplace_back(x + d.dx, y + d.dy);
        for (const zarnet::TTeleport& t : level.teleports) {
            if (t.src_x == x && t.src_y == y) next.emplace_back(t.dst_x, t.dst_y);
            if (t.dst_x == x && t.dst_y == y) next.emplace_back(t.src_x, t.src_y);
        }
        for (const auto& [nx, ny] : next) {
            // Off-board and wall cells are never entered, so the fill stays inside the outer wall.
            if (!b.OnBoard(nx, ny) || zarnet::TileType(b(nx, ny)) == zarnet::TileWall) continue;
            const int j = ny * b.width + nx;
            if (!seen[j]) {
                seen[j] = true;
                stack.push_back(j);
            }
        }
    }
    return walkways;
}

// Gives the step count of a solution, "none" when the search proved there is none, or "gave up"
// when it reached the position limit.
std::string Describe(const zsolve::Solution& s) {
    switch (s.outcome) {
        case zsolve::Outcome::Solved:
            return std::to_string(s.keys.size());
        case zsolve::Outcome::Unsolvable:
            return "none";
        default:
            return "gave up";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string recordPath, checkPath, dir;
    bool needTeleports = false;
    bool prune = true;
    int walkwayLevels = 0;
    std::size_t maxStates = 40000000;
    // An option that takes a value matches only when another argument follows it; otherwise the
    // argument falls through to the usage message. Only the first bare argument becomes the group
    // folder.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--record" && hasValue) {
            recordPath = argv[++i];
        } else if (arg == "--check" && hasValue) {
            checkPath = argv[++i];
        } else if (arg == "--need-teleports") {
            needTeleports = true;
        } else if (arg == "--walkways" && hasValue) {
            // atoi gives 0 for text that is not a number, which turns the walkway requirement off.
            walkwayLevels = std::atoi(argv[++i]);
        } else if (arg == "--no-prune") {
            prune = false;
        } else if (arg == "--max-states" && hasValue) {
            // An unparsable value gives 0. With a limit of 0, every search gives up before its
            // first step unless the start is already solved.
            maxStates = std::strtoull(argv[++i], nullptr, 10);
        } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
            dir = arg;
        } else {
            Usage();
            return 2;
        }
    }
    if (dir.empty()) {
        Usage();
        return 2;
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();

    std::vector<ChainLevel> chain;
    if (!ReadChain(dir, chain)) return 1;
    std::optional<std::vector<Recorded>> recorded;
    if (!checkPath.empty()) {
        recorded = ReadRecorded(checkPath);
        if (!recorded) return 1;
        // Entries are matched to levels by position, so a file with the wrong count is rejected
        // before any solving.
        if (recorded->size() != chain.size()) {
            std::cerr << "zsolve: " << checkPath << ": " << recorded->size() << " solutions for a chain of "
                      << chain.size() << " levels\n";
            return 1;
        }
    }

    bool failed = false;
    int total = 0, mattering = 0;
    std::ostringstream record;
    record << "# shortest solutions, one level a line: level file, steps, keys (L left, R right, U up, D "
              "down)\n";
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const ChainLevel& level = chain[i];
        // Solve reads the teleports from this global, so this level's own teleports must be
        // installed first.
        zarnet::Teleports = level.teleports;
        const zsolve::Solution best =
            zsolve::Solve(level.board, level.startX, level.startY, maxStates, prune);
        std::cout << level.file << ": " << Describe(best) << " steps, " << best.states << " positions";
        if (best.outcome != zsolve::Outcome::Solved) {
            std::cout << "\n";
            std::cerr << "zsolve: " << dir << "/" << level.file << ": no solution found (" << Describe(best)
                      << ")\n";
            failed = true;
            // The remaining checks for this level are skipped. failed also stops the --record file
            // from being written.
            continue;
        }
        total += static_cast<int>(best.keys.size());
        record << level.file << " " << best.keys.size() << " " << best.keys << "\n";

        if (!level.teleports.empty()) {
            // With --need-teleports, a search that gives up also fails, because only a proven
            // "none" shows that the teleports are needed.
            zarnet::Teleports.clear();
            const zsolve::Solution without =
                zsolve::Solve(level.board, level.startX, level.startY, maxStates, prune);
            std::cout << "; without teleports: " << Describe(without);
            if (needTeleports && without.outcome != zsolve::Outcome::Unsolvable) {
                std::cerr << "zsolve: " << level.file
                          << ": solvable, or not proven unsolvable, without teleports\n";
                failed = true;
            }
        } else if (needTeleports) {
            std::cerr << "zsolve: " << level.file << ": has no teleports\n";
            failed = true;
        }

        const std::vector<std::size_t> walkways = InnerWalkways(level);
        if (!walkways.empty()) {
            zsolve::Solution variant[2];
            for (int v = 0; v < 2; ++v) {
                zarnet::TBoard board = level.board;
                for (std::size_t c : walkways) {
                    // The two low bits hold the tile type and are replaced; all other bits of the
                    // cell, such as a box flag, are kept. Variant 0 makes the walkways floor and
                    // variant 1 makes them walls.
                    board.cells[c] = static_cast<std::uint8_t>(
                        (board.cells[c] & ~3) | (v == 0 ? zarnet::TileFloor : zarnet::TileWall));
                }
                // The teleport check above may have cleared the global, so the level's teleports
                // are put back.
                zarnet::Teleports = level.teleports;
                variant[v] = zsolve::Solve(board, level.startX, level.startY, maxStates, prune);
            }
            // If the shortest solution is 30 steps, floor giving 26 counts, and so does wall
            // giving 34 or "none". A search that gives up does not count.
            const bool shorterAsFloor =
                variant[0].outcome == zsolve::Outcome::Solved && variant[0].keys.size() < best.keys.size();
            const bool harderAsWall =
                variant[1].outcome == zsolve::Outcome::Unsolvable ||
                (variant[1].outcome == zsolve::Outcome::Solved && variant[1].keys.size() > best.keys.size());
            if (shorterAsFloor || harderAsWall) ++mattering;
            std::cout << "; walkways as floor: " << Describe(variant[0])
                      << ", as walls: " << Describe(variant[1]);
        }
        std::cout << "\n";

        if (recorded) {
            // Each entry is checked against the level at the same index, first by file name.
            const Recorded& entry = (*recorded)[i];
            if (entry.file != level.file) {
                std::cerr << "zsolve: " << checkPath << ": entry " << i + 1 << " is for " << entry.file
                          << ", the chain has " << level.file << " there\n";
                failed = true;
            } else if (entry.steps != static_cast<int>(entry.keys.size()) ||
                       !SolvesAtLastKey(level, entry.keys)) {
                std::cerr << "zsolve: " << checkPath << ": " << entry.file
                          << ": the recorded keys do not solve the level exactly at their last key\n";
                failed = true;
            } else if (entry.keys.size() != best.keys.size()) {
                std::cerr << "zsolve: " << checkPath << ": " << entry.file << ": recorded "
                          << entry.keys.size() << " steps, the shortest solution takes " << best.keys.size()
                          << "\n";
                failed = true;
            }
        }
    }
    std::cout << dir << ": " << chain.size() << " levels, " << total << " steps in all";
    if (walkwayLevels > 0 || mattering > 0) std::cout << ", walkways matter in " << mattering;
    std::cout << "\n";
    if (mattering < walkwayLevels) {
        std::cerr << "zsolve: " << dir << ": walkways matter in " << mattering << " levels, fewer than "
                  << walkwayLevels << "\n";
        failed = true;
    }
    // The record is written only when every check passed, so a failing run leaves any older file
    // untouched.
    if (!recordPath.empty() && !failed) {
        std::ofstream out(recordPath, std::ios::trunc);
        out << record.str();
        out.close();
        // The check comes after close so that errors raised while flushing the data are also
        // caught.
        if (!out) {
            std::cerr << "zsolve: " << recordPath << ": cannot write\n";
            return 1;
        }
    }
    return failed ? 1 : 0;
}
