// The default operations of board elements.
#include "element.h"

namespace quorvex {

void TElement::OnBeam(TBeamSegment&) {}
void TElement::Emit() {}

void TElement::SetPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

float TElement::GetX() { return x; }
float TElement::GetY() { return y; }
void TElement::Reset() {}

}  // namespace quorvex
