// A small floating-point RGBA canvas with supersampled painting, for drawing sprites procedurally.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace paint {

// Straight (not premultiplied) colour, each channel 0 to 1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Mix(const Rgba& p, const Rgba& q, float t);
Rgba WithAlpha(Rgba c, float a);
Rgba FromBytes(int r, int g, int b, float a = 1.0f);

// Deterministic value noise in [0, 1) for integer lattice points.
float Hash(int x, int y, int seed);
// Smoothly interpolated noise at a real position, period-free.
float SmoothNoise(float x, float y, int seed);

// A shader maps a position in pixels (x to the right, y down; pixel (i, j) covers [i, i+1) x [j, j+1))
// to a straight colour whose alpha is the layer's opacity there.
using Shader = std::function<Rgba(float x, float y)>;

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Composites the shader over the canvas ("source over"), averaging samples x samples points per
    // pixel so that hard-edged shapes come out antialiased.
    void Paint(const Shader& shader, int samples = 6);

    Rgba Pixel(int x, int y) const;

    // 8-bit straight RGBA rows, top row first.
    std::vector<std::uint8_t> ToRgba8() const;
    // 8-bit RGB rows over an opaque canvas; no pixel comes out as pure black (0, 0, 0), so a
    // picture without alpha is never punched through by black-masking.
    std::vector<std::uint8_t> ToRgb8NoPureBlack() const;

private:
    template <typename Combine>
    void PaintWith(const Shader& shader, int samples, Combine combine);

    int width_;
    int height_;
    std::vector<float> premultiplied_;  // r, g, b, a per pixel, colour premultiplied by alpha
};

// Shape helpers: coverage is 1 inside and 0 outside (supersampling in Paint does the antialiasing).
inline bool InCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
}
// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float DistanceToSegment(float x, float y, float ax, float ay, float bx, float by);
// Whether (x, y) lies inside the polygon given as x0, y0, x1, y1, ... (even-odd rule).
bool InPolygon(float x, float y, const std::vector<float>& points);

}  // namespace paint
