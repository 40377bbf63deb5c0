// TBlackHole: swallows beams that start within 16 px and bends those passing within 256 px.
#pragma once

#include <memory>

#include "element.h"

namespace quorvex {

class TBlackHole : public TElement {
public:
    // The spin is drawn from the program-wide generator, so black holes take successive values of
    // one fixed sequence in the order they are constructed.
    TBlackHole();

    bool HitTest(float x, float y) override;  // within 16 px
    void Update() override;                   // spins 12 degrees a frame
    void Draw() override;
    void OnBeam(TBeamSegment& segment) override;  // bends a segment that has a predecessor
    virtual std::shared_ptr<TBlackHole> Create(TPlayScreen* game, float x, float y);

    int spin = 0;  // sprite rotation, degrees

    static constexpr float HitRadius = 16;
    static constexpr float Reach = 256;
    static constexpr float BentLength = 8;
};

}  // namespace quorvex
