// The disco ball's catching, splitting, spinning and drawing.
#include "disco.h"

#include "beam.h"
#include "geometry.h"
#include "globals.h"
#include "platform/graphics.h"
#include "playscreen.h"

using namespace platform;

namespace quorvex {

bool TDiscoBall::HitTest(float, float) { return false; }

void TDiscoBall::Update() {
    if (!spinning) return;
    spin = spin + 0.75f;
    // `incoming` is never cleared, so a ball that split once keeps retracing every frame.
    if (incoming) game->RetraceBeams();
}

void TDiscoBall::Draw() {
    // The fan's segments all have a previous segment, so they take this colour and leave their alpha.
    SetColor(255, 255, 0);
    for (const auto& beam : beams) beam->Draw();
    SetAlpha(1);
    SetColor(255, 255, 0);
    SetBlend(4);
    SetRotation(spin);
    SetScale(2, 2);
    DrawImage(DiscoImage, x, y, 0);
    SetScale(1, 1);
    SetBlend(3);
    SetAlpha(0.2f);
    SetColor(255, 255, 255);
    DrawImage(DiscoImage, x, y, 0);
    SetAlpha(1);
    SetRotation(0);
}

void TDiscoBall::OnBeam(TBeamSegment& segment) {
    if (!WithinDistance(segment.x, segment.y, x, y, CatchRadius)) return;
    if (beams.Count() == 0 && segment.energy > 4) {
        incoming = segment.shared_from_this();
        // Eleven beams: k = 0 and k = 360 coincide, so that direction is drawn twice.
        for (int k = 0; k <= 360; k += 36) {
            const float a = float(k) + spin + (segment.angle - 92);
            auto beam = std::make_shared<TBeamSegment>()->Create(
                game, &segment, float(x + BeamStart * Cos(a)), float(y + BeamStart * Sin(a)), a,
                segment.energy / 2 - 5, segment.initialEnergy);
            beams.AddLast(beam);
        }
    }
    // The incoming beam ends here whether or not it was split.
    segment.energy = 0;
}

void TDiscoBall::Reset() { beams.Clear(); }

std::shared_ptr<TDiscoBall> TDiscoBall::Create(TPlayScreen* newGame, float newX, float newY) {
    SetPosition(newX, newY);
    game = newGame;
    return Self<TDiscoBall>();
}

}  // namespace quorvex
