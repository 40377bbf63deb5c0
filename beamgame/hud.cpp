// The tool bar's frame: input handling in its fixed order, and its drawing.
#include "hud.h"

#include "disco.h"
#include "geometry.h"
#include "globals.h"
#include "light.h"
#include "mirror.h"
#include "pausescreen.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "playscreen.h"
#include "portal.h"

using namespace platform;

namespace quorvex {

std::shared_ptr<THud> THud::Create(TPlayScreen* newGame) {
    game = newGame;
    return shared_from_this();
}

float THud::MouseBoardX() const { return float(MouseX() - game->board->originX); }

float THud::MouseBoardY() const { return float(MouseY() - game->board->originY); }

bool THud::Hovered(int x, int y, int w, int h) {
    return RectsOverlap(x, y, w, h, MouseX(), MouseY(), 1, 1) != 0;
}

void THud::Update() {
    // 1. Escape pauses; the pause loop runs inside this step and the frame goes on after it.
    if (KeyHit(kKeyEscape)) Pause();

    // 2. The right button drops the held tool, if any, and always retraces.
    if (MouseHit(kMouseRight)) {
        toolState.clear();
        tool = nullptr;
        game->RetraceBeams();
    }

    // 3. The wheel is read once a frame; the mirror tool uses it for itself.
    const int wheel = MouseZSpeed();
    if (tool != MirrorToolIcon && wheel != 0) TurnLightsByWheel(wheel);

    // 4. The click is read here only; each later step that acts on it clears it.
    bool click = MouseHit(kMouseLeft) != 0;

    // 5. The bar slides by hovering its fixed area alone.
    Slide(toolbarSlide, Hovered(HoverX, HoverY, HoverW, HoverH), ToolbarSlideLimit);

    // 6. The restart button, with its rectangle where it stood at the start of the frame.
    const bool restartHovered = Hovered(GraphicsWidth() - 30 - restartSlide, 15, 200, TextHeight(u"") + 10);
    Slide(restartSlide, restartHovered, RestartSlideLimit);
    if (restartHovered && click) {
        game->levelIndex -= 1;
        game->BuildLevel();
        click = false;
    }

    // 7. The slots, tested at this frame's slide (even while retracted).
    if (click) SlotClicks(click);

    // 8. Pick-up of a placed piece, only with no tool.
    if (click && !tool) PickUp(click);

    // 9. While the bar is out, even partly, a click reaches neither the tools nor the lights.
    if (toolbarSlide > 0) click = false;

    // 10. The held tool, or the lights and disco balls.
    if (tool == PortalToolIcon) {
        PortalToolStep(click);
    } else if (tool == MirrorToolIcon) {
        MirrorToolStep(click, wheel);
    } else {
        NoToolStep(click);
    }
}

void THud::Pause() {
    auto pause = std::make_shared<TPauseScreen>();
    pause->game = game;
    pause->Run();
}

void THud::TurnLightsByWheel(int wheel) {
    for (const auto& element : game->elements) {
        if (auto light = std::dynamic_pointer_cast<TLight>(element)) {
            light->SetAngle(light->GetAngle() + float(2 * wheel));
        }
    }
}

void THud::Slide(std::uint8_t& slide, bool hovered, int limit) {
    if (hovered) {
        if (slide == 0) slide = 1;
        if (slide > 0 && slide < limit) slide = std::uint8_t(slide + 4);
    } else if (slide > 0) {
        // In 8 bits 1 - 4 is 253; anything above 128 means the slide went past 0.
        slide = std::uint8_t(slide - 4);
        if (slide > 128) slide = 0;
    }
}

void THud::SlotClicks(bool& click) {
    const platform::ImageRef icons[2] = {PortalToolIcon, MirrorToolIcon};
    for (int i = 0; i < 2 && click; ++i) {
        if (!Hovered(toolbarSlide - 40, SlotTop + SlotPitch * i, SlotSize, SlotSize)) continue;
        const platform::ImageRef held = tool;
        toolState.clear();
        tool = icons[i];
        if (held == icons[i]) tool = nullptr;
        click = false;
        // Our choice: the beams lose what the left tool's last preview showed, as with the right button.
        game->RetraceBeams();
    }
}

void THud::PickUp(bool& click) {
    const float mx = MouseBoardX();
    const float my = MouseBoardY();
    for (const auto& element : game->elements) {
        if (auto pair = std::dynamic_pointer_cast<TPortalPair>(element)) {
            // End A is tested first; the end not taken stays as the first end of a new placement.
            if (Distance(mx, my, pair->x + 16, pair->y + 16) < Reach) {
                toolState = {0, 0, 0, 0, pair->xB, pair->yB, pair->angleB, 0};
            } else if (Distance(mx, my, pair->xB + 16, pair->yB + 16) < Reach) {
                toolState = {0, 0, 0, 0, pair->x, pair->y, pair->angleA, 0};
            } else {
                continue;
            }
            game->elements.Remove(element);
            game->RetraceBeams();
            tool = PortalToolIcon;
            portalStock += 1;
            click = false;
            return;
        }
        if (auto mirror = std::dynamic_pointer_cast<TMirror>(element)) {
            if (!(Distance(mx, my, mirror->x, mirror->y) < Reach / 2)) continue;
            game->elements.Remove(element);
            game->RetraceBeams();
            // Not anchored: the mirror follows the mouse with its old angle until the next press.
            toolState = {mirror->surfaceAngle - 90, 0, 0, 0};
            tool = MirrorToolIcon;
            mirrorStock += 1;
            click = false;
            return;
        }
    }
}

void THud::NoToolStep(bool& click) {
    toolState.clear();
    if (click) {
        const float mx = MouseBoardX();
        const float my = MouseBoardY();
        // The scans do not stop: the last light within reach is taken, every ball within reach switches.
        for (const auto& element : game->elements) {
            auto light = std::dynamic_pointer_cast<TLight>(element);
            if (light && Distance(light->x, light->y, mx, my) < Reach) {
                draggedLight = light;
                click = false;
            }
        }
        if (click) {
            for (const auto& element : game->elements) {
                auto ball = std::dynamic_pointer_cast<TDiscoBall>(element);
                if (ball && Distance(ball->x, ball->y, mx, my) < Reach) {
                    ball->spinning = ball->spinning ? 0 : 1;
                    click = false;
                }
            }
        }
        // Nothing turns in the frame of the click.
        return;
    }
    if (draggedLight && MouseDown(kMouseLeft)) {
        DragLight();
    } else {
        draggedLight = nullptr;
    }
}

void THud::DragLight() {
    // Undoes the pan the play screen made with the same button this frame: the board stands still.
    game->board->originX = game->savedOriginX;
    game->board->originY = game->savedOriginY;
    const std::shared_ptr<TLight> dragged = draggedLight;
    const float a = AngleFrom(dragged->x, dragged->y, MouseBoardX(), MouseBoardY()) + 180;
    // Every other light keeps its angle relative to the dragged one, which turns last.
    for (const auto& element : game->elements) {
        auto light = std::dynamic_pointer_cast<TLight>(element);
        if (light && light != dragged) light->SetAngle(light->GetAngle() - dragged->GetAngle() + a);
    }
    dragged->SetAngle(a);
}

void THud::Draw() {
    // The bar, fainter while retracted; its slots are drawn at 0.6 then and opaque once it moves.
    SetColor(200, 0, 0);
    SetAlpha(toolbarSlide == 0 ? 0.2f : 0.6f);
    DrawRect(float(toolbarSlide - 40), 24, 64, 144);
    SetAlpha(1);
    SetColor(255, 255, 255);
    if (toolbarSlide == 0) SetAlpha(0.6f);

    const platform::ImageRef icons[2] = {PortalToolIcon, MirrorToolIcon};
    const std::int32_t stocks[2] = {portalStock, mirrorStock};
    for (int i = 0; i < 2; ++i) {
        const int y = SlotTop + SlotPitch * i;
        if (Hovered(toolbarSlide - 40, y, SlotSize, SlotSize)) {
            SetColor(0, 0, 255);
            DrawRect(float(toolbarSlide - 40), float(y), SlotSize, SlotSize);
            SetColor(255, 255, 255);
        }
        DrawImage(icons[i], float(toolbarSlide - 40), float(y), 0);
        DrawText(ToText(stocks[i]), float(toolbarSlide + 14), float(y + 50));
    }

    // The restart button.
    const int restartX = GraphicsWidth() - 30 - restartSlide;
    SetAlpha(0.6f);
    if (Hovered(restartX, 15, 200, TextHeight(u"") + 10)) {
        SetColor(0, 0, 255);
    } else {
        SetColor(255, 0, 0);
    }
    DrawRect(float(restartX), 15, 200, float(TextHeight(u"") + 10));
    SetAlpha(1);
    SetColor(255, 255, 255);
    DrawText(u"Neustart", float(GraphicsWidth() - 20 - restartSlide), 20);
    SetColor(255, 255, 255);

    // The held tool's hints, or the disco ball's hint once when a ball lies near the mouse.
    if (tool == PortalToolIcon) {
        DrawPortalTool();
    } else if (tool == MirrorToolIcon) {
        DrawMirrorTool();
    } else {
        const float mx = MouseBoardX();
        const float my = MouseBoardY();
        for (const auto& element : game->elements) {
            auto ball = std::dynamic_pointer_cast<TDiscoBall>(element);
            if (ball && Distance(ball->x, ball->y, mx, my) < Reach) {
                DrawLabel(u"Zum stoppen der Drehung, Mausklick.", 0, 0);
                break;
            }
        }
    }
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetRotation(0);
}

int THud::DrawLabel(const String& text, int x, int y) {
    float sx = 1;
    float sy = 1;
    GetScale(sx, sy);
    SetColor(255, 0, 0);
    SetAlpha(0.4f + (1 - GetAlpha()));
    // The height is divided by the scale before the rectangle is scaled: 8 + 20 at scale 2.
    DrawRect(float(x), float(y), float(TextWidth(text) + 20), float(TextHeight(u"")) / sy + 20);
    SetAlpha(1);
    SetColor(255, 255, 255);
    DrawText(text, float(x + 10), float(y + 10));
    return 0;
}

}  // namespace quorvex
