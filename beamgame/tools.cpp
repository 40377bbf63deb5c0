// The tool bar's placement tools: the portal tool and the mirror tool, their steps, previews and ghosts.
#include <cmath>

#include "geometry.h"
#include "globals.h"
#include "hud.h"
#include "mirror.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "playscreen.h"
#include "portal.h"

using namespace platform;

namespace quorvex {

namespace {

// Indices into toolState while the portal tool is held.
enum TPortalState {
    GhostX,
    GhostY,
    Facing,
    Valid,
    FirstX,
    FirstY,
    FirstFacing,
    PreviewShown,
    PortalStateSize
};
// Indices while the mirror tool is held.
enum TMirrorState { Angle, Anchored, CentreX, CentreY, MirrorStateSize };

bool HasFirstEnd(const std::vector<float>& s) {
    return !(s[FirstX] == -1 && s[FirstY] == -1 && s[FirstFacing] == -1);
}

// Degrees per wheel notch for a held mirror.
constexpr float MirrorWheelStep = 15;
// How far ahead of the mouse, in its facing, a portal needs a wall.
constexpr float PortalProbe = 14;
// Beyond this distance from its anchor the mouse aims the mirror; 32 itself does not.
constexpr float AimThreshold = 32;

}  // namespace

void THud::Preview(const std::shared_ptr<TElement>& piece) {
    const auto link = game->elements.AddLast(piece);
    game->RetraceBeams();
    link->Remove();
}

void THud::PortalToolStep(bool& click) {
    if (portalStock == 0) {
        tool = nullptr;
        return;
    }
    if (toolState.size() != PortalStateSize) toolState = {0, 0, 0, 0, -1, -1, -1, 0};
    std::vector<float>& s = toolState;
    const TWallMap& board = *game->board;
    const float mx = MouseBoardX();
    const float my = MouseBoardY();

    s[GhostX] = float(Floor(mx / 32) * 32);
    s[GhostY] = float(Floor(my / 32) * 32);

    // Facing: toward the single wall beside the cell (or the last of three in the order right, left,
    // below, above); with none, two or four walls, the mouse's quarter as seen from the cell's centre.
    const bool right = board.IsWall(mx + 32, my);
    const bool left = board.IsWall(mx - 32, my);
    const bool above = board.IsWall(mx, my - 32);
    const bool below = board.IsWall(mx, my + 32);
    if (right ^ left ^ above ^ below) {
        if (right) s[Facing] = 0;
        if (left) s[Facing] = 180;
        if (below) s[Facing] = 90;
        if (above) s[Facing] = 270;
    } else {
        const float a = AngleFrom(mx, my, s[GhostX] + 16, s[GhostY] + 16);
        // Directions from 315 on give 360, which faces as 0 does.
        s[Facing] = float(Floor((a + 45) / 90) * 90);
    }

    // Valid where the point 14 px ahead of the mouse, not of the cell, lies in a wall.
    s[Valid] =
        board.IsWall(float(mx + PortalProbe * Cos(s[Facing])), float(my + PortalProbe * Sin(s[Facing])))
            ? 1.0f
            : 0.0f;
    if (board.IsWall(mx, my)) s[Valid] = 0;

    const float d = Distance(s[FirstX], s[FirstY], s[GhostX], s[GhostY]);
    auto makePair = [&] {
        return std::make_shared<TPortalPair>()->Create(game, s[GhostX], s[GhostY], int(s[Facing]), s[FirstX],
                                                       s[FirstY], s[FirstFacing]);
    };

    bool previewed = false;
    if (click && s[Valid] == 1) {
        if (!HasFirstEnd(s)) {
            s[FirstX] = s[GhostX];
            s[FirstY] = s[GhostY];
            s[FirstFacing] = s[Facing];
        } else if (d < float(portalMaxDistance)) {
            // End A at the ghost cell, end B at the first end.
            game->elements.AddLast(makePair());
            game->RetraceBeams();
            tool = nullptr;
            toolState.clear();
            portalStock -= 1;
            return;
        }
    } else if (s[Valid] == 1 && HasFirstEnd(s) && d < float(portalMaxDistance)) {
        Preview(makePair());
        s[PreviewShown] = 1;
        previewed = true;
    }

    // Once the ghost leaves a valid spot within reach, the board shows itself without it again.
    if (!previewed && s[PreviewShown] == 1) {
        game->RetraceBeams();
        s[PreviewShown] = 0;
    }
}

void THud::MirrorToolStep(bool& click, int wheel) {
    if (mirrorStock == 0) {
        tool = nullptr;
        return;
    }
    if (toolState.size() != MirrorStateSize) toolState = {0, 0, 0, 0};
    std::vector<float>& s = toolState;
    const float mx = MouseBoardX();
    const float my = MouseBoardY();

    // Never brought back into 0..360.
    s[Angle] += MirrorWheelStep * float(wheel);

    if (s[Anchored] == 0) {
        if (click) s[Anchored] = 1;
        s[CentreX] = mx;
        s[CentreY] = my;
    } else if (Distance(s[CentreX], s[CentreY], mx, my) > AimThreshold) {
        // The surface lies across the line from the anchor to the mouse.
        s[Angle] = AngleFrom(s[CentreX], s[CentreY], mx, my);
    }

    auto mirror = std::make_shared<TMirror>()->Create(game, s[CentreX], s[CentreY], s[Angle]);
    if (!MouseDown(kMouseLeft) && s[Anchored] == 1) {
        game->elements.AddLast(mirror);
        game->RetraceBeams();
        tool = nullptr;
        toolState.clear();
        mirrorStock -= 1;
    } else {
        Preview(mirror);
    }
}

void THud::DrawPortalTool() {
    DrawLabel(u"Platzieren Sie zwei Portale", 0, 0);
    if (toolState.size() != PortalStateSize) return;
    const std::vector<float>& s = toolState;
    const float ox = float(game->board->originX);
    const float oy = float(game->board->originY);
    const bool firstEnd = HasFirstEnd(s);
    if (firstEnd) {
        SetRotation(s[FirstFacing]);
        SetColor(255, 0, 0);
        DrawImage(PortalImage, s[FirstX] + 16 + ox, s[FirstY] + 16 + oy, 0);
        SetColor(255, 255, 255);
        SetRotation(0);

        // The reach line joins the points 8 px in front of both cells' centres, valid spot or not.
        const float d = Distance(s[FirstX], s[FirstY], s[GhostX], s[GhostY]);
        if (d < float(portalMaxDistance)) {
            SetColor(0, 255, 0);
        } else {
            SetColor(255, 0, 0);
        }
        DrawLine(float(s[FirstX] + 16 + ox + 8 * Cos(s[FirstFacing])),
                 float(s[FirstY] + 16 + oy + 8 * Sin(s[FirstFacing])),
                 float(s[GhostX] + 16 + ox + 8 * Cos(s[Facing])),
                 float(s[GhostY] + 16 + oy + 8 * Sin(s[Facing])));
        SetColor(255, 255, 255);
    }
    if (s[Valid] == 1) {
        SetRotation(s[Facing]);
        if (firstEnd) {
            SetColor(0, 255, 0);
        } else {
            SetColor(255, 0, 0);
        }
        DrawImage(PortalImage, s[GhostX] + 16 + ox, s[GhostY] + 16 + oy, 0);
        SetRotation(0);
        SetColor(255, 255, 255);
    }
}

void THud::DrawMirrorTool() {
    DrawLabel(u"Zum drehen, Mausrad verwenden oder ziehen.", 0, 0);
    if (toolState.size() != MirrorStateSize) return;
    const std::vector<float>& s = toolState;
    // The ghost as a placed mirror draws itself: turned by its placement angle about its centre.
    SetRotation(s[Angle]);
    DrawImage(MirrorImage, s[CentreX] + float(game->board->originX), s[CentreY] + float(game->board->originY),
              0);
    SetRotation(0);
}

}  // namespace quorvex
