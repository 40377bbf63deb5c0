// The menu button shared by the title and pause screens.
#include "menubutton.h"

#include "geometry.h"
#include "globals.h"
#include "hud.h"
#include "platform/graphics.h"
#include "platform/input.h"

using namespace platform;

namespace quorvex {

void DrawMenuButton(const String& text, int y, const std::function<void()>& action) {
    const String label = text + LabelPadding;
    SetScale(1, 1);
    // The padding makes the box wider than the window, so the whole row from x = 9 on reacts.
    const bool hovered =
        RectsOverlap(10, y, TextWidth(label) + 20, TextHeight(u"") + 20, MouseX(), MouseY(), 1, 1) != 0;
    if (hovered) {
        // Held, not newly pressed: dragging onto a button with the button down also acts.
        if (MouseDown(1)) action();
        // DrawLabel adds 0.6 to 0.4, which makes the hovered box opaque.
        SetAlpha(0.4f);
    }
    THud::DrawLabel(label, 10, y);
}

}  // namespace quorvex
