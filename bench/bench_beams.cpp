// Times RetraceBeams on boards like the heaviest the levels make: long bouncing beams, black holes, a disco
// ball.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "beam.h"
#include "blackhole.h"
#include "disco.h"
#include "globals.h"
#include "light.h"
#include "playscreen.h"

using namespace quorvex;

namespace {

// A board in memory: '.' empty, '#' reflecting, 'A' absorbing; rows top to bottom.
std::shared_ptr<TPlayScreen> Board(const std::vector<std::string>& rows) {
    auto game = std::make_shared<TPlayScreen>();
    game->hud = std::make_shared<THud>()->Create(game.get());
    auto map = std::make_shared<TWallMap>();
    map->height = static_cast<int>(rows.size());
    map->width = static_cast<int>(rows[0].size());
    map->cells.assign(static_cast<size_t>(map->width) * map->height, TWallMap::EmptyCell);
    for (int y = 0; y < map->height; ++y) {
        for (int x = 0; x < map->width; ++x) {
            const char c = rows[y][x];
            if (c != '.') map->cells[static_cast<size_t>(x) * map->height + y] = c == 'A' ? 1 : 2;
        }
    }
    game->board = map;
    return game;
}

// A walled box of w x h cells with a few reflecting pillars inside.
std::vector<std::string> Box(int w, int h, bool pillars) {
    std::vector<std::string> rows(h, std::string(w, '.'));
    for (int x = 0; x < w; ++x) rows[0][x] = rows[h - 1][x] = '#';
    for (int y = 0; y < h; ++y) rows[y][0] = rows[y][w - 1] = '#';
    if (pillars) {
        for (int y = 3; y < h - 3; y += 5) {
            for (int x = 4; x < w - 4; x += 6) rows[y][x] = '#';
        }
    }
    return rows;
}

template <class Kind, class... Args>
std::shared_ptr<Kind> Add(TPlayScreen& game, Args... args) {
    auto element = std::make_shared<Kind>()->Create(&game, args...);
    game.elements.AddLast(element);
    return element;
}

int SegmentCount(const std::shared_ptr<TBeamSegment>& first) {
    int n = 0;
    for (auto* s = first.get(); s; s = s->next.get()) ++n;
    return n;
}

// 512 segments bouncing around a walled 25x19 board with pillars.
void BM_Retrace512BouncingSegments(benchmark::State& state) {
    auto game = Board(Box(25, 19, true));
    defaultBeamLength = 512;
    auto light = Add<TLight>(*game, 100.0f, 100.0f, 37.0f);
    Add<TTarget>(*game, -100.0f, -100.0f);
    game->RetraceBeams();
    for (auto _ : state) game->RetraceBeams();
    state.counters["segments"] = SegmentCount(light->beam);
}
BENCHMARK(BM_Retrace512BouncingSegments)->Unit(benchmark::kMicrosecond);

// Twelve black holes bending a 200-segment beam on a 40x15 walled board.
void BM_RetraceTwelveBlackHoles(benchmark::State& state) {
    auto game = Board(Box(40, 15, false));
    defaultBeamLength = 200;
    Add<TTarget>(*game, 1200.0f, 220.0f);
    for (int x = 200; x <= 1200; x += 200) {
        Add<TBlackHole>(*game, float(x), 90.0f);
        Add<TBlackHole>(*game, float(x), 350.0f);
    }
    auto light = Add<TLight>(*game, 80.0f, 200.0f, 0.0f);
    game->RetraceBeams();
    for (auto _ : state) game->RetraceBeams();
    state.counters["segments"] = SegmentCount(light->beam);
}
BENCHMARK(BM_RetraceTwelveBlackHoles)->Unit(benchmark::kMicrosecond);

// A spinning disco ball splitting a 200-segment beam on a walled 25x19 board; each frame's Update of
// the ball turns it and retraces every beam.
void BM_SpinningDiscoBallFrame(benchmark::State& state) {
    auto game = Board(Box(25, 19, false));
    defaultBeamLength = 200;
    Add<TTarget>(*game, 200.0f, 250.0f);
    Add<TTarget>(*game, 80.0f, 60.0f);
    Add<TTarget>(*game, 70.0f, 500.0f);
    Add<TTarget>(*game, 565.0f, 550.0f);
    auto ball = Add<TDiscoBall>(*game, 400.0f, 300.0f);
    Add<TLight>(*game, 600.0f, 300.0f, 180.0f);
    game->RetraceBeams();
    if (!ball->incoming) state.SkipWithError("the beam does not reach the disco ball");
    for (auto _ : state) ball->Update();
    int segments = 0;
    for (const auto& beam : ball->beams) segments += SegmentCount(beam);
    state.counters["fanSegments"] = segments;
}
BENCHMARK(BM_SpinningDiscoBallFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
