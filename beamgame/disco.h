// TDiscoBall: catches a beam and splits it into a turning fan of eleven beams.
#pragma once

#include <cstdint>
#include <memory>

#include "element.h"
#include "platform/runtime.h"

namespace quorvex {

class TDiscoBall : public TElement {
public:
    bool HitTest(float x, float y) override;  // never: the ball catches beams in OnBeam
    // While spinning: turns 0.75 degrees and, once it has split a beam, retraces every beam.
    void Update() override;
    void Draw() override;  // the fan in yellow, then the additive sprite at scale 2 and a faint one
    void OnBeam(TBeamSegment& segment) override;
    void Reset() override;  // drops the fan
    virtual std::shared_ptr<TDiscoBall> Create(TPlayScreen* game, float x, float y);

    float spin = 105;                        // degrees, never reduced
    platform::TList<TBeamSegment> beams;     // first segments of the fan, in creation order
    std::shared_ptr<TBeamSegment> incoming;  // segment split most recently; kept alive here
    std::uint8_t spinning = 1;

    static constexpr float CatchRadius = 26;
    static constexpr float BeamStart = 28;
};

}  // namespace quorvex
