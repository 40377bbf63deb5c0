// Geometry helpers: segment crossing with its written point, direction, distance, rectangles, quads.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "geometry.h"
#include "globals.h"

using namespace quorvex;
using namespace platform;
namespace pt = platform::testing;

namespace {

// s holds the two segments as x1, y1, x2, y2 and then x3, y3, x4, y4; ix and iy are the expected
// crossing of their lines.
struct CrossCase {
    const char* name;
    float s[8];
    bool crosses;
    bool writes;  // whether IntersectX/Y change (lines not parallel)
    float ix, iy;
};

// The point is written whenever the lines are not parallel, even when the segments miss each
// other. Touching counts as no crossing: in "ends on the other", (0, 0)-(5, 5) only reaches the
// second segment at (5, 5).
const CrossCase kCrossCases[] = {
    {"diagonals", {0, 0, 10, 10, 0, 10, 10, 0}, true, true, 5, 5},
    {"shared end point", {0, 0, 10, 10, 10, 10, 20, 0}, false, true, 10, 10},
    {"ends on the other", {0, 0, 5, 5, 0, 10, 10, 0}, false, true, 5, 5},
    {"lines cross outside the first", {0, 0, 2, 2, 0, 10, 10, 0}, false, true, 5, 5},
    {"lines cross outside the second", {0, 0, 10, 10, 20, 0, 30, -10}, false, true, 10, 10},
    {"parallel", {0, 0, 10, 0, 0, 5, 10, 5}, false, false, 0, 0},
    {"overlapping on one line", {0, 0, 10, 0, 5, 0, 15, 0}, false, false, 0, 0},
};

TEST(SegmentsIntersect, CrossingAndWrittenPoint) {
    for (const auto& c : kCrossCases) {
        SCOPED_TRACE(c.name);
        // These sentinels show whether the call wrote IntersectX and IntersectY at all.
        IntersectX = -77;
        IntersectY = -88;
        const bool result = SegmentsIntersect(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7]);
        EXPECT_EQ(result, c.crosses);
        if (c.writes) {
            EXPECT_NEAR(IntersectX, c.ix, 1e-5);
            EXPECT_NEAR(IntersectY, c.iy, 1e-5);
        } else {
            EXPECT_EQ(IntersectX, -77);
            EXPECT_EQ(IntersectY, -88);
        }
    }
}

TEST(AngleFrom, PointsAtTheFirstPoint) {
    struct Case {
        float x1, y1, x2, y2, angle;
    };
    // The angle points from the second point toward the first: (5, 5) seen from (4, 4) is offset
    // (1, 1), giving 45. Coincident points give 90.
    const Case cases[] = {
        {1, 0, 0, 0, 0},  {0, 1, 0, 0, 90}, {-1, 0, 0, 0, 180},    {0, -1, 0, 0, 270},
        {0, 0, 0, 0, 90}, {5, 5, 4, 4, 45}, {10, 20, 20, 20, 180}, {0, 0, 1, 1, 225},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " from " << c.x2 << "," << c.y2);
        const float a = AngleFrom(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(a, c.angle, 1e-4);
        // Checked for every case: the result is never negative and stays below 360.
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
    }
}

TEST(Distance, Euclidean) {
    EXPECT_FLOAT_EQ(Distance(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(Distance(-1, -1, -1, -1), 0);
    EXPECT_FLOAT_EQ(Distance(10, 0, 0, 0), 10);
}

TEST(RectsOverlap, MouseAsOnePixelRectangleCountsEdgesAndOnePixelBefore) {
    // A 100x36 box at (10, 400): the mouse counts from (9, 399) to (110, 436) inclusive.
    struct Case {
        int mx, my, expected;
    };
    // (9, 399) counts because the 1x1 mouse rectangle reaches the box's corner; (8, 420) and (111,
    // 420) are one pixel past each side.
    const Case cases[] = {{9, 399, 1},  {8, 420, 0},  {110, 436, 1}, {111, 420, 0},
                          {50, 398, 0}, {50, 437, 0}, {60, 420, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mx << "," << c.my);
        EXPECT_EQ(RectsOverlap(10, 400, 100, 36, c.mx, c.my, 1, 1), c.expected);
    }
}

TEST(DrawQuad, TwoTrianglesMeetingOnTheDiagonal) {
    // In headless mode draw calls go to the log, and clearing it leaves only DrawQuad's calls.
    pt::UseHeadless(true);
    Graphics(800, 600);
    pt::ClearDrawLog();
    DrawQuad(1, 2, 3, 4, 5, 6, 7, 8);
    const auto& log = pt::DrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, pt::CallKind::Poly);
    EXPECT_EQ(log[0].args, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // The second triangle reuses points 2 and 3, so both triangles share the diagonal from (3, 4)
    // to (5, 6).
    EXPECT_EQ(log[1].args, (std::vector<float>{3, 4, 5, 6, 7, 8}));
    // The window is closed again, so later tests start without graphics open.
    EndGraphics();
}

}  // namespace
