// Times zarnet's level file reader and one play frame's logic on the largest board the format allows, and
// the blacklist reader on a file with one huge line and on one with many short lines.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blacklist.h"
#include "level.h"
#include "moves.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/testing.h"
#include "teleport.h"

using namespace zarnet;

namespace {

constexpr int kSide = 256;
constexpr int kTeleports = 255;

// A 256 x 256 level (stored as 255 x 255, made even): walls round the edge, floor inside, a box on a goal
// on every fourth cell of every fourth row, and 255 teleports between the box-free rows 1 and 253. The one
// box off its goal lies near the end, so a solved test reads almost the whole board. The player starts on a
// teleport end.
std::vector<std::uint8_t> LevelFile() {
    std::vector<std::uint8_t> bytes = {0, 255, 255, 1, 1, kTeleports};
    std::vector<std::uint8_t> cells(kSide * kSide, TileFloor);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t& c = cells[y * kSide + x];
            if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) {
                c = TileWall;
            } else if (x % 4 == 2 && y % 4 == 2) {
                c = TileGoal | BoxFlag;
            }
        }
    }
    cells[(kSide - 2) * kSide + 5] = TileFloor | BoxFlag;
    for (int i = 0; i < kSide * kSide; i += 2)
        bytes.push_back(static_cast<std::uint8_t>(cells[i] << 4 | cells[i + 1]));
    for (int t = 0; t < kTeleports; ++t) {
        for (int v : {1 + t % 250, 1, 1 + t % 250, 253}) bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

struct BigLevel {
    std::filesystem::path dir;
    BigLevel() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarnet_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        const auto bytes = LevelFile();
        std::ofstream(dir / "big.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        GroupPath = platform::FromSystemPath((dir / "").string());
    }
    ~BigLevel() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void BM_LoadLevel256(benchmark::State& state) {
    BigLevel level;
    String successor;
    int sx = 0, sy = 0;
    TBoard board;
    for (auto _ : state) {
        LoadLevel(u"big.bin", successor, sx, sy, board);
        benchmark::DoNotOptimize(board.cells.data());
    }
    if (board.width != kSide || Teleports.size() != kTeleports) state.SkipWithError("the level did not load");
}
BENCHMARK(BM_LoadLevel256);

// One frame's logic: a direction key read as the play loop reads it, the move with both teleport rules,
// and the solved test. The player walks right, then left, 200 keys each way, through a teleport on every key.
void BM_PlayFrameLogic256(benchmark::State& state) {
    BigLevel level;
    String successor;
    int startX = 0, startY = 0;
    TBoard board;
    LoadLevel(u"big.bin", successor, startX, startY, board);
    int px = startX, py = startY;
    int frame = 0;
    int solved = 0;
    for (auto _ : state) {
        const int key = (frame++ / 200) % 2 == 0 ? platform::kKeyRight : platform::kKeyLeft;
        platform::testing::PressKey(key);
        platform::testing::ReleaseKey(key);
        for (const TDirection& d : Directions) {
            int n = platform::KeyHit(d.arrowKey);
            if (n == 0) n = platform::KeyHit(d.letterKey);
            if (n != 1) continue;
            DirectionMove(board, px, py, d.dx, d.dy);
            break;
        }
        solved += LevelSolved(board);
    }
    benchmark::DoNotOptimize(solved);
}
BENCHMARK(BM_PlayFrameLogic256);

// A program folder holding only "blacklist.txt" with the given bytes and the groups a.lev and b.lev, made the
// working directory while it lives.
struct BlacklistFolder {
    std::filesystem::path dir;
    std::filesystem::path previous = std::filesystem::current_path();
    explicit BlacklistFolder(const std::string& bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarnet_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        std::filesystem::create_directory(dir / "a.lev");
        std::filesystem::create_directory(dir / "b.lev");
        std::ofstream(dir / "blacklist.txt", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::filesystem::current_path(dir);
    }
    ~BlacklistFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void ReadBlacklistOf(benchmark::State& state, const std::string& bytes, std::size_t expected) {
    BlacklistFolder folder(bytes);
    for (auto _ : state) {
        Blacklist.clear();
        ReadBlacklist();
        benchmark::DoNotOptimize(Blacklist.data());
    }
    if (Blacklist.size() != expected) state.SkipWithError("the blacklist did not read as it should");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// A line of 64 MB between two good ones: it must be read past, never held.
void BM_ReadBlacklistHugeLine(benchmark::State& state) {
    ReadBlacklistOf(state, "a.lev\r\n" + std::string(64 << 20, 'x') + "\r\nb.lev\r\n", 2);
}
BENCHMARK(BM_ReadBlacklistHugeLine)->Unit(benchmark::kMillisecond);

// 20,000 short lines, half of them naming a group.
void BM_ReadBlacklistShortLines(benchmark::State& state) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i) bytes += "a.lev\r\nmissing" + std::to_string(i) + ".lev\r\n";
    ReadBlacklistOf(state, bytes, 10000);
}
BENCHMARK(BM_ReadBlacklistShortLines)->Unit(benchmark::kMillisecond);

}  // namespace
