// The menu button of the title and pause screens: a label row that acts while the left button is held.
#pragma once

#include <functional>

#include "platform/runtime.h"

namespace quorvex {

// Draws the label `text` + LabelPadding at (10, y) at scale 1. When the mouse is on its row and the
// left button is held, `action` runs first, inside this call; a hovered box is then drawn opaque.
void DrawMenuButton(const platform::String& text, int y, const std::function<void()>& action);

}  // namespace quorvex
