// The portal pair's entry test, beam transfer and drawing.
#include "portal.h"

#include "beam.h"
#include "geometry.h"
#include "globals.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

using namespace platform;

namespace quorvex {

bool TPortalPair::HitTest(float, float) { return false; }

void TPortalPair::Update() {}

void TPortalPair::Draw() {
    SetRotation(angleB);
    SetColor(255, 0, 0);
    DrawImage(PortalImage, xB + 16, yB + 16, 0);
    SetRotation(angleA);
    SetColor(0, 255, 0);
    DrawImage(PortalImage, x + 16, y + 16, 0);
    SetRotation(0);
    SetColor(255, 255, 255);
}

TPortalPair::TMouth TPortalPair::MouthOf(float cellX, float cellY, float facing) {
    TMouth mouth;
    mouth.cx = float(cellX + 16 + 16 * Cos(facing));
    mouth.cy = float(cellY + 16 + 16 * Sin(facing));
    mouth.x1 = float(mouth.cx - 16 * Cos(facing + 90));
    mouth.y1 = float(mouth.cy - 16 * Sin(facing + 90));
    mouth.x2 = float(mouth.cx + 16 * Cos(facing + 90));
    mouth.y2 = float(mouth.cy + 16 * Sin(facing + 90));
    mouth.facing = facing;
    return mouth;
}

bool TPortalPair::Enters(const TBeamSegment& segment, const TMouth& mouth) {
    // Prolonged 8 px, so the pair acts before the wall behind the mouth could reflect the beam.
    const float farX = float(segment.endX + 8 * Cos(segment.angle));
    const float farY = float(segment.endY + 8 * Sin(segment.angle));
    return SegmentsIntersect(segment.x, segment.y, farX, farY, mouth.x1, mouth.y1, mouth.x2, mouth.y2);
}

void TPortalPair::Transfer(TBeamSegment& segment, const TMouth& entry, const TMouth& exit) {
    // Keeps the beam's offset from the entry's facing, relative to the exit's; never reduced below 180.
    float out = exit.facing - (entry.facing - segment.angle);
    // Whole turns up to 0 or more, in one step: added one at a time they would never get there from an
    // angle so negative that adding 360 changes nothing. Up to that size the remainder is exact, so the
    // result is the one the turns give.
    if (out < 0) {
        out = float(FloatMod(out, 360));
        if (out < 0) out = out + 360;
    }
    out = float(FloatMod(out, 360)) + 180;
    segment.endX = float(entry.cx + 8 * Cos(out));
    segment.endY = float(entry.cy + 8 * Sin(out));
    auto continuation = std::make_shared<TBeamSegment>()->Create(
        game, &segment, float(exit.cx + 8 * Cos(out)), float(exit.cy + 8 * Sin(out)), out, segment.energy - 1,
        segment.initialEnergy);
    segment.next = continuation;
    segment.energy = 0;
}

void TPortalPair::OnBeam(TBeamSegment& segment) {
    if (!segment.MayTransfer()) return;
    const TMouth mouthA = MouthOf(x, y, angleA);
    const TMouth mouthB = MouthOf(xB, yB, angleB);
    if (Enters(segment, mouthA)) Transfer(segment, mouthA, mouthB);
    // Asked again on the segment as the first transfer left it: two mouths side by side both fire.
    if (Enters(segment, mouthB)) Transfer(segment, mouthB, mouthA);
}

std::shared_ptr<TPortalPair> TPortalPair::Create(TPlayScreen* newGame, float xA, float yA, int newAngleA,
                                                 float newXB, float newYB, float newAngleB) {
    SetPosition(xA, yA);
    game = newGame;
    angleA = float(newAngleA);
    angleB = newAngleB;
    xB = newXB;
    yB = newYB;
    return Self<TPortalPair>();
}

}  // namespace quorvex
