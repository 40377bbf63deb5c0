// TBeamSegment: one 16-pixel (8 where a black hole bends it) piece of a beam, traced as it is created.
#pragma once

#include <memory>

namespace quorvex {

class TPlayScreen;

// A segment owns its successor `next`; `previous` is a back link. Segments are always held by
// shared pointers (make_shared), since a disco ball keeps the segment that reached it.
class TBeamSegment : public std::enable_shared_from_this<TBeamSegment> {
public:
    static constexpr int SegmentLength = 16;

    virtual ~TBeamSegment() = default;

    virtual void Update();
    // Draws this segment and every one after it: a band 8 px wide, yellow and fading with energy.
    virtual void Draw();
    // Sets start, game, energy, initialEnergy (energy when -1) and previous, then SetAngle(angle, true):
    // the segment and the whole beam after it are traced before Create returns.
    virtual std::shared_ptr<TBeamSegment> Create(TPlayScreen* game, TBeamSegment* previous, float x, float y,
                                                 float angle, int energy, int initialEnergy);
    virtual float GetAngle();
    // Stores the angle, places the end 16 px from the start and recomputes the normal; traces when asked.
    virtual void SetAngle(float angle, bool trace);
    // Continues the beam: stop at an element, element reactions, wall reflection, successor.
    virtual void Propagate();

    int energy = 0;         // segments the beam may still have from this one on, this one included
    int initialEnergy = 0;  // energy at the beam's source; the divisor of the fade
    float x = 0;
    float y = 0;
    float angle = 0;
    float endX = 0;
    float endY = 0;
    TBeamSegment* previous = nullptr;
    std::shared_ptr<TBeamSegment> next;
    TPlayScreen* game = nullptr;
    float normalX = 0;
    float normalY = 0;
    // Segments before this one along `previous`: 0 for a light's first segment. Every segment is
    // created and traced inside its predecessor's trace, so this is also the nesting of the trace.
    int depth = 0;

    // Whether a portal may still carry this segment on. Successors and disco beams cost energy and
    // stop by themselves within initialEnergy levels; a portal transfer costs none that counts (a disco
    // ball can even set a spent segment's energy back to 0), so a beam caught between portal mouths
    // and mirrors would transfer for ever. Past initialEnergy + PortalDepthReserve levels it does not;
    // every segment there is spent and invisible, and a beam that ends by itself never gets that deep.
    bool MayTransfer() const;
};

// Nesting levels beyond the source's energy that portal transfers of spent segments may add.
constexpr int PortalDepthReserve = 256;

// Reflection passes a segment may make against walls before it continues regardless.
constexpr int MaxReflectionPasses = 25;

}  // namespace quorvex
