// TPlayScreen: the game in progress, with its wall map, element list, tool bar, panning and win check.
#pragma once

#include <memory>

#include "element.h"
#include "hud.h"
#include "platform/runtime.h"
#include "screen.h"
#include "wallmap.h"

namespace quorvex {

class TPlayScreen : public TScreen {
public:
    void Update() override;  // pan, count targets while updating elements, tool bar, win check
    void Draw() override;    // floor, elements, walls, then the tool bar in window pixels
    void Enter() override;   // makes the tool bar and builds the first level
    void Leave() override;

    // Builds level `levelIndex` (wall map, defaults, its row through PopulateLevel, RetraceBeams) and
    // advances the index.
    virtual void BuildLevel();
    // Is there an element that stops a beam at (x, y)? Leaves the last examined element's position in
    // hitX, hitY.
    virtual bool ElementAt(float x, float y);
    virtual void RetraceBeams();
    virtual void ResetElements();

    std::shared_ptr<TWallMap> board;
    platform::TList<TElement> elements;  // creation order; every scan follows it
    int lastMouseX = 0;
    int lastMouseY = 0;
    std::shared_ptr<THud> hud;
    float hitX = 0;
    float hitY = 0;
    int levelIndex = 0;  // the next level to build; the one on screen is levelIndex - 1
    int mouseDX = 0;
    int mouseDY = 0;
    int savedOriginX = 0;  // board origin before this frame's pan
    int savedOriginY = 0;

    // Steps of a fade: 201 frames each way, drawn without waiting for the frame timer.
    static constexpr float FadeStep = 0.005f;

private:
    void WinSequence();
    void FadeFrame(float alpha);
};

}  // namespace quorvex
