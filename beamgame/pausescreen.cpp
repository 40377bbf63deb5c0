// The pause screen's frame and drawing.
#include "pausescreen.h"

#include "globals.h"
#include "hud.h"
#include "menubutton.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "playscreen.h"

using namespace platform;

namespace quorvex {

void TPauseScreen::Update() {
    if (KeyHit(kKeyEscape)) finished = 1;
}

void TPauseScreen::Draw() {
    // Drawn, not updated: the game stands still behind the menu.
    if (game) game->Draw();
    SetScale(2, 2);
    THud::DrawLabel(u"Spielpause" + LabelPadding, 10, 10);
    // The frame still draws the rest after "Weiter"; the loop ends after it.
    DrawMenuButton(u"Weiter", 400, [this] { finished = 1; });
    DrawMenuButton(u"Beenden", 500, [] { End(); });
}

void TPauseScreen::Enter() {}

void TPauseScreen::Leave() { game = nullptr; }

}  // namespace quorvex
