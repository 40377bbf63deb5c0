// The mirror's reflection and drawing.
#include "mirror.h"

#include "beam.h"
#include "geometry.h"
#include "globals.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

using namespace platform;

namespace quorvex {

bool TMirror::HitTest(float, float) { return false; }

void TMirror::Update() {}

void TMirror::Draw() {
    SetRotation(surfaceAngle - 90);
    DrawImage(MirrorImage, x, y, 0);
    SetRotation(0);
}

void TMirror::OnBeam(TBeamSegment& segment) {
    const float s = surfaceAngle;
    const float x1 = float(x - HalfLength * Cos(s));
    const float y1 = float(y - HalfLength * Sin(s));
    const float x2 = float(x + HalfLength * Cos(s));
    const float y2 = float(y + HalfLength * Sin(s));
    if (!SegmentsIntersect(segment.x, segment.y, segment.endX, segment.endY, x1, y1, x2, y2)) return;
    // Two thirds of the way to the crossing keeps the start on the side the beam came from.
    segment.x = (segment.x + 2 * IntersectX) / 3;
    segment.y = (segment.y + 2 * IntersectY) / 3;
    if (segment.previous) {
        segment.previous->endX = segment.x;
        segment.previous->endY = segment.y;
    }
    // Not wrapped into 0..360: later turns build on the raw value.
    segment.SetAngle(2 * s - segment.GetAngle(), false);
}

std::shared_ptr<TMirror> TMirror::Create(TPlayScreen* newGame, float newX, float newY, float angle) {
    SetPosition(newX, newY);
    surfaceAngle = angle + 90;
    game = newGame;
    return Self<TMirror>();
}

}  // namespace quorvex
