// Drawings of the nine quorvex pictures: tiles, light, black hole, target, tool icons, mirror, portal
// mouth and disco ball. Sprites are white-lit greys where the game tints them with its draw colour.
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfxgen {

using namespace paint;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smoothstep(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba Lighten(Rgba c, float k) { return {c.r + k, c.g + k, c.b + k, c.a}; }

const Rgba kTransparent{0, 0, 0, 0};
// The beam's yellow, used for the light's lens and the icons' beams.
const Rgba kBeamYellow = FromBytes(255, 226, 60);

// ---- tileset: three 32x32 cells side by side ----

Rgba FloorCell(float x, float y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    Rgba c = FromBytes(17, 21, 30);
    c = Lighten(c, (Hash(px, py, 11) - 0.5f) * 0.018f);
    // A faint grid on the top and left edge of every cell joins up into one grid across the floor.
    if (px == 0 || py == 0) c = FromBytes(29, 35, 48);
    if (px <= 1 && py <= 1) c = FromBytes(42, 50, 68);
    return c;
}

Rgba AbsorbingWallCell(float x, float y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    // Matte, light-eating block: dark plum with a felt-like grain and no highlight to speak of.
    Rgba c = FromBytes(46, 29, 40);
    c = Lighten(c, (Hash(px, py, 21) - 0.5f) * 0.05f + (SmoothNoise(x / 3, y / 3, 22) - 0.5f) * 0.03f);
    const float inner = std::min(std::min(x, y), std::min(32 - x, 32 - y));
    if (inner < 6 && inner >= 2) {
        // Bevel: the upper-left slope a shade lighter, the lower-right one darker.
        c = (x + y < 32) ? Lighten(c, 0.035f) : Scale(c, 0.72f);
    } else if (inner >= 6) {
        // Recessed face with a dull diagonal hatch.
        if ((px + py) % 5 == 0) c = Scale(c, 0.75f);
    }
    if (inner < 1) c = FromBytes(20, 12, 18);
    return c;
}

Rgba ReflectingWallCell(float x, float y) {
    const int py = static_cast<int>(y);
    // Polished steel: a vertical sheen, brushed streaks, a bevelled rim and two diagonal glints.
    Rgba c = Mix(FromBytes(218, 226, 238), FromBytes(132, 146, 168), y / 32);
    c = Lighten(c, (Hash(0, py, 31) - 0.5f) * 0.06f);
    const float glint = x + y;
    if (std::fabs(glint - 22) < 2.5f) c = Mix(c, FromBytes(255, 255, 255), 0.55f);
    if (std::fabs(glint - 29) < 1.0f) c = Mix(c, FromBytes(255, 255, 255), 0.35f);
    const float top = y, left = x, bottom = 32 - y, right = 32 - x;
    const float nearest = std::min(std::min(top, left), std::min(bottom, right));
    if (nearest < 3) {
        if (nearest == top)
            c = FromBytes(246, 249, 255);
        else if (nearest == left)
            c = FromBytes(228, 235, 246);
        else if (nearest == bottom)
            c = FromBytes(92, 103, 124);
        else
            c = FromBytes(108, 119, 140);
    }
    if (bottom < 1 || right < 1) c = FromBytes(58, 66, 82);
    return c;
}

Picture Tileset() {
    Canvas canvas(96, 32);
    canvas.Paint(
        [](float x, float y) {
            const int cell = std::clamp(static_cast<int>(x / 32), 0, 2);
            const float lx = x - 32.0f * cell;
            if (cell == 0) return FloorCell(lx, y);
            if (cell == 1) return AbsorbingWallCell(lx, y);
            return ReflectingWallCell(lx, y);
        },
        1);  // pixel-exact tiles: one sample per pixel keeps grid lines crisp
    return {"tileset.png", std::move(canvas), false};
}

// ---- light source: points to the right at angle 0 ----

Picture Light() {
    Canvas canvas(32, 32);
    // The housing sits a little behind the centre so that the barrel reads as the front.
    const float cx = 16, cy = 16, hx = 14.5f;
    // Halo.
    canvas.Paint([&](float x, float y) {
        const float r = std::hypot(x - cx, y - cy);
        const float k = std::max(0.0f, 1 - r / 16);
        return WithAlpha(kBeamYellow, 0.45f * k * k);
    });
    // Housing: a gunmetal disc with a lit rim.
    canvas.Paint([&](float x, float y) {
        const float dx = x - hx, dy = y - cy;
        const float r = std::hypot(dx, dy);
        if (r >= 10.0f) return kTransparent;
        const float light = 0.5f + 0.5f * (-(dx + dy) / (r + 1e-3f)) * 0.7071f;
        if (r > 8.3f) return Mix(FromBytes(70, 78, 96), FromBytes(196, 206, 224), light);
        return Mix(FromBytes(36, 40, 52), FromBytes(62, 68, 86), light);
    });
    // Barrel: tapered, aimed along +x, standing out of the housing.
    const std::vector<float> barrel = {19, 10.0f, 31, 12.5f, 31, 19.5f, 19, 22.0f};
    canvas.Paint([&](float x, float y) {
        if (!InPolygon(x, y, barrel)) return kTransparent;
        const float halfHeight = 6.0f - (x - 19) * (2.5f / 12);
        Rgba c =
            Mix(FromBytes(222, 230, 244), FromBytes(84, 92, 112), (y - 16 + halfHeight) / (2 * halfHeight));
        if (std::fabs(y - 16) > halfHeight - 1.1f || x < 20.1f) c = Scale(c, 0.5f);  // dark outline
        return c;
    });
    // Lens: white-hot centre fading to the beam's yellow.
    canvas.Paint([&](float x, float y) {
        const float r = std::hypot(x - hx, y - cy);
        if (r >= 6.0f) return kTransparent;
        return Mix(FromBytes(255, 255, 236), kBeamYellow, Smoothstep(1.0f, 6.0f, r));
    });
    // Muzzle glow at the barrel's tip.
    canvas.Paint([&](float x, float y) {
        if (x < 27.5f || x > 31 || std::fabs(y - 16) > 2.4f) return kTransparent;
        return FromBytes(255, 244, 160);
    });
    return {"quorvex.png", std::move(canvas), true};
}

// ---- black hole: trailing spiral arms, so that turning it reads as spinning ----

Picture BlackHole() {
    Canvas canvas(48, 48);
    const float cx = 24, cy = 24;
    const float core = 8.0f, outer = 23.5f;
    canvas.Paint([&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::hypot(dx, dy);
        if (r >= outer || r < core) return kTransparent;
        const float theta = std::atan2(dy, dx);
        // Three arms that lag behind as they wind outward (the sprite turns clockwise).
        const float arm = 0.5f + 0.5f * std::sin(3 * theta + 6.0f * std::log(r / core));
        const float t = Clamp01((r - core) / (outer - core));
        const float fall = 1 - Smoothstep(0.35f, 1.0f, t);
        Rgba c = Mix(FromBytes(255, 210, 130), FromBytes(196, 70, 230), Smoothstep(0.0f, 0.8f, t));
        c = Lighten(c, 0.2f * (1 - t) * arm);
        return WithAlpha(c, Clamp01(fall * (0.08f + 0.92f * std::pow(arm, 1.6f))));
    });
    // Photon ring and the black core.
    canvas.Paint([&](float x, float y) {
        const float r = std::hypot(x - cx, y - cy);
        if (r < core + 0.2f) return Mix(FromBytes(0, 0, 0), FromBytes(30, 6, 24), Smoothstep(5, core, r));
        if (r < core + 1.8f) return FromBytes(255, 232, 196);
        return kTransparent;
    });
    return {"blackhole.png", std::move(canvas), true};
}

// ---- target: a receptor with a red crystal in a steel bezel ----

Picture Target() {
    Canvas canvas(32, 32);
    const float cx = 16, cy = 16;
    canvas.Paint([&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::hypot(dx, dy);
        if (r >= 14.5f) return kTransparent;
        const float theta = std::atan2(dy, dx);
        const float light = 0.5f + 0.5f * (-(dx + dy) / (r + 1e-3f)) * 0.7071f;
        if (r >= 11) {
            // Bezel with four notches at the diagonals.
            const float notch = std::fabs(std::sin(2 * theta));
            Rgba c = Mix(FromBytes(92, 100, 118), FromBytes(214, 222, 236), light);
            if (notch < 0.16f && r > 12) c = FromBytes(28, 30, 40);
            return c;
        }
        if (r >= 8) return FromBytes(24, 26, 36);   // recess
        if (r >= 7) return FromBytes(110, 20, 24);  // crystal rim
        // Crystal with an off-centre highlight.
        const float h = std::hypot(dx + 2.2f, dy + 2.4f);
        Rgba c = Mix(FromBytes(255, 120, 96), FromBytes(196, 28, 34), Smoothstep(0, 7, r));
        return Mix(FromBytes(255, 226, 214), c, Smoothstep(0.5f, 3.0f, h));
    });
    return {"button.png", std::move(canvas), true};
}

// ---- tool bar icons, 64x64; the bottom-right corner stays clear for the stock count ----

void PaintBeam(Canvas& canvas, float ax, float ay, float bx, float by) {
    canvas.Paint([&](float x, float y) {
        const float d = DistanceToSegment(x, y, ax, ay, bx, by);
        if (d < 1.6f) return FromBytes(255, 248, 190);
        if (d < 3.5f) return WithAlpha(kBeamYellow, 0.9f * (1 - (d - 1.6f) / 1.9f) + 0.1f);
        return kTransparent;
    });
}

// An upright ring: the portal mouth seen from the front.
void PaintMouth(Canvas& canvas, float cx, float cy, Rgba colour) {
    canvas.Paint([&](float x, float y) {
        const float q = std::hypot((x - cx) / 6.5f, (y - cy) / 15.0f);
        if (q >= 1.0f) return kTransparent;
        if (q > 0.72f)
            return Mix(colour, FromBytes(255, 255, 255), 0.25f * (1 - std::fabs(q - 0.86f) / 0.14f));
        return WithAlpha(colour, 0.30f + 0.25f * q);
    });
}

Picture PortalIcon() {
    Canvas canvas(64, 64);
    const Rgba red = FromBytes(232, 64, 56), green = FromBytes(64, 214, 96);
    // Dashed arc from one mouth over to the other: where the beam goes.
    canvas.Paint([&](float x, float y) {
        const float dx = x - 37, dy = y - 26;
        const float r = std::hypot(dx, dy);
        const float a = std::atan2(dy, dx);
        if (a > -0.25f || a < -kPi + 0.25f) return kTransparent;
        if (std::fabs(r - 15) > 1.3f) return kTransparent;
        const float dash = std::fmod((a + kPi) * 15 / 3.0f, 2.0f);
        return dash < 1.1f ? FromBytes(240, 240, 250, 0.9f) : kTransparent;
    });
    PaintBeam(canvas, 3, 29, 23, 29);
    PaintBeam(canvas, 51, 29, 62, 29);
    PaintMouth(canvas, 24, 29, red);
    PaintMouth(canvas, 50, 29, green);
    return {"Portal.png", std::move(canvas), true};
}

Picture MirrorIcon() {
    Canvas canvas(64, 64);
    // A beam from the left turned upward by a "/" mirror.
    PaintBeam(canvas, 4, 31, 38, 31);
    PaintBeam(canvas, 38, 31, 38, 5);
    canvas.Paint([&](float x, float y) {
        const float d = DistanceToSegment(x, y, 22, 47, 54, 15);
        if (d >= 4.6f) return kTransparent;
        if (d >= 3.2f) return FromBytes(24, 32, 52);
        // Across the bar: bright centre line, cooler edges.
        const float side = ((x - 22) + (y - 47)) * 0.7071f;  // signed offset across the bar
        return Mix(FromBytes(246, 250, 255), FromBytes(128, 150, 186), Clamp01(std::fabs(side) / 3.2f));
    });
    // Glint where the beam meets the glass.
    canvas.Paint([&](float x, float y) {
        const float dx = std::fabs(x - 38), dy = std::fabs(y - 31);
        const bool star = (dx < 0.9f && dy < 5) || (dy < 0.9f && dx < 5) || std::hypot(dx, dy) < 2.0f;
        return star ? FromBytes(255, 255, 255) : kTransparent;
    });
    return {"Spiegel.png", std::move(canvas), true};
}

// ---- placed mirror: the reflecting line runs along the image's vertical axis, 32 px long ----

Picture Mirror() {
    Canvas canvas(10, 32);
    const float cx = 5;
    canvas.Paint([&](float x, float y) {
        const float d = DistanceToSegment(x, y, cx, 3.5f, cx, 28.5f);
        if (d >= 3.6f) return kTransparent;
        if (d >= 2.5f) return FromBytes(22, 30, 48, 0.9f);
        const float across = std::fabs(x - cx) / 2.5f;
        Rgba c = Mix(FromBytes(250, 253, 255), FromBytes(120, 142, 180), Clamp01(across));
        if (x > cx - 1.4f && x < cx - 0.6f) c = Mix(c, FromBytes(190, 240, 255), 0.5f);
        return c;
    });
    return {"mirror.png", std::move(canvas), true};
}

// ---- portal mouth: faces right (the wall side) at angle 0; drawn tinted red or green ----

Picture PortalMouth() {
    Canvas canvas(32, 32);
    const float mx = 28.5f, my = 16;
    // Haze reaching back into the cell, away from the wall.
    canvas.Paint([&](float x, float y) {
        if (x > mx) return kTransparent;
        const float along = 1 - (mx - x) / 18;
        const float across = 1 - std::fabs(y - my) / 16;
        return FromBytes(235, 235, 235, 0.35f * Clamp01(along) * Clamp01(across) * Clamp01(across * 2));
    });
    // The mouth: a bright ring standing on the cell side, with a swirl inside.
    canvas.Paint([&](float x, float y) {
        const float ex = (x - mx) / 4.0f, ey = (y - my) / 15.5f;
        const float q = std::hypot(ex, ey);
        if (q >= 1.0f) return kTransparent;
        if (q > 0.78f) return FromBytes(255, 255, 255);
        const float swirl = 0.5f + 0.5f * std::sin(3 * std::atan2(ey, ex) + q * 9);
        return FromBytes(210, 210, 210, 0.35f + 0.4f * swirl * q);
    });
    return {"realportal.png", std::move(canvas), true};
}

// ---- disco ball: faceted sphere with glints (drawn additively, tinted yellow, at twice its size) ----

Picture DiscoBall() {
    Canvas canvas(32, 32);
    const float cx = 16, cy = 16, radius = 15;
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    canvas.Paint([&](float x, float y) {
        const float nx = (x - cx) / radius, ny = (y - cy) / radius;
        const float rr = nx * nx + ny * ny;
        if (rr >= 1) return kTransparent;
        const float nz = std::sqrt(1 - rr);
        const float lat = std::asin(ny), lon = std::atan2(nx, nz);
        const float facet = kPi / 9;
        const float fu = (lat + kPi / 2) / facet, fv = (lon + kPi) / facet;
        const float gu = fu - std::floor(fu), gv = fv - std::floor(fv);
        const float lambert = std::max(0.0f, nx * lx + ny * ly + nz * lz);
        float v = 0.18f + 0.5f * lambert +
                  0.32f * Hash(static_cast<int>(std::floor(fu)), static_cast<int>(std::floor(fv)), 41);
        // Grout between the facets, thinner toward the rim where facets get small.
        const float grout = 0.09f;
        if (gu < grout || gv < grout) v *= 0.35f;
        // Darken the rim a little so the ball reads round.
        v *= 0.55f + 0.45f * nz;
        return Rgba{v * 0.96f, v * 0.97f, v, 1.0f};
    });
    // Glints: little four-pointed stars.
    const float stars[][3] = {{10.5f, 9.5f, 5.0f}, {21.5f, 20.0f, 3.0f}, {19.0f, 8.0f, 2.2f}};
    for (const auto& s : stars) {
        canvas.Paint([&](float x, float y) {
            const float dx = std::fabs(x - s[0]), dy = std::fabs(y - s[1]);
            const float k = std::max(1 - dx / s[2] - dy * 2.2f / s[2], 1 - dy / s[2] - dx * 2.2f / s[2]);
            if (k <= 0) return kTransparent;
            return FromBytes(255, 255, 255, Clamp01(k * 1.6f));
        });
    }
    return {"disko.png", std::move(canvas), true};
}

}  // namespace

std::vector<Picture> DrawAllPictures() {
    std::vector<Picture> pictures;
    pictures.push_back(Tileset());
    pictures.push_back(Light());
    pictures.push_back(BlackHole());
    pictures.push_back(Target());
    pictures.push_back(PortalIcon());
    pictures.push_back(MirrorIcon());
    pictures.push_back(Mirror());
    pictures.push_back(PortalMouth());
    pictures.push_back(DiscoBall());
    return pictures;
}

}  // namespace gfxgen
