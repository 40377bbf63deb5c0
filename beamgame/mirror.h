// TMirror: a placed two-sided mirror line, 32 pixels long, that turns every beam segment crossing it.
#pragma once

#include <memory>

#include "element.h"

namespace quorvex {

class TMirror : public TElement {
public:
    bool HitTest(float x, float y) override;  // never
    void Update() override;
    void Draw() override;
    void OnBeam(TBeamSegment& segment) override;
    // The reflecting line lies across the placement angle: surfaceAngle = angle + 90.
    virtual std::shared_ptr<TMirror> Create(TPlayScreen* game, float x, float y, float angle);

    float surfaceAngle = 0;  // direction of the reflecting line, degrees

    static constexpr float HalfLength = 16;
};

}  // namespace quorvex
