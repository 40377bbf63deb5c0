// TPauseScreen: the frozen game behind "Spielpause", with "Weiter" and "Beenden".
#pragma once

#include "screen.h"

namespace quorvex {

class TPlayScreen;

class TPauseScreen : public TScreen {
public:
    void Update() override;  // Escape resumes
    void Draw() override;    // the game, the heading, the two buttons
    void Enter() override;
    void Leave() override;  // lets go of the game

    // The game drawn behind the menu, set by the tool bar before Run. A back link: the play screen
    // that runs the pause outlives it on the call stack.
    TPlayScreen* game = nullptr;
};

}  // namespace quorvex
