// Times whole zarnet frames through the real OpenGL renderer on SDL's offscreen driver: each case a player
// can make (a 1 x 1 background, thousands of groups, the largest board) beside the frame it must keep up
// with (the shipped 64 x 64 background, one group, a 20 x 15 board).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boarddraw.h"
#include "gamemain.h"
#include "gradient_picture.h"
#include "groupmenu.h"
#include "level.h"
#include "levelsequence.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/testing.h"
#include "platform/timer.h"
#include "playloop.h"

using namespace zarnet;
using namespace platform;
namespace pt = platform::testing;
namespace fs = std::filesystem;

namespace {

// A temporary program folder, the working directory while it lives.
struct ProgramFolder {
    fs::path dir;
    fs::path previous = fs::current_path();
    ProgramFolder() {
        std::string pattern = (fs::temp_directory_path() / "zarnet_frames_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        fs::current_path(dir);
    }
    ~ProgramFolder() {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// The 640 x 480 window on the offscreen driver, as the program opens it, with a clock that never makes
// WaitTimer sleep: the frames are timed, not paced.
struct GameWindow {
    ImageRef sync = CreateImage(1, 1, 1, kDynamicImage);
    GameWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        pt::UseHeadless(false);
        pt::UseManualClock(true);
        pt::ResetInput();
        ResetProgramState();
        OpenGameWindow();
    }
    ~GameWindow() {
        EndGraphics();
        ResetProgramState();
        pt::UseManualClock(false);
    }
    // Reading a pixel back waits until the renderer has finished the frame.
    void Finish() const { GrabImage(sync, 0, 0, 0); }
};

// A level file: no successor, a floor room walled round, the player in a corner, no boxes.
void WriteRoom(const fs::path& path, int width, int height) {
    std::vector<unsigned char> bytes = {
        0, static_cast<unsigned char>(width), static_cast<unsigned char>(height), 1, 1, 0};
    const int w = width + (width & 1), h = height + (height & 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; x += 2) {
            const auto cell = [&](int cx) {
                return cx == 0 || y == 0 || cx >= width - 1 || y >= height - 1 ? TileWall : TileFloor;
            };
            bytes.push_back(static_cast<unsigned char>(cell(x) << 4 | cell(x + 1)));
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A walled room of the given size as group "g.lev"'s first level, loaded as the sequence loads it.
TLevelState LoadRoom(int width, int height) {
    fs::create_directory("g.lev");
    WriteRoom("g.lev/init.bin", width, height);
    GroupPath = u"g.lev/";
    TLevelState level;
    String successor;
    LoadLevel(u"init.bin", successor, level.startX, level.startY, level.board);
    return level;
}

// A background picture of the given side whose every pixel is a colour (none black, so none masked).
ImageRef Background(int side) { return LoadImage(bench::GradientPixmap(side), kAutoImageFlags); }

// The menu with range(0) groups, the pointer resting on the first button.
void BM_MenuFrame(benchmark::State& state) {
    ProgramFolder folder;
    for (int i = 0; i < state.range(0); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "g%04d.lev", i);
        fs::create_directory(name);
        WriteRoom(fs::path(name) / "init.bin", 6, 6);
    }
    GameWindow window;
    const std::vector<String> groups = ListGroups();
    if (static_cast<long>(groups.size()) != state.range(0)) state.SkipWithError("the groups are not listed");
    pt::MoveMouse(50, 88);
    TMenuState menu;
    for (auto _ : state) {
        MenuFrame(menu, groups);
        window.Finish();
    }
}
BENCHMARK(BM_MenuFrame)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

// A play frame of a 20 x 14 board over a background of range(0) pixels a side.
void BM_PlayFrameBackground(benchmark::State& state) {
    ProgramFolder folder;
    GameWindow window;
    TLevelState level = LoadRoom(20, 14);
    SetUpLevel(level);
    BackgroundImage = Background(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The play loop's drawing.
        Cls();
        TileImage(BackgroundImage, 0, 0, 0);
        SetColor(255, 255, 255);
        DrawImage(level.levelImage, static_cast<float>(level.boardLeft), static_cast<float>(level.boardTop),
                  0);
        DrawPlayerAndBoxes(level.playerX, level.playerY, level.boardLeft, level.boardTop, level.board);
        DrawStepCounters(level);
        Flip(0);
        window.Finish();
    }
}
BENCHMARK(BM_PlayFrameBackground)->Arg(64)->Arg(1)->Unit(benchmark::kMillisecond);

// Slide-in frames of a range(0) x range(1) board: with range(2) 0 the frames of the whole slide in turn, with
// 1 the last frame, where the image stands at its place. A 255 x 255 board covers the whole window in almost
// every frame, a 20 x 15 one about half of it; 26 x 20 cells fill the window too, the baseline of the same
// pixels to cover.
void BM_SlideFrame(benchmark::State& state) {
    ProgramFolder folder;
    GameWindow window;
    TLevelState level = LoadRoom(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SetUpLevel(level);
    // The first draw after the level image was made uploads it: that is the set-up's cost, timed below.
    DrawSlideInFrame(level, 640);
    window.Finish();
    const bool atRest = state.range(2) != 0;
    const int last = 640 - (640 - level.boardLeft) / 25 * 25;
    int x = atRest ? last : 640;
    for (auto _ : state) {
        DrawSlideInFrame(level, x);
        Flip(0);
        window.Finish();
        if (!atRest) x = x - 25 < level.boardLeft ? 640 : x - 25;
    }
}
BENCHMARK(BM_SlideFrame)
    ->Args({20, 15, 0})
    ->Args({255, 255, 0})
    ->Args({20, 15, 1})
    ->Args({26, 20, 1})
    ->Args({255, 255, 1})
    ->Unit(benchmark::kMillisecond);

// What a level costs once before its slide-in: centring, the start copy and the level image.
void BM_SetUpLevel(benchmark::State& state) {
    ProgramFolder folder;
    GameWindow window;
    TLevelState level = LoadRoom(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SetUpLevel(level);
        // Drawn once, as the first slide-in frame does, so that the image reaches the renderer.
        DrawSlideInFrame(level, 640);
        window.Finish();
    }
}
BENCHMARK(BM_SetUpLevel)->Arg(20)->Arg(255)->Unit(benchmark::kMillisecond);

}  // namespace
