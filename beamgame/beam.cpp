// Beam tracing: how a segment is created, reflected, stopped and continued, and how a chain is drawn.
#include "beam.h"

#include <algorithm>
#include <cmath>

#include "element.h"
#include "geometry.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "playscreen.h"
#include "wallmap.h"

using namespace platform;

namespace quorvex {

void TBeamSegment::Update() {}

void TBeamSegment::Draw() {
    // Only a chain's first segment sets and restores the colour; a disco ball does it for its beams.
    if (!previous) SetColor(255, 255, 0);
    SetAlpha(initialEnergy != 0 ? float(energy) / float(initialEnergy) : 0.0f);
    DrawQuad(x + 4 * normalX, y + 4 * normalY, x - 4 * normalX, y - 4 * normalY, endX + 4 * normalX,
             endY + 4 * normalY, endX - 4 * normalX, endY - 4 * normalY);
    if (next) next->Draw();
    if (!previous) {
        SetAlpha(1);
        SetColor(255, 255, 255);
    }
}

std::shared_ptr<TBeamSegment> TBeamSegment::Create(TPlayScreen* newGame, TBeamSegment* newPrevious,
                                                   float newX, float newY, float newAngle, int newEnergy,
                                                   int newInitialEnergy) {
    x = newX;
    y = newY;
    game = newGame;
    energy = newEnergy;
    initialEnergy = newInitialEnergy == -1 ? newEnergy : newInitialEnergy;
    previous = newPrevious;
    depth = previous ? previous->depth + 1 : 0;
    SetAngle(newAngle, true);
    return shared_from_this();
}

float TBeamSegment::GetAngle() { return angle; }

bool TBeamSegment::MayTransfer() const { return depth < std::max(initialEnergy, 0) + PortalDepthReserve; }

void TBeamSegment::SetAngle(float newAngle, bool trace) {
    if (newAngle == angle && !trace) return;
    angle = newAngle;
    endX = float(x + SegmentLength * Cos(angle));
    endY = float(y + SegmentLength * Sin(angle));
    const double nx = double(endY) - y;
    const double ny = -(double(endX) - x);
    const double length = std::sqrt(nx * nx + ny * ny);
    normalX = float(nx / length);
    normalY = float(ny / length);
    if (trace) Propagate();
}

void TBeamSegment::Propagate() {
    // 1. An element at the start (a target within 14 px, a black hole within 16) ends the beam there.
    if (game->ElementAt(x, y)) {
        x = game->hitX;
        y = game->hitY;
        next = nullptr;
        return;
    }

    // 2. Every element reacts in list order; a successor a reaction makes is traced in full before
    // the next element is asked.
    for (const auto& element : game->elements) element->OnBeam(*this);

    // 3. Spent (or taken over by a portal or disco ball): no reflection, and `next` stays as it is.
    if (energy <= 1) return;

    // 4. Wall reflection. An absorbing wall ends the beam but the pass still turns and moves it.
    const TWallMap& board = *game->board;
    std::optional<TWallHit> hit = board.TraceSegment(x, y, endX, endY);
    for (int passes = 0; hit && passes < MaxReflectionPasses; ++passes) {
        if (hit->value == TWallMap::AbsorbingWall) {
            energy = 0;
            next = nullptr;
        }
        x = (x + 2 * hit->x) / 3;
        y = (y + 2 * hit->y) / 3;
        if (previous) {
            previous->endX = x;
            previous->endY = y;
        }
        SetAngle(float(FloatMod(2 * hit->surface, 360)) - angle, false);
        hit = board.TraceSegment(x, y, endX, endY);
    }

    // 5. Absorbed.
    if (energy <= 1) return;

    // 6. The successor, turned back when this segment's start ended up inside a wall.
    const float turn = board.IsWall(x, y) ? 180.0f : 0.0f;
    next = std::make_shared<TBeamSegment>()->Create(game, this, endX, endY, angle + turn, energy - 1,
                                                    initialEnergy);
}

}  // namespace quorvex
