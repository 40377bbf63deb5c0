// Shared 2D geometry of quorvex.
#include "geometry.h"

#include <cmath>

#include "globals.h"
#include "platform/graphics.h"

using namespace platform;

namespace quorvex {

void DrawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    DrawPoly({x1, y1, x2, y2, x3, y3});
    DrawPoly({x2, y2, x3, y3, x4, y4});
}

bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    // Double arithmetic: differences and products of floats are exact in it, so D is 0 exactly for
    // parallel lines and touching end points give ua or ub of exactly 0 or 1.
    const double d = (double(x2) - x1) * (double(y4) - y3) - (double(y2) - y1) * (double(x4) - x3);
    if (d == 0) return false;
    const double ua = ((double(y1) - y3) * (double(x4) - x3) - (double(x1) - x3) * (double(y4) - y3)) / d;
    IntersectX = float(x1 + ua * (double(x2) - x1));
    IntersectY = float(y1 + ua * (double(y2) - y1));
    const double ub = ((double(y1) - y3) * (double(x2) - x1) - (double(x1) - x3) * (double(y2) - y1)) / d;
    return ua > 0 && ua < 1 && ub > 0 && ub < 1;
}

float AngleFrom(float x1, float y1, float x2, float y2) {
    const double dx = double(x1) - x2;
    const double dy = double(y1) - y2;
    return float(FloatMod(450 - ATan2(dx, dy), 360));
}

int RectsOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
    return (x1 <= x2 + w2 && y1 <= y2 + h2 && x1 + w1 >= x2 && y1 + h1 >= y2) ? 1 : 0;
}

}  // namespace quorvex
