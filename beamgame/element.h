// TElement: the base of everything on the board that beams meet, apart from the walls.
#pragma once

#include <memory>

namespace quorvex {

class TBeamSegment;
class TPlayScreen;

// Elements live in the play screen's list (shared ownership); `game` is a back link.
class TElement : public std::enable_shared_from_this<TElement> {
public:
    virtual ~TElement() = default;

    // Does the element stop a beam at (x, y)? May change the element (a target lights itself).
    virtual bool HitTest(float x, float y) = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    // Reaction to a new beam segment that no element stopped; nothing by default.
    virtual void OnBeam(TBeamSegment& segment);
    // Starts the element's own beams; only lights have any.
    virtual void Emit();
    virtual void SetPosition(float x, float y);
    virtual float GetX();
    virtual float GetY();
    // Clears what beams left in the element before all beams are rebuilt; nothing by default.
    virtual void Reset();

    float x = 0;
    float y = 0;
    TPlayScreen* game = nullptr;

protected:
    // The element as the shared pointer its Create returns.
    template <class Kind>
    std::shared_ptr<Kind> Self() {
        return std::static_pointer_cast<Kind>(shared_from_this());
    }
};

}  // namespace quorvex
