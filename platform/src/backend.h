// The drawing backend interface behind graphics.cpp, with its two implementations' factories.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace platform::detail {

using testing::DrawState;

// Every draw call reaches one of these with the drawing state in force and its
// arguments untouched (the origin is not yet added). The backend applies the
// state itself: clamping alpha, turning, scaling and adding the origin.
class Backend {
public:
    virtual ~Backend() = default;

    // Opens the window; false, with what went wrong in `error` (one line), when it cannot be opened.
    virtual bool Open(int width, int height, const String& title, std::string& error) = 0;
    virtual void Close() = 0;
    // Moves pending window events into the input queue; the real window may skip a pump that follows
    // the last one closely, unless forced.
    virtual void PumpEvents(bool force) = 0;

    virtual void Cls(const DrawState& state, int red, int green, int blue) = 0;
    // Shows the back buffer (never waits for vertical sync); sync as passed to Flip.
    virtual void Present(const DrawState& state, int sync) = 0;

    virtual void Rect(const DrawState& state, float x, float y, float width, float height) = 0;
    virtual void Oval(const DrawState& state, float x, float y, float width, float height) = 0;
    virtual void Line(const DrawState& state, float x1, float y1, float x2, float y2) = 0;
    virtual void Poly(const DrawState& state, const std::vector<float>& xy) = 0;
    // frame is within range when called.
    virtual void Image(const DrawState& state, TImage& image, float x, float y, int frame) = 0;
    virtual void Tile(const DrawState& state, TImage& image, float x, float y, int frame) = 0;
    virtual void Text(const DrawState& state, const String& text, float x, float y) = 0;

    // Copies the window rectangle at (x, y) of the image's size into the frame,
    // every pixel opaque, and invalidates its texture.
    virtual void Grab(const DrawState& state, TImage& image, int x, int y, int frame) = 0;
    // The back buffer as RGBA, top row first, every pixel opaque.
    virtual PixmapRef ReadBackBuffer() = 0;
};

// No window: records every call in the draw log (headless_backend.cpp).
std::unique_ptr<Backend> CreateHeadlessBackend();
// SDL2 window with an OpenGL context (gl_renderer.cpp).
std::unique_ptr<Backend> CreateOpenGlBackend();

// gl_renderer.cpp: how many pieces of the frame's texture have been uploaded (tests).
int UploadedPieces(const TImage& image, int frame);

// headless_backend.cpp: the recorder's log, shared with graphics.cpp's flip counter.
void RecordCall(testing::DrawCall call);

// font_glyphs: 96 glyphs (codes 32..127) of 16 rows, one byte per row, bit 7 the leftmost pixel.
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 127;
const std::uint8_t* GlyphRows(int code);

// Whether the built-in font draws this character (and counts it in TextWidth).
inline bool IsDrawableChar(char16_t c) { return c >= kFirstGlyph && c <= kLastGlyph; }

}  // namespace platform::detail
