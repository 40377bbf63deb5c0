// The sprite canvas: supersampled source-over painting, noise and shape helpers.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rounds to nearest after clamping: 0.5 gives lround(127.5) = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

// Plain per-channel interpolation on straight (not premultiplied) colour. t is not clamped, so
// values outside 0..1 extrapolate.
Rgba Mix(const Rgba& p, const Rgba& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

Rgba FromBytes(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Unsigned arithmetic wraps modulo 2^32, so negative coordinates are well defined. Keeping the low
// 24 bits and dividing by 2^24 gives a value in [0, 1) that a float holds exactly.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Value noise: the hashes at the four surrounding lattice corners are blended with smoothstep
// weights t²(3−2t), so the slope is zero on lattice lines. For example, tx = 0.25 becomes 0.15625.
// Using floor means x = −0.5 picks corner −1 with tx = 0.5.
float SmoothNoise(float x, float y, int seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    // Blends the lower pair (a, b) and the upper pair (c, d) by tx, then blends the two results by
    // ty.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// The buffer holds width·height premultiplied RGBA floats and starts as transparent black.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<size_t>(width) * height * 4, 0.0f) {}

template <typename Combine>
void Canvas::PaintWith(const Shader& shader, int samples, Combine combine) {
    // Non-positive sample counts are treated as 1. With samples = 2, each pixel is sampled at
    // offsets 0.25 and 0.75 on both axes, and each sample weighs 0.25.
    samples = std::max(samples, 1);
    const float step = 1.0f / static_cast<float>(samples);
    const float weight = 1.0f / static_cast<float>(samples * samples);
    for (int j = 0; j < height_; ++j) {
        for (int i = 0; i < width_; ++i) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Rgba c = shader(i + (sx + 0.5f) * step, j + (sy + 0.5f) * step);
                    // Each sample is clamped and premultiplied before averaging, so transparent
                    // samples add no colour to edge pixels.
                    const float ca = Clamp01(c.a);
                    r += Clamp01(c.r) * ca;
                    g += Clamp01(c.g) * ca;
                    b += Clamp01(c.b) * ca;
                    a += ca;
                }
            }
            float* dst = &premultiplied_[(static_cast<size_t>(j) * width_ + i) * 4];
            combine(dst, r * weight, g * weight, b * weight, a * weight);
        }
    }
}

void Canvas::Paint(const Shader& shader, int samples) {
    PaintWith(shader, samples, [](float* dst, float r, float g, float b, float a) {
        // Source-over on premultiplied values: dst = src + dst·(1 − srcA). A source with alpha 0.5
        // over an opaque pixel keeps alpha at 0.5 + 1·0.5 = 1.
        dst[0] = r + dst[0] * (1 - a);
        dst[1] = g + dst[1] * (1 - a);
        dst[2] = b + dst[2] * (1 - a);
        dst[3] = a + dst[3] * (1 - a);
    });
}

Rgba Canvas::Pixel(int x, int y) const {
    const float* p = &premultiplied_[(static_cast<size_t>(y) * width_ + x) * 4];
    // A zero-alpha pixel returns transparent black instead of dividing by zero.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgba c = Pixel(x, y);
            // The test uses the rounded byte, so alpha below about 0.5/255 also has its colour
            // zeroed.
            const std::uint8_t a = ToByte(c.a);
            // Fully transparent texels carry no colour of their own.
            out.push_back(a ? ToByte(c.r) : 0);
            out.push_back(a ? ToByte(c.g) : 0);
            out.push_back(a ? ToByte(c.b) : 0);
            out.push_back(a);
        }
    }
    return out;
}

std::vector<std::uint8_t> Canvas::ToRgb8NoPureBlack() const {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float* p = &premultiplied_[(static_cast<size_t>(y) * width_ + x) * 4];
            // The premultiplied channels are written directly, which amounts to compositing over
            // black. A pixel that rounds to 0,0,0 gets blue 1, so the output never contains pure
            // black.
            std::uint8_t r = ToByte(p[0]), g = ToByte(p[1]), b = ToByte(p[2]);
            if (r == 0 && g == 0 && b == 0) b = 1;
            out.push_back(r);
            out.push_back(g);
            out.push_back(b);
        }
    }
    return out;
}

float DistanceToSegment(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // Projects the point onto the segment and clamps t to 0..1, so points beyond an end are
    // measured to that endpoint. A zero-length segment measures to a.
    float t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0.0f;
    t = Clamp01(t);
    const float px = ax + t * dx - x, py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// Even–odd ray test on flattened x,y pairs. An edge counts when it straddles y with the half-open
// rule (yi > y), so a vertex on the ray is counted once. A straddling edge has yi ≠ yj, so the
// division is defined.
bool InPolygon(float x, float y, const std::vector<float>& points) {
    bool inside = false;
    const size_t n = points.size() / 2;
    // j starts at the last vertex so the closing edge is tested. With no points n − 1 wraps, but
    // the loop never runs and the result is false.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = points[2 * i], yi = points[2 * i + 1];
        const float xj = points[2 * j], yj = points[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

}  // namespace paint
