// The title screen: its preview, frame and menu.
#include "titlescreen.h"

#include "globals.h"
#include "hud.h"
#include "menubutton.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "playscreen.h"

using namespace platform;

namespace quorvex {

TTitleScreen::TTitleScreen() : preview(std::make_shared<TPlayScreen>()) {}

void TTitleScreen::Enter() {
    preview->Enter();
    preview->Update();
    // Shifted after the update, so that no pan clamp takes it back: the preview stays a still picture.
    preview->board->originX += 200;
    preview->board->originY += 200;
}

void TTitleScreen::Update() {
    if (KeyHit(kKeyEscape)) End();
}

void TTitleScreen::Draw() {
    preview->Draw();
    SetScale(2, 2);
    THud::DrawLabel(u"Quorvex - Von Tarnik" + LabelPadding, 10, 10);
    DrawMenuButton(u"Starten", 400, [] {
        // Every game begins at level 0 on a new play screen, released when its loop returns.
        auto game = std::make_shared<TPlayScreen>();
        game->Run();
    });
    DrawMenuButton(u"Beenden", 500, [] { End(); });
}

void TTitleScreen::Leave() { preview = nullptr; }

}  // namespace quorvex
