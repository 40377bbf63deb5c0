// The group's tile strip "gfx.png" and the board drawing: floor, boxes, player and the spin-in.
#include "boarddraw.h"

#include "platform/graphics.h"
#include "platform/image.h"
#include "teleport.h"

using namespace platform;

namespace zarnet {

namespace {

// The strip is ten square frames side by side: frames 0 to 3 are the player, picked by
// PlayerFacing, 4 to 7 the floor types and 8 the box.
constexpr int kStripFrames = 10;
constexpr int kFirstFloorFrame = 4;  // frames 4..7 are the tile types 0..3
constexpr int kBoxFrame = 8;

float Px(int v) { return static_cast<float>(v); }

}  // namespace

// TileSize takes the picture's height as soon as it decodes, even when the width then rejects the
// strip, and TilesetImage is only assigned here, never cleared. Example: 240 x 24 gives TileSize
// 24 and ten 24 x 24 frames; 230 x 24 still sets TileSize 24 but leaves TilesetImage as it was.
void LoadTileset() {
    const String path = GroupPath + u"gfx.png";
    // The pixmap decoded to measure the strip is cut into the frames too: one decode, the same frames.
    const PixmapRef pixmap = LoadPixmap(path);
    if (!pixmap) return;  // does not decode: counts as absent
    TileSize = PixmapHeight(pixmap);
    if (TileSize <= 0 || PixmapWidth(pixmap) != kStripFrames * TileSize) return;
    TilesetImage = LoadAnimImage(pixmap, TileSize, TileSize, 0, kStripFrames, kAutoImageFlags);
}

// Cell (x, y) has its corner at (left + x * TileSize, top + y * TileSize): with TileSize 24, cell
// (3, 2) lands at (left + 72, top + 48).
void DrawFloor(int left, int top, const TBoard& board) {
    const int ts = TileSize;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const int cx = left + x * ts;
            const int cy = top + y * ts;
            const int type = TileType(board(x, y));
            if (TilesetImage) {
                SetColor(255, 255, 255);
                DrawImage(TilesetImage, Px(cx), Px(cy), type + kFirstFloorFrame);
                continue;
            }
            switch (type) {
                case TileWall:
                    SetColor(60, 60, 60);
                    DrawRect(Px(cx), Px(cy), Px(ts), Px(ts));
                    break;
                case TileWalkway:
                    break;  // what lies underneath shows
                case TileFloor:
                    SetColor(0, 180, 0);
                    DrawRect(Px(cx), Px(cy), Px(ts), Px(ts));
                    break;
                // Three nested squares, each a pixel inside the last: with TileSize 24 a black 24,
                // a white 22 and a black 20, leaving a one-pixel white ring.
                case TileGoal:
                    SetColor(0, 0, 0);
                    DrawRect(Px(cx), Px(cy), Px(ts), Px(ts));
                    SetColor(255, 255, 255);
                    DrawRect(Px(cx + 1), Px(cy + 1), Px(ts - 2), Px(ts - 2));
                    SetColor(0, 0, 0);
                    DrawRect(Px(cx + 2), Px(cy + 2), Px(ts - 4), Px(ts - 4));
                    break;
            }
        }
    }
}

void DrawBoxes(int left, int top, const TBoard& board) {
    const int ts = TileSize;
    // Set once before the loop, as nothing inside changes the colour; white leaves the strip frame
    // in its own colours.
    if (TilesetImage) {
        SetColor(255, 255, 255);
    } else {
        SetColor(160, 80, 0);
    }
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            if (!HasBox(board(x, y))) continue;
            const int cx = left + x * ts;
            const int cy = top + y * ts;
            if (TilesetImage) {
                DrawImage(TilesetImage, Px(cx), Px(cy), kBoxFrame);
            } else {
                DrawRect(Px(cx + 2), Px(cy + 2), Px(ts - 4), Px(ts - 4));
            }
        }
    }
}

void DrawBoard(int left, int top, const TBoard& board) {
    DrawFloor(left, top, board);
    // The marks follow the floor so they lie on top of it.
    TTeleport::drawall(left, top);
}

void DrawPlayerAndBoxes(int px, int py, int left, int top, const TBoard& board) {
    // Boxes first, so the player is drawn over them.
    DrawBoxes(left, top, board);
    const int ts = TileSize;
    if (TilesetImage) {
        SetColor(255, 255, 255);
        DrawImage(TilesetImage, Px(left + px * ts), Px(top + py * ts), PlayerFacing);
    } else {
        SetColor(0, 0, 255);
        DrawOval(Px(left + px * ts), Px(top + py * ts), Px(ts), Px(ts));
    }
}

void SpinIn(int px, int py, int left, int top, const ImageRef& levelImage, const TBoard& board) {
    if (!TilesetImage) return;  // the spin-in turns strip frames; shapes have none
    // With the handle at the frame's centre each tile turns about its middle; the origin is
    // shifted half a tile at the draw call to keep tiles on their cells, and the handle returns to
    // the corner afterwards for every other draw.
    MidHandleImage(TilesetImage);
    // Angles 0, 15, ..., 345 make 24 frames, paced by FrameTimer, with alpha rising from 0 to 345
    // / 359.
    for (float angle = 0.0f; angle <= 359.0f; angle += 15.0f) {
        SetColor(255, 255, 255);
        if (BackgroundImage) {
            TileImage(BackgroundImage, 0, 0, 0);
        } else {
            Cls();
        }
        DrawImage(levelImage, Px(left), Px(top), 0);
        SetAlpha(angle / 359.0f);
        SetRotation(angle);
        DrawPlayerAndBoxes(px, py, left + TileSize / 2, top + TileSize / 2, board);
        SetRotation(0);
        SetAlpha(1.0f);
        Flip(0);
        WaitTimer(FrameTimer);
    }
    SetImageHandle(TilesetImage, 0, 0);
}

}  // namespace zarnet
