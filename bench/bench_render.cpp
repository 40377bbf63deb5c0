// Times whole frames of the OpenGL renderer in an offscreen 640 x 480 window: tiles, and draws mostly off it.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gradient_picture.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace {

using namespace platform;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// One window for every case, opened on first use.
void OpenWindow() {
    static const bool opened = [] {
        // The offscreen driver renders through EGL on llvmpipe with no X server.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        testing::UseHeadless(false);
        AppTitle(u"bench_render");
        Graphics(kWidth, kHeight, 0, 60, 0);
        return true;
    }();
    (void)opened;
}

// Shows the frame and reads one pixel back: the read makes llvmpipe finish
// rendering, so a frame's time is its whole cost rather than its queuing.
void EndFrame() {
    static const ImageRef grab = CreateImage(1, 1, 1, kDynamicImage);
    Flip(0);
    GrabImage(grab, 0, 0);
}

ImageRef TileSource(int side) { return LoadImage(bench::GradientPixmap(side), kMaskedImage); }

// A background tiled from a side x side image at a fractional start, as a game's play screen draws it.
std::function<void()> TileFrame(int side) {
    ImageRef image = TileSource(side);
    return [image] {
        Cls();
        SetBlend(kMaskBlend);
        TileImage(image, 0.25f, 0.75f);
        EndFrame();
    };
}

// Group buttons as the zarnet menu places them: 28 rows a column, 110 pixels
// between columns, so only the upper 20 rows of the first 6 columns reach the
// window. visibleOnly leaves out the others, for the cost of what shows.
std::function<void()> MenuFrame(int buttons, bool visibleOnly = false) {
    constexpr int kButtonWidth = 100, kButtonHeight = 18;
    struct Button {
        float x, y;
        String label;
    };
    std::vector<Button> placed;
    for (int i = 0; i < buttons; ++i) {
        const float x = 10.0f + 110.0f * static_cast<float>(i / 28);
        const float y = 80.0f + 20.0f * static_cast<float>(i % 28);
        if (visibleOnly && (x >= kWidth || y >= kHeight)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "Gruppe %04d", i);
        placed.push_back({x, y, FromLatin1(name)});
    }
    return [placed] {
        Cls();
        SetBlend(kSolidBlend);
        for (const auto& [x, y, label] : placed) {
            SetColor(160, 160, 255);
            DrawRect(x, y, kButtonWidth, kButtonHeight);
            SetColor(0, 0, 0);
            DrawText(label, x + static_cast<float>((kButtonWidth - TextWidth(label)) / 2),
                     y + static_cast<float>((kButtonHeight - TextHeight(label)) / 2));
        }
        EndFrame();
    };
}

void Frames(benchmark::State& state, const std::function<void()>& frame) {
    OpenWindow();
    frame();  // uploads textures before timing
    for (auto _ : state) frame();
}

// A case and its baseline frame by frame in turn, so drift on a shared machine
// touches both alike; reports each one's mean frame time and their ratio.
void Compare(benchmark::State& state, const std::function<void()>& subject,
             const std::function<void()>& baseline) {
    OpenWindow();
    subject();
    baseline();
    using Clock = std::chrono::steady_clock;
    Clock::duration subjectTime{}, baselineTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        subject();
        const auto t1 = Clock::now();
        baseline();
        subjectTime += t1 - t0;
        baselineTime += Clock::now() - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    const double subjectMs = std::chrono::duration<double, std::milli>(subjectTime).count() / frames;
    const double baselineMs = std::chrono::duration<double, std::milli>(baselineTime).count() / frames;
    state.counters["case_ms"] = subjectMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio"] = baselineMs > 0 ? subjectMs / baselineMs : 0;
}

void BM_TileFrame(benchmark::State& state) { Frames(state, TileFrame(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_TileFrame)->ArgName("side")->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) { Frames(state, MenuFrame(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_MenuFrame)->ArgName("buttons")->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

// Target: at most 1.2.
void BM_Tile1x1Versus64x64(benchmark::State& state) { Compare(state, TileFrame(1), TileFrame(64)); }
BENCHMARK(BM_Tile1x1Versus64x64)->Unit(benchmark::kMillisecond);

void BM_Menu2000Versus1(benchmark::State& state) { Compare(state, MenuFrame(2000), MenuFrame(1)); }
BENCHMARK(BM_Menu2000Versus1)->Unit(benchmark::kMillisecond);

// The 120 buttons that reach the window are the baseline: the rest should cost next to nothing.
void BM_Menu2000VersusItsVisibleButtons(benchmark::State& state) {
    Compare(state, MenuFrame(2000), MenuFrame(2000, true));
}
BENCHMARK(BM_Menu2000VersusItsVisibleButtons)->Unit(benchmark::kMillisecond);

}  // namespace
