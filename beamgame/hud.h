// THud: the tool bar with its portal and mirror tools, restart button, pick-up, light turning and hints.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"

namespace quorvex {

class TElement;
class TLight;
class TPlayScreen;

class THud : public std::enable_shared_from_this<THud> {
public:
    virtual ~THud() = default;

    // The frame's input handling, called by the play screen after every element's Update: pause,
    // drop, wheel, sliding bar and restart, slot clicks, pick-up, then the held tool or the lights.
    virtual void Update();
    // Draws the bar, the restart button and the held tool's hints in window pixels, over everything.
    virtual void Draw();
    // A red label box sized from its text, the text in white inside; at the current scale. The box's
    // alpha is 0.4 + (1 - the alpha in force), so a caller that set 0.4 gets an opaque box. Leaves
    // white and alpha 1 behind; returns 0.
    static int DrawLabel(const platform::String& text, int x, int y);
    virtual std::shared_ptr<THud> Create(TPlayScreen* game);

    // The held tool as its icon image: null, PortalToolIcon or MirrorToolIcon. The board pans only
    // while it is null.
    platform::ImageRef tool;
    TPlayScreen* game = nullptr;    // back link to the owning play screen
    std::uint8_t toolbarSlide = 0;  // 0 retracted .. 33 out
    std::uint8_t restartSlide = 0;  // 0 .. 65
    // The held tool's placement state; empty when none. Portal tool, 8 entries: ghost cell x, y,
    // facing, valid, first end's cell x, y, facing (-1 when none), preview shown. Mirror tool,
    // 4 entries: placement angle, anchored, centre x, y.
    std::vector<float> toolState;
    std::int32_t portalStock = 0;
    std::int32_t mirrorStock = 0;
    std::shared_ptr<TLight> draggedLight;

    // Tool bar geometry in window pixels.
    static constexpr int HoverX = 0, HoverY = 32, HoverW = 36, HoverH = 128;
    static constexpr int SlotSize = 64;
    static constexpr int SlotTop = 32;
    static constexpr int SlotPitch = 70;
    // A slide grows by 4 a hovered frame while it lies above 0 and below its limit: 1, 5, ... 33 and 65.
    static constexpr int ToolbarSlideLimit = 32;
    static constexpr int RestartSlideLimit = 64;
    // Distance within which a click takes a light, disco ball or portal end; a mirror's is half of it.
    static constexpr float Reach = 32;

protected:
    // The mouse in board pixels: window position minus the board origin, in integers.
    float MouseBoardX() const;
    float MouseBoardY() const;
    // Whether the mouse lies on the window rectangle (edges and the pixel before them included).
    static bool Hovered(int x, int y, int w, int h);
    // Each frame's step of the held tool; may put the tool away.
    void PortalToolStep(bool& click);
    void MirrorToolStep(bool& click, int wheel);
    void DrawPortalTool();
    void DrawMirrorTool();
    // Shows the board with `piece` in place: append, retrace, remove. The beams and lit flags keep
    // the state of that retrace until the next one.
    void Preview(const std::shared_ptr<TElement>& piece);

private:
    void Pause();
    void TurnLightsByWheel(int wheel);
    static void Slide(std::uint8_t& slide, bool hovered, int limit);
    void SlotClicks(bool& click);
    void PickUp(bool& click);
    void NoToolStep(bool& click);
    void DragLight();
};

}  // namespace quorvex
