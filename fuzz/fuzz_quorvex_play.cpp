// Fuzz target: bytes as a player's actions on a shipped quorvex level, played headless through the tool bar.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "beam.h"
#include "gamemain.h"
#include "globals.h"
#include "light.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "playscreen.h"
#include "wallmap.h"

#ifndef QUORVEX_DATA_DIR
#error "the play target needs the game's data directory (QUORVEX_DATA_DIR)"
#endif

namespace pt = platform::testing;
using namespace quorvex;

namespace {

// No frame of the game comes near this; one that does is taken for an endless loop.
constexpr auto FrameBound = std::chrono::seconds(3);
// Frames per input: enough for any short game, few enough that an input stays well below the
// fuzzer's time-out even on boards that retrace every frame.
constexpr int MaxFrames = 120;
constexpr int GlideFrames = 8;
constexpr int DrawEvery = 8;
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;

// The bytes of one input, read front to back; past the end every read gives 0.
class TBytes {
public:
    TBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    int Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int Signed() { return static_cast<std::int8_t>(Byte()); }
    // Two bytes, so that any pixel of the window can be named.
    int Coord(int range) {
        const int high = Byte();
        return (high << 8 | Byte()) % range;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Numbers for a gesture from a 16-bit start: one byte of the input picks a whole gesture, so that
// a single change of it tries a gesture unlike the one before.
class TGesture {
public:
    explicit TGesture(int seed) : state_(std::uint32_t(seed) * 2654435761u + 1) {}
    int Next(int range) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return int(state_ % std::uint32_t(range));
    }

private:
    std::uint32_t state_;
};

std::chrono::steady_clock::time_point frameStart;

void CheckFrameTime() {
    const auto now = std::chrono::steady_clock::now();
    if (now - frameStart > FrameBound) {
        std::fprintf(stderr, "a frame took longer than %lld s: endless loop?\n",
                     static_cast<long long>(FrameBound.count()));
        std::abort();
    }
    frameStart = now;
}

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    pt::UseHeadless(true);
    pt::UseManualClock(true);
    std::filesystem::current_path(QUORVEX_DATA_DIR);
    platform::Graphics(WindowWidth, WindowHeight, 0, 60, 0);
    platform::SetBlend(3);
    PrepareGame();
    // The fades of a won level flip 402 times inside one update: each of those is a frame of its own,
    // and the draw log must not pile up.
    pt::OnFlip([](int) {
        pt::ClearDrawLog();
        CheckFrameTime();
    });
}

class TPlayer {
public:
    explicit TPlayer(int level) {
        game_ = std::make_shared<TPlayScreen>();
        game_->levelIndex = level;
        frameStart = std::chrono::steady_clock::now();
        game_->Enter();
        CheckFrameTime();
    }

    ~TPlayer() { game_->Draw(); }

    bool OutOfFrames() const { return frames_ >= MaxFrames; }

    // One frame as the screen loop makes it.
    void Frame() {
        if (OutOfFrames()) return;
        ++frames_;
        frameStart = std::chrono::steady_clock::now();
        game_->Update();
        // Drawing only reads the game, and the recorded draw calls cost more than the frame's logic:
        // every eighth frame and the last one are drawn.
        if (frames_ % DrawEvery == 0) game_->Draw();
        platform::Flip(0);
        platform::Cls();
        pt::AdvanceClock(25);
    }

    void Act(TBytes& in) {
        switch (in.Byte() % 19) {
            case 0: {  // mouse move
                const int x = in.Coord(WindowWidth), y = in.Coord(WindowHeight);
                MoveTo(x, y);
                Frame();
                break;
            }
            case 1: {  // click: press and release within one frame
                const int x = in.Coord(WindowWidth), y = in.Coord(WindowHeight);
                Click(x, y);
                break;
            }
            case 2:  // press where the mouse is
                pt::PressMouse(platform::kMouseLeft);
                Frame();
                break;
            case 3:  // release
                pt::ReleaseMouse(platform::kMouseLeft);
                Frame();
                break;
            case 4:  // wheel
                pt::TurnWheel(in.Signed());
                Frame();
                break;
            case 5:  // take a tool from its slot (or put it away), come back and wait for the bar to slide in
                ClickSlot(in.Byte() % 2);
                break;
            case 6:  // right click
                pt::PressMouse(platform::kMouseRight);
                pt::ReleaseMouse(platform::kMouseRight);
                Frame();
                break;
            case 7:  // restart
                Click(790, 25);
                break;
            case 8: {  // drag from here: pans the board, aims and places a held mirror
                const int dx = in.Signed() * 2, dy = in.Signed() * 2;
                Drag(mouseX_, mouseY_, mouseX_ + dx, mouseY_ + dy);
                break;
            }
            case 9: {  // drag a light toward a point
                const auto light = Nth<TLight>(in.Byte());
                const int x = in.Coord(WindowWidth), y = in.Coord(WindowHeight);
                if (light) Drag(WindowX(light->x), WindowY(light->y), x, y);
                break;
            }
            case 10: {  // frames
                const int n = 1 + in.Byte() % 16;
                for (int i = 0; i < n; ++i) Frame();
                break;
            }
            case 11: {  // the mouse to an element, or near it
                const auto element = Nth<TElement>(in.Byte());
                const int dx = in.Signed() / 2, dy = in.Signed() / 2;
                if (element) MoveTo(WindowX(element->x) + dx, WindowY(element->y) + dy);
                Frame();
                break;
            }
            case 12: {  // the mouse nudged a few pixels
                const int dx = in.Signed() / 4, dy = in.Signed() / 4;
                MoveTo(mouseX_ + dx, mouseY_ + dy);
                Frame();
                break;
            }
            case 13:  // click where the mouse is: places, picks up, sets a portal end, stops a disco ball
                Click(mouseX_, mouseY_);
                break;
            case 14: {  // the mouse to a point of a beam, where a player sees the light and sets pieces
                const auto light = Nth<TLight>(in.Byte());
                const int pick = in.Byte();
                const int dx = in.Signed() / 16, dy = in.Signed() / 16;
                if (light && light->beam) {
                    const auto [x, y] = BeamPoint(*light, pick);
                    MoveTo(x + dx, y + dy);
                }
                Frame();
                break;
            }
            case 15: {  // with the portal tool: ends on sides of the cell under the mouse or its neighbours
                const int first = in.Byte(), second = in.Byte();
                PortalEnds(first, second, (second & 0x80) != 0);
                break;
            }
            case 16: {  // with the mirror tool: the wheel sets the angle, a click sets it down here
                MirrorHere(in.Signed() % 24);
                break;
            }
            case 17: {  // the mouse glides a few pixels a frame, as a held piece's ghost is moved about
                const int dx = in.Signed() / 2, dy = in.Signed() / 2;
                const int x = mouseX_, y = mouseY_;
                for (int i = 1; i <= GlideFrames; ++i) {
                    MoveTo(x + dx * i / GlideFrames, y + dy * i / GlideFrames);
                    Frame();
                }
                break;
            }
            case 18: {  // a corner filled in: where a beam crosses a floor cell with walls on two sides at a
                        // right angle, a mirror somewhere in that cell and both ends of a pair on its walls;
                        // the next two bytes pick the beam, the cell, the mirror's spot and angle, the sides
                TGesture gesture(in.Byte() << 8 | in.Byte());
                const auto light = Nth<TLight>(gesture.Next(256));
                if (!light || !light->beam) break;
                const auto [cx, cy] = CornerOnBeam(*light, gesture.Next(256));
                const int ox = game_->board->originX, oy = game_->board->originY;
                MoveTo(ox + cx * 32 + gesture.Next(32), oy + cy * 32 + gesture.Next(32));
                MirrorHere(gesture.Next(24));
                const int first = gesture.Next(8) << 3;
                PortalEnds(first, gesture.Next(8) << 3, false);
                break;
            }
        }
    }

private:
    void ClickSlot(int slot) {
        const int x = mouseX_, y = mouseY_;
        Click(10, slot == 0 ? 60 : 130);
        MoveTo(x, y);
        for (int i = 0; i < 12 && game_->hud->toolbarSlide > 0; ++i) Frame();
    }

    void TakeTool(int slot) {
        if (game_->hud->tool != (slot == 0 ? PortalToolIcon : MirrorToolIcon)) ClickSlot(slot);
    }

    // The mirror tool, the wheel turned by `notches` (15 degrees each), and a click that sets it down.
    void MirrorHere(int notches) {
        TakeTool(1);
        pt::TurnWheel(notches);
        Frame();
        Click(mouseX_, mouseY_);
    }

    // The portal tool, a click on the first end's spot, the ghost moved to the second's (a preview)
    // and, when `place`, a click there too. The spots are CellSide's, each from where the mouse is.
    void PortalEnds(int first, int second, bool place) {
        TakeTool(0);
        const auto [x1, y1] = CellSide(first);
        Click(x1, y1);
        const auto [x2, y2] = CellSide(second);
        MoveTo(x2, y2);
        Frame();
        if (place) Click(x2, y2);
    }

    // The point 4 px inside one side of the cell under the mouse or of a neighbour, as one points at a
    // wall to set a portal end there. Bit 6 of b asks for a neighbour (its low 3 bits pick which); the
    // bits above pick a side among those that face a wall, or among all four when none does.
    std::pair<int, int> CellSide(int b) const {
        static constexpr int neighbour[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        static constexpr int direction[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const TWallMap& board = *game_->board;
        const int ox = board.originX, oy = board.originY;
        int cx = FloorDiv(mouseX_ - ox, 32), cy = FloorDiv(mouseY_ - oy, 32);
        if (b & 0x40) {
            cx += neighbour[b % 8][0];
            cy += neighbour[b % 8][1];
        }
        int walls[4], count = 0;
        for (int side = 0; side < 4; ++side) {
            const float x = float((cx + direction[side][0]) * 32 + 16),
                        y = float((cy + direction[side][1]) * 32 + 16);
            if (board.IsWall(x, y)) walls[count++] = side;
        }
        const int pick = b >> 3 & 7;
        const int side = count ? walls[pick % count] : pick % 4;
        return {ox + cx * 32 + 16 + 12 * direction[side][0], oy + cy * 32 + 16 + 12 * direction[side][1]};
    }

    // The cell of a segment start of the light's beam that is a corner (walls on two sides at a right
    // angle), the one `pick` chooses among them; of any segment start when the beam crosses no corner.
    std::pair<int, int> CornerOnBeam(const TLight& light, int pick) const {
        const TWallMap& board = *game_->board;
        auto wall = [&](int cx, int cy) { return board.IsWall(float(cx * 32 + 16), float(cy * 32 + 16)); };
        std::vector<std::pair<int, int>> corners, cells;
        for (const TBeamSegment* s = light.beam.get(); s; s = s->next.get()) {
            const int cx = CellIndex(s->x), cy = CellIndex(s->y);
            cells.emplace_back(cx, cy);
            const bool right = wall(cx + 1, cy), left = wall(cx - 1, cy);
            const bool below = wall(cx, cy + 1), above = wall(cx, cy - 1);
            if (!wall(cx, cy) && right + left + below + above == 2 && right != left)
                corners.emplace_back(cx, cy);
        }
        const auto& from = corners.empty() ? cells : corners;
        return from[size_t(pick) % from.size()];
    }

    // The window position of the start of segment `pick` (modulo their number) of the light's beam.
    std::pair<int, int> BeamPoint(const TLight& light, int pick) const {
        int length = 0;
        for (const TBeamSegment* s = light.beam.get(); s; s = s->next.get()) ++length;
        const TBeamSegment* s = light.beam.get();
        for (int i = pick % length; i > 0; --i) s = s->next.get();
        return {WindowX(s->x), WindowY(s->y)};
    }

    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // The mouse stays on the window, as a real pointer does.
    void MoveTo(int x, int y) {
        mouseX_ = std::clamp(x, 0, WindowWidth - 1);
        mouseY_ = std::clamp(y, 0, WindowHeight - 1);
        pt::MoveMouse(mouseX_, mouseY_);
    }

    void Click(int x, int y) {
        MoveTo(x, y);
        pt::PressMouse(platform::kMouseLeft);
        pt::ReleaseMouse(platform::kMouseLeft);
        Frame();
    }

    void Drag(int x1, int y1, int x2, int y2) {
        MoveTo(x1, y1);
        Frame();
        pt::PressMouse(platform::kMouseLeft);
        Frame();
        MoveTo(x2, y2);
        Frame();
        pt::ReleaseMouse(platform::kMouseLeft);
        Frame();
    }

    int WindowX(float boardX) const { return static_cast<int>(boardX) + game_->board->originX; }
    int WindowY(float boardY) const { return static_cast<int>(boardY) + game_->board->originY; }

    // The element of that kind at index `pick` modulo their number, in list order; null when none.
    template <class Kind>
    std::shared_ptr<Kind> Nth(int pick) {
        int count = 0;
        for (const auto& e : game_->elements) count += dynamic_cast<Kind*>(e.get()) != nullptr;
        if (count == 0) return nullptr;
        int index = pick % count;
        for (const auto& e : game_->elements) {
            if (auto kind = std::dynamic_pointer_cast<Kind>(e)) {
                if (index-- == 0) return kind;
            }
        }
        return nullptr;
    }

    std::shared_ptr<TPlayScreen> game_;
    int frames_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetUpOnce();
    pt::ResetInput();
    platform::ResetRandForTesting();
    TBytes in(data, size);
    // Level 15 cannot be won and holds nothing to play with; the others are the game's levels.
    TPlayer player(in.Byte() % 15);
    while (!in.Empty() && !player.OutOfFrames()) player.Act(in);
    return 0;
}
