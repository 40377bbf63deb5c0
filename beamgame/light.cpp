// Lights and targets.
#include "light.h"

#include "beam.h"
#include "geometry.h"
#include "globals.h"
#include "platform/graphics.h"
#include "playscreen.h"

using namespace platform;

namespace quorvex {

bool TLight::HitTest(float, float) { return false; }

void TLight::Update() {}

void TLight::Draw() {
    beam->Draw();
    SetRotation(beam->GetAngle());
    DrawImage(LightImage, x, y, 0);
    SetRotation(0);
}

void TLight::Emit() {
    // A first segment turned by a wall or mirror in the last trace gives the light its new direction.
    if (beam) angle = beam->angle;
    beam = std::make_shared<TBeamSegment>()->Create(game, nullptr, x, y, angle, beamLength, -1);
    // The second trace starts from the first segment as the first trace left it, with the elements
    // not reset in between: targets stay lit and a disco ball keeps the fan of the first trace.
    beam->SetAngle(beam->GetAngle(), true);
}

float TLight::GetAngle() { return beam ? beam->GetAngle() : angle; }

void TLight::SetAngle(float newAngle) {
    game->ResetElements();
    beam->SetAngle(newAngle, true);
}

std::shared_ptr<TLight> TLight::Create(TPlayScreen* newGame, float newX, float newY, float newAngle) {
    SetPosition(newX, newY);
    game = newGame;
    angle = newAngle;
    beamLength = defaultBeamLength;
    Emit();
    return Self<TLight>();
}

bool TTarget::HitTest(float px, float py) {
    if (WithinDistance(px, py, x, y, HitRadius)) {
        lit = 1;
        return true;
    }
    return false;
}

void TTarget::Update() {}

void TTarget::Draw() { DrawImage(TargetImage, x, y, 0); }

void TTarget::Reset() { lit = 0; }

std::shared_ptr<TTarget> TTarget::Create(TPlayScreen* newGame, float newX, float newY) {
    SetPosition(newX, newY);
    game = newGame;
    return Self<TTarget>();
}

}  // namespace quorvex
