// Window, program-wide drawing state, draw calls and the built-in 8x16 text.
#pragma once

#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"

namespace platform {

// Blend modes, as the games number them.
constexpr int kMaskBlend = 1;      // opaque where alpha >= 0.5, nothing elsewhere
constexpr int kSolidBlend = 2;     // source replaces destination
constexpr int kAlphaBlend = 3;     // source over destination by alpha
constexpr int kLightBlend = 4;     // additive: destination + source * alpha
constexpr int kShadeBlend = 5;     // multiply: destination * source

// Title the window gets when it opens; set it before Graphics().
void AppTitle(const String& title);
String AppTitle();

// Opens the window (depth 0: windowed). hz paces Flip(-1). Also the moment
// from which Flip(-1) counts its slots. Resets the drawing state: white,
// alpha 1, blend 1 (mask), rotation 0, scale 1, origin 0, clear colour black.
void Graphics(int width, int height, int depth = 0, int hz = 60, int flags = 0);
// Closes the window (at program end; also used by tests between cases).
void EndGraphics();
int GraphicsWidth();
int GraphicsHeight();

// Clears the back buffer to the clear colour.
void Cls();
// Presents the back buffer. 0: at once; -1: paced to 1000/hz ms slots counted
// from the window's opening (sleeps to the next slot, or presents at once and
// restarts the count when it has passed); 1: at once as well (no vertical sync
// is ever waited for). Also pumps window events into the input state.
void Flip(int sync = -1);

// --- drawing state (program-wide, kept until changed) -----------------------
void SetColor(int red, int green, int blue);
void GetColor(int& red, int& green, int& blue);
// Kept as given, also outside 0..1; drawing clamps it.
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
// Degrees, positive turns clockwise on screen.
void SetRotation(float degrees);
float GetRotation();
void SetScale(float scaleX, float scaleY);
void GetScale(float& scaleX, float& scaleY);
// Added to the position of every draw call.
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
void SetClsColor(int red, int green, int blue);

// --- draw calls ---------------------------------------------------------------
// Rectangles, ovals, lines and text turn and scale about their start point;
// images about their handle; polygon points about (0, 0). The origin is then added.
void DrawRect(float x, float y, float width, float height);
// Filled ellipse inscribed in the rectangle.
void DrawOval(float x, float y, float width, float height);
// One-pixel line with both end points plotted.
void DrawLine(float x1, float y1, float x2, float y2);
// Filled polygon from x, y pairs (at least three points).
void DrawPoly(const std::vector<float>& xy);
void DrawImage(const ImageRef& image, float x, float y, int frame = 0);
// Covers the whole window with unturned, unscaled copies of the frame on the
// grid (x + originX - handleX + w*i, y + originY - handleY + h*j).
void TileImage(const ImageRef& image, float x = 0, float y = 0, int frame = 0);

// --- text -------------------------------------------------------------------
// Built-in font: 8x16 cells for codes 32..127; other characters are skipped.
void DrawText(const String& text, float x, float y);
int TextWidth(const String& text);
int TextHeight(const String& text);

// --- back buffer ----------------------------------------------------------------
// Copies the back-buffer rectangle of the image's size at (x, y) (window
// pixels, origin not applied) into the frame; every copied pixel is opaque.
void GrabImage(const ImageRef& image, int x, int y, int frame = 0);
// Reads the back buffer as RGBA, top row first (tests and screenshots).
PixmapRef GrabBackBuffer();

}  // namespace platform
