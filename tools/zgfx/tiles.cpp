// Drawings of zarnet's tile strip (player, wall, walkway, floor, goal, box, teleport) and background tile.
#include "tiles.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zgfx {

using namespace paint;

namespace {

constexpr float kCellF = static_cast<float>(kCell);
const Rgba kTransparent{0, 0, 0, 0};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba Lighten(Rgba c, float k) { return {c.r + k, c.g + k, c.b + k, c.a}; }

const Theme kThemes[] = {
    {"lagerhalle", FromBytes(184, 176, 158), FromBytes(158, 150, 132), FromBytes(156, 66, 46),
     FromBytes(92, 84, 76), FromBytes(255, 206, 36), FromBytes(176, 92, 255), FromBytes(66, 53, 40),
     FromBytes(27, 21, 16)},
    {"tore", FromBytes(160, 178, 192), FromBytes(134, 152, 168), FromBytes(66, 78, 112),
     FromBytes(34, 38, 54), FromBytes(150, 242, 60), FromBytes(250, 70, 200), FromBytes(44, 56, 74),
     FromBytes(14, 19, 28)},
};

// A shader over one cell's local coordinates, 0 to kCell on both axes.
using CellShader = std::function<Rgba(float x, float y)>;

void PaintFrame(Canvas& canvas, int frame, const CellShader& shader, int samples = 6) {
    const float left = frame * kCellF;
    canvas.Paint(
        [&](float x, float y) {
            if (x < left || x >= left + kCellF) return kTransparent;
            return shader(x - left, y);
        },
        samples);
}

Rgba Floor(const Theme& t, float x, float y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    Rgba c = Mix(t.floorLight, t.floorDark, 0.55f * SmoothNoise(x / 5, y / 5, 3));
    c = Lighten(c, (Hash(px, py, 4) - 0.5f) * 0.04f);
    // Joints on the top and left edge join up with the neighbours' into one grid of slabs.
    if (px == 0 || py == 0) c = Scale(c, 0.78f);
    if (px == 1 || py == 1) c = Lighten(c, 0.04f);
    return c;
}

Rgba Wall(const Theme& t, float x, float y) {
    // Bricks of 16 x 8 pixels, every other course shifted by half a brick; the pattern repeats per cell.
    const int course = static_cast<int>(y / 8);
    const float bx = std::fmod(x + (course % 2 ? 8.0f : 0.0f), 16.0f);
    const float by = std::fmod(y, 8.0f);
    if (bx < 1.0f || by < 1.0f) return t.wallMortar;
    const int brick = static_cast<int>((x + (course % 2 ? 8.0f : 0.0f)) / 16);
    Rgba c = Lighten(t.wallFace, (Hash(brick, course, 7) - 0.5f) * 0.10f);
    c = Lighten(c, (SmoothNoise(x / 2, y / 2, 8) - 0.5f) * 0.08f);
    if (by < 2.0f) c = Lighten(c, 0.07f);  // lit top edge
    if (by > 6.5f) c = Scale(c, 0.8f);     // shadowed lower edge
    return c;
}

// The deck under everything: steel grating plates, one a cell, each with 7 rows of 3 slots over the dark
// void below. The background is this deck and a walkway cell is one of its plates, so a walkway lies
// seamlessly in the deck around the board, while a walkway inside a level shows as a grating gangway
// between the light floor and the walls. The pattern is symmetric, and u, v are whole pixels of the cell.
Rgba Grating(const Theme& t, int u, int v) {
    const Rgba voidDeep = Scale(t.deckVoid, 0.8f);
    Rgba c;
    if (u == 0 || v == 0 || u == kCell - 1 || v == kCell - 1) {
        c = voidDeep;  // the gap between two plates
    } else if (u < 3 || v < 3 || u >= kCell - 3 || v >= kCell - 3) {
        c = t.deckMetal;  // the plate's rim, lit from the top left
        if (u == 1 || v == 1) c = Lighten(c, 0.03f);
        if (u == kCell - 2 || v == kCell - 2) c = Scale(c, 0.78f);
    } else {
        // Inside the rim (3 to 28): slots two rows high every four rows, split by two bearing bars.
        const int row = (v - 3) % 4;
        const bool slot = row < 2 && u != 11 && u != 20;
        if (slot) {
            c = row == 0 ? voidDeep : t.deckVoid;  // the bar above shades the slot's top row
        } else {
            c = Mix(t.deckVoid, t.deckMetal, 0.65f);
            if (row == 2 && u != 11 && u != 20) c = Lighten(c, 0.02f);  // the bar's lit upper edge
        }
    }
    return Lighten(c, (Hash(u, v, 5) - 0.5f) * 0.012f);
}

Rgba Walkway(const Theme& t, float x, float y) {
    return Grating(t, static_cast<int>(x), static_cast<int>(y));
}

Rgba Goal(const Theme& t, float x, float y) {
    Rgba c = Floor(t, x, y);
    // A band just inside the edge stays visible around a box; the ring marks the empty goal.
    const float edge = std::min(std::min(x, y), std::min(kCellF - x, kCellF - y));
    if (edge >= 1.0f && edge < 3.6f) return Mix(t.goalMark, FromBytes(255, 255, 255), 0.15f * (edge < 2.0f));
    const float r = std::hypot(x - 16, y - 16);
    if (r > 5.0f && r < 8.0f) return t.goalMark;
    if (r <= 2.0f) return t.goalMark;
    return c;
}

Rgba Box(float x, float y) {
    // A crate of 24 x 24 pixels in the middle of the cell: the four-pixel margin shows the cell below.
    constexpr float lo = 4, hi = kCellF - 4;
    if (x < lo || x >= hi || y < lo || y >= hi) return kTransparent;
    const float edge = std::min(std::min(x - lo, y - lo), std::min(hi - x, hi - y));
    if (edge < 1.2f) return FromBytes(60, 36, 14);  // outline
    const Rgba frame = FromBytes(176, 128, 60), board = FromBytes(226, 184, 110);
    if (edge < 4.2f) {
        // The frame, lit from the top left.
        const bool lit = (x - lo) + (y - lo) < (hi - lo);
        return Lighten(frame, lit ? 0.06f : -0.05f);
    }
    // A diagonal brace across the boards, between two darker lines.
    const float d = std::fabs((x - lo) - (y - lo)) / std::sqrt(2.0f);
    if (d < 2.6f) return d < 1.7f ? Lighten(frame, 0.06f) : FromBytes(96, 62, 24);
    Rgba c = Lighten(board, (Hash(0, static_cast<int>(y / 4), 12) - 0.5f) * 0.08f);
    if (std::fmod(y - lo, 4.0f) < 0.7f) c = Scale(c, 0.82f);  // joints between the boards
    return c;
}

Rgba Teleport(const Theme& t, float x, float y) {
    const float dx = x - 16, dy = y - 16;
    const float r = std::hypot(dx, dy);
    const float theta = std::atan2(dy, dx);
    if (r > 14.5f) return kTransparent;
    if (r > 9.5f) {
        // A bright rim with six sparks running round it.
        const float spark = 0.5f + 0.5f * std::cos(6 * theta);
        const float k = 1 - std::fabs(r - 12.0f) / 2.5f;
        return WithAlpha(Mix(t.portal, FromBytes(255, 255, 255), 0.45f * spark * k),
                         Clamp01(0.35f + 0.65f * k));
    }
    // A swirl inside, fading toward the centre so the floor still shows through.
    const float swirl = 0.5f + 0.5f * std::sin(3 * theta + r * 0.9f);
    return WithAlpha(Mix(t.portal, FromBytes(20, 0, 40), 0.5f * (1 - swirl)),
                     0.25f + 0.45f * (r / 9.5f) * swirl);
}

// The player seen from above in its own frame, facing up (forward is -v); u to the right. A worker in a
// orange helmet: the helmet's peak points where the player looks.
Rgba Player(float u, float v) {
    const Rgba outline = FromBytes(14, 22, 46);
    const Rgba skin = FromBytes(240, 196, 156);
    // The peak: half an ellipse in front of the helmet.
    const float peak = (u / 5.5f) * (u / 5.5f) + ((v + 4.0f) / 6.0f) * ((v + 4.0f) / 6.0f);
    const float helmet = std::hypot(u, v + 0.5f);
    if (helmet < 6.0f) {
        if (helmet > 5.0f) return FromBytes(110, 50, 0);
        // A ridge from front to back, lit from the top left.
        if (std::fabs(u) < 0.9f) return FromBytes(255, 200, 120);
        return Mix(FromBytes(255, 150, 30), FromBytes(220, 100, 0), Clamp01((u + v + 6) / 12));
    }
    if (peak < 1.0f && v < -0.5f) return peak > 0.7f ? FromBytes(110, 50, 0) : FromBytes(236, 120, 0);
    // Hands held forward at the ends of the shoulders.
    const float handL = std::hypot(u + 9.5f, v + 3), handR = std::hypot(u - 9.5f, v + 3);
    if (handL < 3.0f || handR < 3.0f) return handL > 2.1f && handR > 2.1f ? outline : skin;
    // Shoulders and body: a wide ellipse in blue.
    const float body = (u / 11.5f) * (u / 11.5f) + ((v - 2) / 7.0f) * ((v - 2) / 7.0f);
    if (body < 1.0f) {
        if (body > 0.78f) return outline;
        return Mix(FromBytes(64, 150, 255), FromBytes(30, 86, 196), Clamp01((v + 5) / 12));
    }
    return kTransparent;
}

}  // namespace

const Theme* FindTheme(const std::string& name) {
    for (const Theme& theme : kThemes) {
        if (theme.name == name) return &theme;
    }
    return nullptr;
}

Canvas DrawStrip(const Theme& theme) {
    Canvas canvas(10 * kCell, kCell);
    // Facing up, down, right, left: each maps the cell to the upward-facing figure's coordinates.
    const std::function<void(float, float, float&, float&)> facing[4] = {
        [](float x, float y, float& u, float& v) { u = x - 16, v = y - 16; },
        [](float x, float y, float& u, float& v) { u = 16 - x, v = 16 - y; },
        [](float x, float y, float& u, float& v) { u = y - 16, v = 16 - x; },
        [](float x, float y, float& u, float& v) { u = 16 - y, v = x - 16; },
    };
    for (int f = 0; f < 4; ++f) {
        // A soft shadow under the figure keeps it readable on light and dark cells alike.
        PaintFrame(canvas, f, [](float x, float y) {
            const float r = std::hypot(x - 16.5f, y - 17.5f);
            return WithAlpha(FromBytes(0, 0, 0), 0.35f * Clamp01(1 - r / 14.0f));
        });
        PaintFrame(canvas, f, [&, f](float x, float y) {
            float u, v;
            facing[f](x, y, u, v);
            return Player(u, v);
        });
    }
    // Tiles are pixel-exact: one sample per pixel keeps the joints crisp.
    PaintFrame(
        canvas, 4, [&](float x, float y) { return Wall(theme, x, y); }, 1);
    PaintFrame(
        canvas, 5, [&](float x, float y) { return Walkway(theme, x, y); }, 1);
    PaintFrame(
        canvas, 6, [&](float x, float y) { return Floor(theme, x, y); }, 1);
    PaintFrame(
        canvas, 7, [&](float x, float y) { return Goal(theme, x, y); }, 1);
    PaintFrame(
        canvas, 8, [](float x, float y) { return Box(x, y); }, 2);
    PaintFrame(canvas, 9, [&](float x, float y) { return Teleport(theme, x, y); });
    return canvas;
}

Canvas DrawBackground(const Theme& theme) {
    constexpr int kSize = 64;
    static_assert(kSize % kCell == 0, "the tile holds whole plates, so it repeats with the cell grid");
    Canvas canvas(kSize, kSize);
    canvas.Paint(
        [&](float x, float y) {
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            return Grating(theme, (px + kCell - kCellPhaseX) % kCell, (py + kCell - kCellPhaseY) % kCell);
        },
        1);
    return canvas;
}

}  // namespace zgfx
