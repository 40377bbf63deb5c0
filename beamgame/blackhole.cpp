// The black hole's bending of passing beams, its spin and drawing.
#include "blackhole.h"

#include "beam.h"
#include "geometry.h"
#include "globals.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "playscreen.h"

using namespace platform;

namespace quorvex {

TBlackHole::TBlackHole() : spin(Rand(1, 350)) {}

bool TBlackHole::HitTest(float px, float py) { return WithinDistance(px, py, x, y, HitRadius); }

void TBlackHole::Update() { spin = (spin + 12) % 360; }

void TBlackHole::Draw() {
    SetRotation(float(spin));
    DrawImage(BlackHoleImage, x, y, 0);
    SetRotation(0);
}

void TBlackHole::OnBeam(TBeamSegment& segment) {
    if (!segment.previous) return;
    const float d = Distance(x, y, segment.x, segment.y);
    if (!(d < Reach)) return;
    // A start on the centre itself (only a mirror earlier in the list can put it there) would turn
    // the segment by an infinite angle: it stays unbent.
    if (d == 0) return;
    const float keptAngle = segment.angle;
    const float keptEndX = segment.endX;
    const float keptEndY = segment.endY;
    const float turn = (Reach / d) * 0.75f;
    // The side of the start decides the sense of the turn, not the direction of travel.
    if (segment.y <= y) {
        segment.angle = segment.angle - turn;
    } else {
        segment.angle = segment.angle + turn;
    }
    segment.endX = float(segment.x + BentLength * Cos(segment.angle));
    segment.endY = float(segment.y + BentLength * Sin(segment.angle));
    // The probe keeps its effects (it may light a target) even when it refuses the bend.
    if (game->ElementAt(segment.endX, segment.endY)) {
        segment.angle = keptAngle;
        segment.endX = keptEndX;
        segment.endY = keptEndY;
    }
}

std::shared_ptr<TBlackHole> TBlackHole::Create(TPlayScreen* newGame, float newX, float newY) {
    SetPosition(newX, newY);
    game = newGame;
    return Self<TBlackHole>();
}

}  // namespace quorvex
