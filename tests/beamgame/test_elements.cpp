// The element kinds' worked examples and rules: element list queries, mirror, black hole, portal, disco ball.
#include <gtest/gtest.h>

#include <cmath>

#include "board_fixture.h"

using namespace quorvex;
using namespace quorvex::test;
using namespace platform;

namespace {

// Adds a way to build a beam segment by hand, so that a single element's OnBeam can be called on
// it without first tracing a whole beam through the board.
class ElementTest : public BoardTest {
protected:
    // An untraced segment at (x, y) heading `angle`, with a predecessor when asked.
    std::shared_ptr<TBeamSegment> Segment(TPlayScreen& game, float x, float y, float angle, int energy = 10,
                                          bool withPrevious = false) {
        // The segment is filled in field by field instead of through Create, because Create traces
        // it past the walls and elements.
        auto segment = std::make_shared<TBeamSegment>();
        segment->game = &game;
        segment->x = x;
        segment->y = y;
        segment->energy = energy;
        segment->initialEnergy = energy;
        segment->angle = angle + 1;  // differs, so SetAngle computes end and normal without tracing
        segment->SetAngle(angle, false);
        if (withPrevious) {
            // The predecessor is kept in the fixture so that the raw previous pointer stays valid
            // while the test reads the predecessor's moved end.
            predecessor = std::make_shared<TBeamSegment>();
            segment->previous = predecessor.get();
        }
        return segment;
    }
    std::shared_ptr<TBeamSegment> predecessor;
};

// ElementAt gives its hit to the first element in list order that claims the point, and records
// that element's position in hitX and hitY.
TEST_F(ElementTest, ElementAtAsksInListOrderAndRecordsTheExaminedPosition) {
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    game->hitX = 7;
    game->hitY = 8;
    // With no elements nothing is examined, so the earlier values 7 and 8 stay.
    EXPECT_FALSE(game->ElementAt(100, 100));
    EXPECT_EQ(game->hitX, 7);
    EXPECT_EQ(game->hitY, 8);

    auto first = AddTarget(*game, 100, 100);
    auto second = AddTarget(*game, 105, 100);
    AddMirror(*game, 300, 300, 0);
    // Both targets are within reach of x 102, but only the one added first is lit and recorded.
    EXPECT_TRUE(game->ElementAt(102, 100));
    EXPECT_EQ(first->lit, 1);
    EXPECT_EQ(second->lit, 0);
    EXPECT_EQ(game->hitX, 100);

    // A miss leaves the last element's position.
    EXPECT_FALSE(game->ElementAt(500, 500));
    EXPECT_EQ(game->hitX, 300);
}

TEST_F(ElementTest, ABlackHoleBeforeATargetAnswersFirst) {
    std::shared_ptr<TTarget> target;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        AddBlackHole(g, 200, 200);
        target = AddTarget(g, 205, 200);
    });
    // The hole was added first, so it claims the point before the target 3 px further on; the
    // target is never asked and stays unlit.
    EXPECT_TRUE(game->ElementAt(202, 200));
    EXPECT_EQ(game->hitX, 200);
    EXPECT_EQ(target->lit, 0);
}

TEST_F(ElementTest, OnlyTargetsAndBlackHolesStopBeams) {
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    AddLight(*game, 100, 100, 0);
    AddMirror(*game, 100, 100, 0);
    AddPortalPair(*game, 84, 84, 0, 200, 200, 0);
    AddDiscoBall(*game, 100, 100);
    // Lights, mirrors, portal pairs and disco balls never claim a point through ElementAt, even
    // one exactly on their position.
    EXPECT_FALSE(game->ElementAt(100, 100));
    AddBlackHole(*game, 100, 100);
    // A black hole's reach is strictly under 16 px: 15.9 px counts and 16 px does not.
    EXPECT_TRUE(game->ElementAt(115.9f, 100));
    EXPECT_FALSE(game->ElementAt(116, 100));
}

TEST_F(ElementTest, RetraceWithoutLightsLeavesTargetsUnlitAndResetKeepsBeams) {
    std::shared_ptr<TLight> light;
    std::shared_ptr<TTarget> target;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        light = AddLight(g, 100, 100, 0);
        target = AddTarget(g, 148, 100);
    });
    ASSERT_EQ(target->lit, 1);
    auto beam = light->beam;
    // ResetElements clears the lit flags without touching beams, so the light still holds the same
    // first segment.
    game->ResetElements();
    EXPECT_EQ(target->lit, 0);
    EXPECT_EQ(light->beam, beam);
    game->elements.Remove(light);
    // With the only light removed, the retrace has no beam that could light the target.
    game->RetraceBeams();
    EXPECT_EQ(target->lit, 0);
}

TEST_F(ElementTest, MirrorExample) {
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    // The surface angle is the placement angle plus 90, so 45 gives 135.
    auto mirror = std::make_shared<TMirror>()->Create(game.get(), 100, 100, 45);
    EXPECT_EQ(mirror->surfaceAngle, 135);

    auto segment = Segment(*game, 90, 100, 0, 10, true);
    // The segment runs from (90, 100) to (106, 100) and crosses the mirror line at the centre
    // (100, 100). The start moves two thirds of the way from 90 towards 100, to 96.667. The angle
    // becomes 2 * 135 - 0 = 270, so the new 16 px end is (96.667, 84).
    mirror->OnBeam(*segment);
    EXPECT_NEAR(segment->x, 96.667f, 1e-3);
    EXPECT_NEAR(segment->y, 100, 1e-3);
    EXPECT_NEAR(segment->angle, 270, 1e-4);
    EXPECT_NEAR(segment->endX, 96.667f, 1e-3);
    EXPECT_NEAR(segment->endY, 84, 1e-3);
    EXPECT_NEAR(predecessor->endX, 96.667f, 1e-3);
    EXPECT_NEAR(segment->normalX, -1, 1e-5);  // normal of the new direction

    // From the other side, travelling left: leaves downward.
    auto back = Segment(*game, 110, 100, 180);
    mirror->OnBeam(*back);
    // The reflected angle is 2 * 135 - 180 = 90.
    EXPECT_NEAR(back->angle, 90, 1e-4);
}

TEST_F(ElementTest, MirrorLeavesMissesAloneAndNeverReducesAngles) {
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    auto mirror = std::make_shared<TMirror>()->Create(game.get(), 100, 100, 45);
    struct Case {
        const char* name;
        float x, y, angle;
    };
    // In each case the angle and start stay as they were. The first segment runs along the
    // mirror's own line. The second meets the line at (55, 145), about 64 px from the centre. The
    // last two touch the line only at an endpoint.
    const Case cases[] = {
        {"parallel to the line", 80, 120, 315},
        {"crosses the prolongation beyond 16 px", 50, 145, 0},
        {"ends exactly on the line", 84, 100, 0},
        {"starts exactly on the line", 100, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto segment = Segment(*game, c.x, c.y, c.angle);
        mirror->OnBeam(*segment);
        EXPECT_EQ(segment->angle, c.angle);
        EXPECT_EQ(segment->x, c.x);
    }
    auto steep = std::make_shared<TMirror>()->Create(game.get(), 100, 100, 310);  // surface 400
    auto segment = Segment(*game, float(100 - 8 * Cos(-30)), float(100 - 8 * Sin(-30)), -30);
    steep->OnBeam(*segment);
    // The reflected angle is 2 * 400 - (-30) = 830, with no reduction into 0..360.
    EXPECT_NEAR(segment->angle, 830, 1e-3);
}

TEST_F(ElementTest, BlackHoleSpinsFollowTheFixedRandomSequence) {
    std::vector<std::shared_ptr<TBlackHole>> holes;
    Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        for (int i = 0; i < 3; ++i) holes.push_back(AddBlackHole(g, 100 + 100 * i, 300));
    });
    // Each hole takes its spin from the fixed random sequence at creation, so these values hold
    // only for this creation order.
    EXPECT_EQ(holes[0]->spin, 147);
    EXPECT_EQ(holes[1]->spin, 75);
    EXPECT_EQ(holes[2]->spin, 243);
    for (int i = 0; i < 10; ++i) holes[2]->Update();
    // Ten updates add 120 degrees, 12 per update, and the spin wraps: (243 + 120) % 360 = 3.
    EXPECT_EQ(holes[2]->spin, (243 + 120) % 360);
}

TEST_F(ElementTest, BlackHoleExample) {
    std::shared_ptr<TBlackHole> hole;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) { hole = AddBlackHole(g, 200, 200); });

    auto right = Segment(*game, 100, 150, 0, 10, true);
    const float normalY = right->normalY;
    // The segment heads right with the hole ahead and below. Its angle becomes -1.717, and its end
    // is drawn 8 px along that angle: (100 + 8 cos(-1.717), 150 + 8 sin(-1.717)) = (108.00,
    // 149.76). The start and the normal stay as they were.
    hole->OnBeam(*right);
    EXPECT_NEAR(right->angle, -1.717f, 1e-3);
    EXPECT_NEAR(right->endX, 108.00f, 1e-2);
    EXPECT_NEAR(right->endY, 149.76f, 1e-2);
    EXPECT_EQ(right->x, 100);
    EXPECT_EQ(right->normalY, normalY);  // the normal keeps the unbent direction

    auto left = Segment(*game, 100, 150, 180, 10, true);
    hole->OnBeam(*left);
    // Heading left, the same bend goes the other way: 180 - 1.717 = 178.283, again with an 8 px
    // end.
    EXPECT_NEAR(left->angle, 178.283f, 1e-3);
    EXPECT_NEAR(left->endX, 92.00f, 1e-2);
    EXPECT_NEAR(left->endY, 150.24f, 1e-2);
}

TEST_F(ElementTest, BlackHoleBendingRules) {
    std::shared_ptr<TBlackHole> hole;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) { hole = AddBlackHole(g, 200, 200); });
    struct Case {
        const char* name;
        float x, y, angle;
        bool withPrevious;
        float expectedAngle;
    };
    // A bend happens only when the segment has a predecessor, starts strictly under 256 px from
    // the hole and starts off the centre. A start level with the centre bends like one above it,
    // to a negative angle; a start below it bends to a positive angle.
    const Case cases[] = {
        {"first segment of a beam", 100, 150, 0, false, 0},
        {"level with the centre counts as above", 100, 200, 0, true, -1.92f},
        {"exactly 256 px away", -56, 200, 0, true, 0},
        {"just inside 256 px", -55.9f, 200, 0, true, -0.7502f},
        {"below the centre turns clockwise", 100, 250, 0, true, 1.717f},
        {"on the centre stays unbent", 200, 200, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto segment = Segment(*game, c.x, c.y, c.angle, 10, c.withPrevious);
        hole->OnBeam(*segment);
        EXPECT_NEAR(segment->angle, c.expectedAngle, 1e-3);
        // Each end stays a finite number, including the one for the segment that starts on the
        // centre.
        EXPECT_TRUE(std::isfinite(segment->endX));
    }
}

TEST_F(ElementTest, RefusedBendStillLightsTheProbedTarget) {
    std::shared_ptr<TBlackHole> hole;
    std::shared_ptr<TTarget> target;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        hole = AddBlackHole(g, 200, 200);
        target = AddTarget(g, 104, 140);  // within 14 px of the bent end (108, 149.76), not of the unbent one
    });
    // This clears any lit state left from play, so only this OnBeam can light the target.
    game->ResetElements();
    auto segment = Segment(*game, 100, 150, 0, 10, true);
    // The bent end (108, 149.76) is about 10.5 px from the target, inside the 14 px reach. The
    // segment still keeps angle 0 and its 16 px end (116, 150), about 15.6 px from the target, yet
    // the target stays lit from the probe.
    hole->OnBeam(*segment);
    EXPECT_EQ(segment->angle, 0);
    EXPECT_NEAR(segment->endX, 116, 1e-4);
    EXPECT_EQ(target->lit, 1);
}

TEST_F(ElementTest, PortalExample) {
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    // End A sits in cell (64, 96) facing 0, with its mouth on the right edge at (96, 112). End B
    // sits in cell (320, 32) facing 270, with its mouth on the top edge at (336, 32).
    auto pair = std::make_shared<TPortalPair>()->Create(game.get(), 64, 96, 0, 320, 32, 270);
    struct Case {
        const char* name;
        float x, y, angle;
        float outAngle, exitX, exitY, endX, endY;
    };
    // In every case the out angle is the incoming angle, minus the entry end's facing, plus the
    // exit end's facing, plus 180: 0 - 0 + 270 + 180 = 450, and 270 - 270 + 0 + 180 = 180. The
    // entering segment's end moves to its mouth plus 8 px along the out angle: (96, 112) + (0, 8)
    // = (96, 120). The continuation starts at the other mouth plus the same offset: (336, 32) +
    // (0, 8) = (336, 40).
    const Case cases[] = {
        {"straight into A", 80, 112, 0, 450, 336, 40, 96, 120},
        {"10 degrees off A's facing", 80, 110, 10, 460, float(336 + 8 * Cos(460)), float(32 + 8 * Sin(460)),
         float(96 + 8 * Cos(460)), float(112 + 8 * Sin(460))},
        {"up into B", 336, 50, 270, 180, 88, 112, 328, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto segment = Segment(*game, c.x, c.y, c.angle, 10);
        pair->OnBeam(*segment);
        EXPECT_EQ(segment->energy, 0);
        EXPECT_NEAR(segment->endX, c.endX, 1e-3);
        EXPECT_NEAR(segment->endY, c.endY, 1e-3);
        ASSERT_NE(segment->next, nullptr);
        const auto& out = segment->next;
        EXPECT_NEAR(out->angle, c.outAngle, 1e-3);
        EXPECT_NEAR(out->x, c.exitX, 1e-3);
        EXPECT_NEAR(out->y, c.exitY, 1e-3);
        // The continuation has one unit less energy than the entering segment, keeps its initial
        // energy and links back to it. The entering segment keeps its angle and drops to energy 0.
        EXPECT_EQ(out->energy, 9);
        EXPECT_EQ(out->initialEnergy, 10);
        EXPECT_EQ(out->previous, segment.get());
        EXPECT_EQ(segment->angle, c.angle);
    }
}

TEST_F(ElementTest, PortalTransferOfAnAngleTooNegativeForWholeTurnsStillEnds) {
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    auto pair = std::make_shared<TPortalPair>()->Create(game.get(), 64, 96, 0, 320, 32, 270);
    // Straight into A, but the angle is a multiple of 360 so large that adding 360 changes nothing:
    // counting whole turns up from it would never reach 0.
    auto segment = Segment(*game, 84, 112, 0);
    segment->angle = -8599956480.0f;
    // This confirms the premise: at this magnitude, adding 360 in float changes nothing.
    ASSERT_EQ(segment->angle + 360, segment->angle);
    pair->OnBeam(*segment);
    ASSERT_NE(segment->next, nullptr);
    EXPECT_EQ(segment->next->angle, 450 - 360 + 90) << "0 degrees after whole turns, out of B as from 0";
    EXPECT_EQ(segment->energy, 0);
}

TEST_F(ElementTest, PortalMouthRules) {
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    auto pair = std::make_shared<TPortalPair>()->Create(game.get(), 64, 96, 0, 320, 32, 270);
    // Ends 7 px before the mouth: the 8 px prolongation reaches it.
    auto near = Segment(*game, 73, 112, 0);
    pair->OnBeam(*near);
    EXPECT_EQ(near->energy, 0);
    // Crosses A's cell without crossing its mouth line.
    auto across = Segment(*game, 80, 90, 90);
    // The segment goes from (80, 90) down to (80, 106). It enters A's cell below y 96 but never
    // reaches x 96, so nothing changes.
    pair->OnBeam(*across);
    EXPECT_EQ(across->energy, 10);
    EXPECT_EQ(across->next, nullptr);
    // Energy 1 still passes; its continuation gets energy 0 and no successor.
    auto weak = Segment(*game, 80, 112, 0, 1);
    pair->OnBeam(*weak);
    ASSERT_NE(weak->next, nullptr);
    EXPECT_EQ(weak->next->energy, 0);
    EXPECT_EQ(weak->next->next, nullptr);
}

TEST_F(ElementTest, PortalMouthsSideBySideBothFire) {
    // A faces right from cell (64, 96) and B left from cell (96, 96): both mouths lie on x = 96.
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    auto pair = std::make_shared<TPortalPair>()->Create(game.get(), 64, 96, 0, 96, 96, 180);
    // The segment starts at (80, 112) heading right, so its 16 px end lands on x 96, where both
    // mouths lie. A transfers it first, and then B sees the same segment, now at energy 0.
    auto segment = Segment(*game, 80, 112, 0, 10);
    pair->OnBeam(*segment);
    ASSERT_NE(segment->next, nullptr);
    // The second transfer (B to A) replaced the first continuation with one of energy 0 - 1.
    EXPECT_EQ(segment->next->energy, -1);
    EXPECT_EQ(segment->next->next, nullptr);
}

TEST_F(ElementTest, WalksNestAndAnElementAfterAPairSeesTheEnteringSegment) {
    // Two pairs whose A mouths share the line x = 96. The first pair's continuation is traced inside
    // the first pair's OnBeam, walking the same list; the outer walk must still reach the second pair,
    // which sees the entering segment (energy 0, end moved) and replaces the continuation.
    auto game = Play(OpenRows(25, 19), [](TPlayScreen&, int) {});
    AddPortalPair(*game, 64, 96, 0, 320, 32, 270);
    AddPortalPair(*game, 64, 96, 0, 480, 32, 270);
    // Create traces the segment through the element list. The second pair's B end in cell (480,
    // 32) gives the continuation's start (480 + 16, 32 + 8) = (496, 40).
    auto segment = std::make_shared<TBeamSegment>()->Create(game.get(), nullptr, 80, 112, 0, 10, -1);
    ASSERT_NE(segment->next, nullptr);
    // The energy is -1 because the second pair transferred a segment that the first pair had
    // already set to 0.
    EXPECT_EQ(segment->next->energy, -1);
    EXPECT_NEAR(segment->next->x, 496, 1e-3);
    EXPECT_EQ(segment->next->next, nullptr);
}

TEST_F(ElementTest, DiscoExample) {
    std::shared_ptr<TDiscoBall> ball;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) { ball = AddDiscoBall(g, 240, 400); });
    // The segment starts 20 px above the ball's centre, heading down, within the ball's reach and
    // with energy 100.
    auto segment = Segment(*game, 240, 380, 90, 100);
    ball->OnBeam(*segment);
    EXPECT_EQ(segment->energy, 0);
    // The ball keeps the entering segment as incoming and spends it down to 0.
    EXPECT_EQ(ball->incoming, segment);
    ASSERT_EQ(ball->beams.Count(), 11);
    int k = 0;
    for (const auto& beam : ball->beams) {
        SCOPED_TRACE(k);
        // The 11 beams are spaced 36 degrees apart, starting at 103.
        EXPECT_NEAR(beam->GetAngle(), 103 + 36 * k, 1e-3);
        // As in DiscoSplitEnergies, 100 / 2 - 5 = 45. The beams keep the entering segment's
        // initial energy, 100, and each chain has one segment per unit of energy.
        EXPECT_EQ(beam->energy, 45);
        EXPECT_EQ(beam->initialEnergy, 100);
        EXPECT_EQ(beam->previous, segment.get());
        EXPECT_EQ(Chain(beam).size(), 45u);
        ++k;
    }
    const auto& first = *ball->beams.begin();
    // The first beam starts 28 px from the centre along 103 degrees: (240 + 28 cos 103, 400 + 28
    // sin 103) = (233.70, 427.28).
    EXPECT_NEAR(first->x, 233.70f, 1e-2);
    EXPECT_NEAR(first->y, 427.28f, 1e-2);

    // A full ball only stops the next beam.
    auto another = Segment(*game, 250, 400, 180, 100);
    ball->OnBeam(*another);
    EXPECT_EQ(another->energy, 0);
    EXPECT_EQ(ball->beams.Count(), 11);
    EXPECT_EQ(ball->incoming, segment);
}

TEST_F(ElementTest, DiscoSplitEnergies) {
    std::shared_ptr<TDiscoBall> ball;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) { ball = AddDiscoBall(g, 240, 400); });
    struct Case {
        int incoming;
        int beams;
        int energy;
    };
    // Below 5 the ball spends the segment without making a fan. From 5 on, the first beam gets
    // half the incoming energy rounded down, minus 5: 5 gives 2 - 5 = -3, and 14 gives 7 - 5 = 2.
    const Case cases[] = {{4, 0, 0},   {5, 11, -3}, {9, 11, -1},  {11, 11, 0},
                          {13, 11, 1}, {14, 11, 2}, {128, 11, 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.incoming);
        // Reset empties the fan before each case, because a full ball would only stop the next
        // segment.
        ball->Reset();
        auto segment = Segment(*game, 240, 375, 90, c.incoming);
        ball->OnBeam(*segment);
        EXPECT_EQ(segment->energy, 0);
        ASSERT_EQ(ball->beams.Count(), c.beams);
        if (c.beams) {
            EXPECT_EQ((*ball->beams.begin())->energy, c.energy);
        }
    }
    // 26 px or more from the centre: untouched.
    ball->Reset();
    auto outside = Segment(*game, 266, 400, 90, 50);
    ball->OnBeam(*outside);
    EXPECT_EQ(outside->energy, 50);
    EXPECT_EQ(ball->beams.Count(), 0);
}

TEST_F(ElementTest, DiscoFanComesFromTheFirstTraceAndKeepsItsSegmentAlive) {
    std::shared_ptr<TLight> light;
    std::shared_ptr<TDiscoBall> ball;
    auto game = Play(OpenRows(25, 19), [&](TPlayScreen& g, int) {
        ball = AddDiscoBall(g, 240, 400);
        light = AddLight(g, 240, 300, 90);
    });
    // The light at (240, 300) heads down and reaches the ball during play.
    ASSERT_EQ(ball->beams.Count(), 11);
    ASSERT_NE(ball->incoming, nullptr);
    // The light's second trace rebuilt its chain; the ball holds a segment of the first one.
    for (TBeamSegment* s : Chain(light->beam)) EXPECT_NE(s, ball->incoming.get());
    // The fan still hangs off that older segment, which the ball's shared pointer keeps alive and
    // which stays spent at energy 0.
    EXPECT_EQ((*ball->beams.begin())->previous, ball->incoming.get());
    EXPECT_EQ(ball->incoming->energy, 0);

    // Spinning: every frame turns the fan by 0.75 degrees and retraces.
    ball->Update();
    // One update adds 0.75 to the spin, and the first beam stays 2 degrees below it: 105.75 - 2 =
    // 103.75.
    EXPECT_EQ(ball->spin, 105.75f);
    EXPECT_NEAR((*ball->beams.begin())->GetAngle(), 103.75f, 1e-3);
    // With spinning at 0, an update leaves the spin as it is.
    ball->spinning = 0;
    ball->Update();
    EXPECT_EQ(ball->spin, 105.75f);

    // Reset drops the fan but not the segment it came from.
    ball->Reset();
    EXPECT_EQ(ball->beams.Count(), 0);
    EXPECT_NE(ball->incoming, nullptr);
}

}  // namespace
