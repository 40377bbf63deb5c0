// The play screen: frame update with panning and the win sequence, drawing, level building, element walks.
#include "playscreen.h"

#include "globals.h"
#include "light.h"
#include "platform/graphics.h"
#include "platform/input.h"

using namespace platform;

namespace quorvex {

void TPlayScreen::Update() {
    mouseDX = MouseX() - lastMouseX;
    mouseDY = MouseY() - lastMouseY;

    // Panning with the left button, only while no tool is held. The window clamp comes first and the
    // clamp at 0 last, so a board no larger than the window always ends at 0 on that axis.
    if (MouseDown(1) && !hud->tool) {
        savedOriginX = board->originX;
        savedOriginY = board->originY;
        board->originX += mouseDX;
        board->originY += mouseDY;
        if (board->originX - GraphicsWidth() < -TWallMap::CellSize * board->width) {
            board->originX = GraphicsWidth() - TWallMap::CellSize * board->width;
        }
        if (board->originY - GraphicsHeight() < -TWallMap::CellSize * board->height) {
            board->originY = GraphicsHeight() - TWallMap::CellSize * board->height;
        }
        if (board->originX > 0) board->originX = 0;
        if (board->originY > 0) board->originY = 0;
    }

    lastMouseX = MouseX();
    lastMouseY = MouseY();

    board->Update();

    // Counted while updating: targets after a retracing disco ball count with the flags of that retrace.
    int targets = 0;
    int litTargets = 0;
    for (const auto& element : elements) {
        if (auto target = dynamic_cast<TTarget*>(element.get())) {
            ++targets;
            litTargets += target->lit;
        }
        element->Update();
    }

    hud->Update();

    if (targets == litTargets) WinSequence();
}

void TPlayScreen::WinSequence() {
    // Single-precision steps of 0.005 give exactly 201 frames each way.
    for (float alpha = 0; alpha <= 1; alpha = alpha + FadeStep) FadeFrame(alpha);
    BuildLevel();
    for (float alpha = 1; alpha >= 0; alpha = alpha - FadeStep) FadeFrame(alpha);
}

void TPlayScreen::FadeFrame(float alpha) {
    Draw();
    SetColor(0, 0, 0);
    SetAlpha(alpha);
    DrawRect(0, 0, float(GraphicsWidth()), float(GraphicsHeight()));
    SetAlpha(1);
    SetColor(255, 255, 255);
    Flip(0);
    Cls();
}

void TPlayScreen::Draw() {
    SetOrigin(float(board->originX), float(board->originY));
    TileImage(TilesetImage, 0, 0, 0);
    for (const auto& element : elements) element->Draw();
    board->Draw();
    SetOrigin(0, 0);
    hud->Draw();
}

void TPlayScreen::Enter() {
    hud = std::make_shared<THud>()->Create(this);
    BuildLevel();
}

void TPlayScreen::Leave() {}

void TPlayScreen::BuildLevel() {
    elements.Clear();
    hud->toolState.clear();
    hud->tool = nullptr;
    // A light of the old level, no longer on the board, must not go on turning the new level's lights.
    hud->draggedLight = nullptr;
    auto map = std::make_shared<TWallMap>();
    map->Load(levelIndex);
    board = map;
    defaultBeamLength = 128;
    hud->portalStock = 0;
    hud->mirrorStock = 0;
    portalMaxDistance = 256;
    if (PopulateLevel) PopulateLevel(*this, levelIndex);
    RetraceBeams();
    levelIndex += 1;
}

bool TPlayScreen::ElementAt(float x, float y) {
    for (const auto& element : elements) {
        hitX = element->x;
        hitY = element->y;
        if (element->HitTest(x, y)) return true;
    }
    return false;
}

void TPlayScreen::RetraceBeams() {
    ResetElements();
    for (const auto& element : elements) element->Emit();
}

void TPlayScreen::ResetElements() {
    for (const auto& element : elements) element->Reset();
}

}  // namespace quorvex
