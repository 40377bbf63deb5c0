// TLight, which emits a beam and is turned by the player, and TTarget, which a beam lights.
#pragma once

#include <memory>

#include "element.h"

namespace quorvex {

class TBeamSegment;

class TLight : public TElement {
public:
    bool HitTest(float x, float y) override;  // never: beams pass lights
    void Update() override;
    void Draw() override;  // the beam, then the sprite turned along the first segment
    void Emit() override;  // traces the beam anew, twice
    // The current angle of the beam's first segment (not the `angle` field).
    virtual float GetAngle();
    // Resets every element, then retraces only this light's beam from its first segment.
    virtual void SetAngle(float angle);
    // Takes its beam length from defaultBeamLength and emits at once.
    virtual std::shared_ptr<TLight> Create(TPlayScreen* game, float x, float y, float angle);

    std::shared_ptr<TBeamSegment> beam;  // first segment of the current beam
    float angle = 0;                     // direction the latest emission used
    int beamLength = 0;                  // energy of the first segment
};

class TTarget : public TElement {
public:
    bool HitTest(float x, float y) override;  // within 14 px, and lights itself
    void Update() override;
    void Draw() override;
    void Reset() override;  // unlit
    virtual std::shared_ptr<TTarget> Create(TPlayScreen* game, float x, float y);

    int lit = 0;  // 1 once a beam reached it since the last Reset

    static constexpr float HitRadius = 14;
};

}  // namespace quorvex
