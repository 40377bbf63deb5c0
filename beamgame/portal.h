// TPortalPair: two portal ends on wall faces; a beam entering one mouth leaves the other, both ways.
#pragma once

#include <memory>

#include "element.h"

namespace quorvex {

class TPortalPair : public TElement {
public:
    bool HitTest(float x, float y) override;  // never
    void Update() override;
    void Draw() override;  // end B red, end A green, each turned by its facing angle
    void OnBeam(TBeamSegment& segment) override;
    // End A at cell corner (x, y) = (xA, yA) facing angleA, end B at (xB, yB) facing angleB.
    virtual std::shared_ptr<TPortalPair> Create(TPlayScreen* game, float xA, float yA, int angleA, float xB,
                                                float yB, float angleB);

    float angleA = 0;  // facing of end A: from its cell toward the wall side holding the mouth
    float xB = 0;      // top-left corner of end B's cell
    float yB = 0;
    float angleB = 0;

private:
    struct TMouth {
        float cx, cy;          // centre of the cell side facing the wall
        float x1, y1, x2, y2;  // that whole side, 32 px
        float facing;
    };
    static TMouth MouthOf(float cellX, float cellY, float facing);
    static bool Enters(const TBeamSegment& segment, const TMouth& mouth);
    void Transfer(TBeamSegment& segment, const TMouth& entry, const TMouth& exit);
};

}  // namespace quorvex
