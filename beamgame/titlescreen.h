// TTitleScreen: a still preview of level 0 behind the title, "Starten" and "Beenden".
#pragma once

#include <memory>

#include "screen.h"

namespace quorvex {

class TPlayScreen;

class TTitleScreen : public TScreen {
public:
    // Creates the preview (not yet entered).
    TTitleScreen();

    void Update() override;  // Escape ends the program
    void Draw() override;    // preview, heading, buttons; "Starten" runs a game inside this call
    void Enter() override;   // builds level 0 in the preview, updates it once, shifts it by +200/+200
    void Leave() override;   // releases the preview

    std::shared_ptr<TPlayScreen> preview;
};

}  // namespace quorvex
