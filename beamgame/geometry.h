// Shared 2D geometry: quads, segment crossing, distance, direction and rectangle overlap.
#pragma once

#include <cmath>

namespace quorvex {

// Fills the quadrilateral p1 p2 | p3 p4 (long sides p1-p3 and p2-p4) as triangles (1,2,3) and (2,3,4).
void DrawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// Whether segment p1-p2 crosses segment p3-p4 strictly inside both. Unless the lines are parallel,
// the crossing of the two lines is written to IntersectX/IntersectY first, also when the test fails.
bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

inline float Distance(float x1, float y1, float x2, float y2) {
    const double dx = double(x1) - x2;
    const double dy = double(y1) - y2;
    return float(std::sqrt(dx * dx + dy * dy));
}

// Exactly Distance(x1, y1, x2, y2) < radius, without the square root when the answer is clear: beams
// ask it of every target and black hole at every segment.
inline bool WithinDistance(float x1, float y1, float x2, float y2, float radius) {
    const double dx = double(x1) - x2;
    const double dy = double(y1) - y2;
    const double squared = dx * dx + dy * dy;
    if (squared > (double(radius) + 1) * (double(radius) + 1)) return false;
    if (radius >= 1 && squared < (double(radius) - 1) * (double(radius) - 1)) return true;
    return float(std::sqrt(squared)) < radius;
}

// Direction in [0, 360) of the vector from (x2, y2) to (x1, y1): the first point is the one pointed at.
float AngleFrom(float x1, float y1, float x2, float y2);

// 1 when the rectangles overlap or touch, else 0 (the mouse is passed as a 1x1 rectangle).
int RectsOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);

}  // namespace quorvex
