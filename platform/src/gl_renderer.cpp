// The real backend: draw calls rendered with OpenGL (fixed function, premultiplied alpha) into the SDL
// window.
#include <SDL_opengl.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backend.h"
#include "platform/graphics.h"
#include "sdl_window.h"

namespace platform {

// One frame on the GPU: a grid of textures, each within the driver's size limit.
// A piece is uploaded when it is first drawn inside the window, so a frame far
// larger than the window costs only the pieces that come into view.
// The textures belong to the context they were made in; after that context is
// gone the names are stale and are neither used nor deleted.
struct FrameTexture {
    struct Piece {
        GLuint id = 0;     // 0 until uploaded
        int x = 0, y = 0;  // top-left pixel within the frame
        int width = 0, height = 0;
        GLint filter = GL_NEAREST;      // as last set on the texture
        GLint wrap = GL_CLAMP_TO_EDGE;  // likewise; tiles repeat, every other draw clamps
    };
    std::vector<Piece> pieces;
    int generation = 0;
    ~FrameTexture();
};

namespace detail {
namespace {

// Counts contexts opened; 0 while none is open.
int gLiveGeneration = 0;
int gGenerationCounter = 0;

constexpr int kFontColumns = 16;
constexpr int kFontRows = 6;
// The font texture holds one more row of cells, all opaque white: rectangles are drawn from it, so that
// they and text share one texture and one state and a run of them goes to GL as one batch.
constexpr int kFontTextureRows = kFontRows + 1;
// The middle of the white cells, where a rectangle samples.
constexpr float kWhiteU = 0.5f / kFontColumns;
constexpr float kWhiteV = (kFontRows + 0.5f) / kFontTextureRows;
constexpr int kBatchFloats = 8;
// Frames up to this side are one texture; larger ones are cut into pieces of kPieceSide.
constexpr int kWholeFrameSide = 2048;
constexpr int kPieceSide = 512;
constexpr size_t kKeptScratchBytes = 4u << 20;
constexpr int kMappedBlockBytes = 32 << 20;
constexpr int kKeptHeapBytes = 64 << 20;

struct Matrix {
    // Column-major 4x4 for glLoadMatrixf: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    void Load() const {
        const float m[16] = {a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(m);
    }
};

// Cosine and sine of a rotation in degrees, exact for multiples of 90 so that
// quarter turns land on whole pixels.
void CosSin(float degrees, float& cosine, float& sine) {
    const double quarter = degrees / 90.0;
    if (quarter == std::floor(quarter)) {
        const long long q = static_cast<long long>(std::fmod(std::floor(quarter), 4.0) + 4) % 4;
        const float cs[4] = {1, 0, -1, 0};
        const float sn[4] = {0, 1, 0, -1};
        cosine = cs[q];
        sine = sn[q];
        return;
    }
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    cosine = static_cast<float>(std::cos(radians));
    sine = static_cast<float>(std::sin(radians));
}

// Translate to (x, y), then turn (clockwise on the y-down screen) and scale.
Matrix Transform(float x, float y, float degrees, float scaleX, float scaleY) {
    float cosine = 1, sine = 0;
    CosSin(degrees, cosine, sine);
    Matrix m;
    m.a = cosine * scaleX;
    m.b = sine * scaleX;
    m.c = -sine * scaleY;
    m.d = cosine * scaleY;
    m.tx = x;
    m.ty = y;
    return m;
}

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

bool Finite(float v) { return std::isfinite(v); }

bool Finite(const Matrix& m) {
    return Finite(m.a) && Finite(m.b) && Finite(m.c) && Finite(m.d) && Finite(m.tx) && Finite(m.ty);
}

// Whether the point (x, y) stays finite through the matrix: anything else would
// reach integer conversions or GL with values neither can take.
bool MapsFinite(const Matrix& m, float x, float y) {
    return Finite(x) && Finite(y) && Finite(m.a * x + m.c * y + m.tx) && Finite(m.b * x + m.d * y + m.ty);
}

bool MapsFinite(const Matrix& m, float left, float top, float right, float bottom) {
    return Finite(m) && MapsFinite(m, left, top) && MapsFinite(m, right, top) &&
           MapsFinite(m, right, bottom) && MapsFinite(m, left, bottom);
}

// The window-space box around the points put in, each carried through the matrix.
struct Bounds {
    float minX = HUGE_VALF, minY = HUGE_VALF, maxX = -HUGE_VALF, maxY = -HUGE_VALF;
    void Add(const Matrix& m, float x, float y) {
        const float wx = m.a * x + m.c * y + m.tx, wy = m.b * x + m.d * y + m.ty;
        minX = std::min(minX, wx);
        maxX = std::max(maxX, wx);
        minY = std::min(minY, wy);
        maxY = std::max(maxY, wy);
    }
    // All four corners: a turned rectangle's box is not that of two of them.
    static Bounds Of(const Matrix& m, float left, float top, float right, float bottom) {
        Bounds b;
        b.Add(m, left, top);
        b.Add(m, right, top);
        b.Add(m, right, bottom);
        b.Add(m, left, bottom);
        return b;
    }
};

class OpenGlBackend final : public Backend {
public:
    ~OpenGlBackend() override { Close(); }

    bool Open(int width, int height, const String& title, std::string& error) override {
        KeepFreedHeap();
        if (!window_.Open(width, height, title, error)) return false;
        width_ = width;
        height_ = height;
        gLiveGeneration = ++gGenerationCounter;
        GLboolean doubleBuffered = GL_FALSE;
        glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
        // The offscreen driver gives a single-buffered surface; read where we draw.
        readBuffer_ = doubleBuffered ? GL_BACK : GL_FRONT;
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_DITHER);
        glDisable(GL_SCISSOR_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        GLint maxTexture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        // Every driver offers at least 64; the floor guards against a failed query.
        maxTextureSize_ = std::max(maxTexture, 64);
        CreateFontTexture();
        Cls(DrawState{}, 0, 0, 0);
        return true;
    }

    void Close() override {
        if (!window_.IsOpen()) return;
        batch_.clear();
        if (fontTexture_) glDeleteTextures(1, &fontTexture_);
        fontTexture_ = 0;
        gLiveGeneration = 0;
        window_.Close();
    }

    void PumpEvents(bool force) override { window_.PumpEvents(force); }

    void Cls(const DrawState& state, int red, int green, int blue) override {
        (void)state;
        Flush();
        glClearColor(Channel(red), Channel(green), Channel(blue), 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void Present(const DrawState& state, int sync) override {
        (void)state;
        (void)sync;
        Flush();
        window_.Swap();
    }

    void Rect(const DrawState& s, float x, float y, float w, float h) override {
        const Matrix m = Transform(x + s.originX, y + s.originY, s.rotation, s.scaleX, s.scaleY);
        if (!MapsFinite(m, 0, 0, w, h) || OutsideWindow(Bounds::Of(m, 0, 0, w, h))) return;
        if (Batchable(s)) {
            BatchQuad(s, m.tx, m.ty, m.tx + w, m.ty + h, kWhiteU, kWhiteV, kWhiteU, kWhiteV);
            return;
        }
        Flush();
        Prepare(s, 0, false);
        m.Load();
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(w, 0);
        glVertex2f(w, h);
        glVertex2f(0, h);
        glEnd();
    }

    void Oval(const DrawState& s, float x, float y, float w, float h) override {
        Flush();
        const Matrix m = Transform(x + s.originX, y + s.originY, s.rotation, s.scaleX, s.scaleY);
        // The ellipse lies within its rectangle.
        if (!MapsFinite(m, 0, 0, w, h) || OutsideWindow(Bounds::Of(m, 0, 0, w, h))) return;
        Prepare(s, 0, false);
        m.Load();
        const float rx = w / 2, ry = h / 2;
        // Clamped before the conversion: a huge but finite size does not fit an int.
        const int segments =
            static_cast<int>(std::clamp((std::fabs(w) + std::fabs(h)) * 1.5f, 24.0f, 512.0f));
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(rx, ry);
        for (int i = 0; i <= segments; ++i) {
            const double t = 2 * 3.14159265358979323846 * i / segments;
            glVertex2f(rx + rx * static_cast<float>(std::cos(t)), ry + ry * static_cast<float>(std::sin(t)));
        }
        glEnd();
    }

    void Line(const DrawState& s, float x1, float y1, float x2, float y2) override {
        Flush();
        // Stepped on the CPU so that both end points are plotted and no pixel twice:
        // the GL line rules leave out one end, and which one depends on the direction.
        const Matrix m = Transform(x1 + s.originX, y1 + s.originY, s.rotation, s.scaleX, s.scaleY);
        const float dx = x2 - x1, dy = y2 - y1;
        if (!Finite(m) || !MapsFinite(m, dx, dy)) return;
        Bounds ends;
        ends.Add(m, 0, 0);
        ends.Add(m, dx, dy);
        if (OutsideWindow(ends)) return;
        Prepare(s, 0, false);
        const long long px1 = PixelOf(m.tx), py1 = PixelOf(m.ty);
        const long long px2 = PixelOf(m.tx + m.a * dx + m.c * dy), py2 = PixelOf(m.ty + m.b * dx + m.d * dy);
        Matrix().Load();
        glBegin(GL_POINTS);
        if (std::max(std::llabs(px2 - px1), std::llabs(py2 - py1)) > 4LL * (width_ + height_)) {
            PlotClippedLine(px1, py1, px2, py2);
        } else {
            PlotLine(px1, py1, px2, py2);
        }
        glEnd();
    }

    void Poly(const DrawState& s, const std::vector<float>& xy) override {
        Flush();
        const Matrix m = Transform(s.originX, s.originY, s.rotation, s.scaleX, s.scaleY);
        if (!Finite(m)) return;
        Bounds points;
        for (size_t i = 0; i + 1 < xy.size(); i += 2) {
            if (!MapsFinite(m, xy[i], xy[i + 1])) return;
            points.Add(m, xy[i], xy[i + 1]);
        }
        if (OutsideWindow(points)) return;
        Prepare(s, 0, false);
        m.Load();
        // A fan fills convex polygons, the only kind the games draw.
        glBegin(GL_TRIANGLE_FAN);
        for (size_t i = 0; i + 1 < xy.size(); i += 2) glVertex2f(xy[i], xy[i + 1]);
        glEnd();
    }

    void Image(const DrawState& s, TImage& image, float x, float y, int frame) override {
        Flush();
        const Matrix m = Transform(x + s.originX, y + s.originY, s.rotation, s.scaleX, s.scaleY);
        const float left = -image.handleX, top = -image.handleY;
        const float right = left + image.width, bottom = top + image.height;
        // Tested before the upload: a frame that lands wholly outside is never made a texture.
        if (!MapsFinite(m, left, top, right, bottom) ||
            OutsideWindow(Bounds::Of(m, left, top, right, bottom))) {
            return;
        }
        FrameTexture* texture = FrameTextureOf(image, frame);
        if (!texture) return;
        Prepare(s, 0, true);
        m.Load();
        // Smoothing only pays off where texels do not land one on one pixel; a
        // filtered picture drawn unturned and unscaled stays crisp.
        const bool smooth =
            (image.flags & kFilteredImage) && (s.rotation != 0 || s.scaleX != 1 || s.scaleY != 1);
        DrawPieces(*texture, *image.pixmaps[frame], m, left, top, smooth ? GL_LINEAR : GL_NEAREST);
    }

    void Tile(const DrawState& s, TImage& image, float x, float y, int frame) override {
        Flush();
        const double w = image.width, h = image.height;
        // The grid point at or left of / above the window's corner. fmod is exact, so
        // even a far-off position lands within one cell of the corner.
        double startX = std::fmod(static_cast<double>(x) + s.originX - image.handleX, w);
        double startY = std::fmod(static_cast<double>(y) + s.originY - image.handleY, h);
        if (!std::isfinite(startX) || !std::isfinite(startY)) return;
        if (startX > 0) startX -= w;
        if (startY > 0) startY -= h;
        FrameTexture* texture = FrameTextureOf(image, frame);
        if (!texture) return;
        const TPixmap& pixmap = *image.pixmaps[frame];
        Prepare(s, 0, true);
        Matrix().Load();
        // Copies are never turned or scaled, so texels land one on one pixel.
        if (texture->pieces.size() == 1) {
            // One quad over the window with the texture repeating, rather than a quad
            // per copy (hundreds of thousands for a tiny frame). A copy starting at
            // startX covers the pixels whose centres lie in [startX, startX + w) and
            // gives pixel p the texel floor(p + 0.5 - startX), so the texels lie on
            // the whole-pixel grid from gridX = ceil(startX - 0.5). Texture
            // coordinates on that grid put each pixel centre on a texel centre,
            // leaving nothing to rounding. Where startX lies on a half (or within a
            // 512th of one, which the rasterizer snaps to it), pixel centres fall on
            // a copy's texel edges; a quad per copy would leave the texel there to
            // interpolation error, and the rule above decides instead.
            const double gridX = std::ceil(startX - 0.5), gridY = std::ceil(startY - 0.5);
            FrameTexture::Piece& piece = texture->pieces.front();
            BindPiece(piece, pixmap);
            SetSampling(piece, GL_NEAREST, GL_REPEAT);
            const auto u = [&](double px) { return static_cast<float>((px - gridX) / w); };
            const auto v = [&](double py) { return static_cast<float>((py - gridY) / h); };
            const float right = static_cast<float>(width_), bottom = static_cast<float>(height_);
            glBegin(GL_QUADS);
            glTexCoord2f(u(0), v(0));
            glVertex2f(0, 0);
            glTexCoord2f(u(width_), v(0));
            glVertex2f(right, 0);
            glTexCoord2f(u(width_), v(height_));
            glVertex2f(right, bottom);
            glTexCoord2f(u(0), v(height_));
            glVertex2f(0, bottom);
            glEnd();
            return;
        }
        // A frame in pieces is larger than the texture limit, so only a few copies cover the window.
        for (double ty = startY; ty < height_; ty += h) {
            for (double tx = startX; tx < width_; tx += w) {
                DrawPieces(*texture, pixmap, Matrix(), static_cast<float>(tx), static_cast<float>(ty),
                           GL_NEAREST);
            }
        }
    }

    void Text(const DrawState& s, const String& text, float x, float y) override {
        if (!fontTexture_) return;
        const Matrix m = Transform(x + s.originX, y + s.originY, s.rotation, s.scaleX, s.scaleY);
        const float width = static_cast<float>(text.size()) * kGlyphWidth;
        if (!MapsFinite(m, 0, 0, width, kGlyphHeight) ||
            OutsideWindow(Bounds::Of(m, 0, 0, width, kGlyphHeight))) {
            return;
        }
        const float cellU = 1.0f / kFontColumns, cellV = 1.0f / kFontTextureRows;
        if (Batchable(s)) {
            float penX = m.tx;
            for (char16_t ch : text) {
                if (!IsDrawableChar(ch)) continue;
                const int index = ch - kFirstGlyph;
                const float u = (index % kFontColumns) * cellU, v = (index / kFontColumns) * cellV;
                BatchQuad(s, penX, m.ty, penX + kGlyphWidth, m.ty + kGlyphHeight, u, v, u + cellU, v + cellV);
                penX += kGlyphWidth;
            }
            return;
        }
        Flush();
        Prepare(s, fontTexture_, true, true);
        m.Load();
        float penX = 0;
        glBegin(GL_QUADS);
        for (char16_t ch : text) {
            if (!IsDrawableChar(ch)) continue;
            const int index = ch - kFirstGlyph;
            const float u = (index % kFontColumns) * cellU, v = (index / kFontColumns) * cellV;
            glTexCoord2f(u, v);
            glVertex2f(penX, 0);
            glTexCoord2f(u + cellU, v);
            glVertex2f(penX + kGlyphWidth, 0);
            glTexCoord2f(u + cellU, v + cellV);
            glVertex2f(penX + kGlyphWidth, kGlyphHeight);
            glTexCoord2f(u, v + cellV);
            glVertex2f(penX, kGlyphHeight);
            penX += kGlyphWidth;
        }
        glEnd();
    }

    void Grab(const DrawState& s, TImage& image, int x, int y, int frame) override {
        Flush();
        (void)s;
        // Written into the frame's own pixels where nothing else holds them: a level image many times
        // the window's size is grabbed again and again, and a fresh buffer of that size each time costs
        // far more (the system zeroes every page on first touch) than refilling the one it has.
        PixmapRef& target = image.pixmaps[frame];
        if (!target || target.use_count() != 1 || target->width != image.width ||
            target->height != image.height ||
            target->pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
            target = CreatePixmap(image.width, image.height, false);
        }
        target->hasAlpha = false;
        ReadRectInto(*target, x, y);
        image.Invalidate(frame);
    }

    PixmapRef ReadBackBuffer() override {
        Flush();
        PixmapRef out = CreatePixmap(width_, height_, false);
        ReadRectInto(*out, 0, 0);
        return out;
    }

private:
    // A software GL driver allocates its command memory for every frame anew and frees it when the
    // frame is done. By default the C library hands freed memory at the top of the heap back to the
    // system, so every frame faults all those pages in again, and on some machines (virtual ones above
    // all) that costs far more than the drawing: a menu of a hundred buttons took ten times as long.
    // Freed memory up to kKeptHeapBytes stays with the process; blocks above kMappedBlockBytes (large
    // pictures) still go straight back to the system when freed.
    static void KeepFreedHeap() {
        static const bool done = [] {
            mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
            mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
            return true;
        }();
        (void)done;
    }

    // Whether a draw within this box would change no pixel: it lies wholly beyond an
    // edge of the window. Checked before any GL call, so a menu of thousands of
    // buttons or a board far larger than the window costs only what shows. The
    // margin keeps the test conservative against rounding in the GL transform.
    bool OutsideWindow(const Bounds& b) const {
        constexpr float kMargin = 2;
        return b.maxX < -kMargin || b.maxY < -kMargin || b.minX > static_cast<float>(width_) + kMargin ||
               b.minY > static_cast<float>(height_) + kMargin;
    }

    // The pixel a window coordinate falls in (a hair of slack against rounding just below a whole number).
    static long long PixelOf(float v) {
        const double clamped = std::clamp(static_cast<double>(v), -1e9, 1e9);
        return static_cast<long long>(std::floor(clamped + 1e-4));
    }

    // Bresenham between two pixels, both included, clipped to the window.
    void PlotLine(long long x0, long long y0, long long x1, long long y1) const {
        const long long dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        long long err = dx + dy;
        for (;;) {
            if (x0 >= 0 && y0 >= 0 && x0 < width_ && y0 < height_) {
                glVertex2f(static_cast<float>(x0) + 0.5f, static_cast<float>(y0) + 0.5f);
            }
            if (x0 == x1 && y0 == y1) break;
            const long long e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

    // A very long line is first cut to the window's neighbourhood so that stepping stays short.
    void PlotClippedLine(long long x0, long long y0, long long x1, long long y1) const {
        const double minX = -2, minY = -2, maxX = width_ + 2.0, maxY = height_ + 2.0;
        const double dx = static_cast<double>(x1 - x0), dy = static_cast<double>(y1 - y0);
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0 - minX, maxX - x0, y0 - minY, maxY - y0};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
            if (t0 > t1) return;
        }
        PlotLine(std::llround(x0 + t0 * dx), std::llround(y0 + t0 * dy), std::llround(x0 + t1 * dx),
                 std::llround(y0 + t1 * dy));
    }

    static float Channel(int value) { return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f; }

    // The colour a draw takes in the blend mode in force: weighted by alpha where the blend
    // functions expect premultiplied colour; alpha plays no part in replacing.
    static void DrawColour(const DrawState& s, float colour[4]) {
        const float alpha = Clamp01(s.alpha);
        const float r = Channel(s.red), g = Channel(s.green), b = Channel(s.blue);
        const bool weighted = s.blend == kAlphaBlend || s.blend == kLightBlend || s.blend == kShadeBlend;
        const float k = weighted ? alpha : 1;
        colour[0] = r * k;
        colour[1] = g * k;
        colour[2] = b * k;
        colour[3] = s.blend == kMaskBlend || weighted ? alpha : 1;
    }

    // Rectangles and text drawn unturned and unscaled wait in one batch while the blend mode stays: a
    // menu of a hundred buttons is one GL draw rather than two hundred, and a software driver pays for
    // each draw. A rectangle samples the font texture's white cells, which gives exactly its colour, and
    // the glyphs' alpha test drops only fragments of alpha 0, which change no pixel in any blend mode
    // but solid, where rectangles are opaque. Positions are only shifted, as the matrix would shift them.
    bool Batchable(const DrawState& s) const {
        return fontTexture_ != 0 && s.rotation == 0 && s.scaleX == 1 && s.scaleY == 1;
    }

    void BatchQuad(const DrawState& s, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                   float v1) {
        if (!batch_.empty() && batchBlend_ != s.blend) Flush();
        batchBlend_ = s.blend;
        float colour[4];
        DrawColour(s, colour);
        const float corners[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (const auto& c : corners) {
            batch_.insert(batch_.end(), c, c + 4);
            batch_.insert(batch_.end(), colour, colour + 4);
        }
    }

    // Draws what waits in the batch. Every other draw, clear, read-back and present calls it first,
    // so everything reaches the screen in the order it was drawn.
    void Flush() {
        if (batch_.empty()) return;
        DrawState s;
        s.blend = batchBlend_;
        Prepare(s, fontTexture_, true, true);
        Matrix().Load();
        constexpr GLsizei kStride = kBatchFloats * sizeof(float);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, kStride, batch_.data());
        glTexCoordPointer(2, GL_FLOAT, kStride, batch_.data() + 2);
        glColorPointer(4, GL_FLOAT, kStride, batch_.data() + 4);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(batch_.size() / kBatchFloats));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        batch_.clear();
    }

    // Sets every piece of GL state a draw call depends on, from the drawing state.
    // glyphs: only the glyph's own pixels are drawn, whatever the mode (no cell background in solid mode).
    void Prepare(const DrawState& s, GLuint texture, bool textured, bool glyphs = false) {
        float colour[4];
        DrawColour(s, colour);
        glColor4fv(colour);
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // Textures hold premultiplied colour, so the blend functions take the
        // source as already weighted by its alpha.
        switch (s.blend) {
            case kMaskBlend:
                glDisable(GL_BLEND);
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_GEQUAL, 0.5f);
                break;
            case kAlphaBlend:
            case kLightBlend:
            case kShadeBlend: {
                // Alpha: src + dst * (1 - a). Light: dst + src * a.
                // Shade: dst * (src * a + 1 - a), full shade at alpha 1, none at alpha 0.
                const GLenum sourceFactor = s.blend == kShadeBlend ? GL_DST_COLOR : GL_ONE;
                const GLenum destFactor = s.blend == kLightBlend ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
                glEnable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                glBlendFunc(sourceFactor, destFactor);
                break;
            }
            case kSolidBlend:
            default:
                glDisable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                break;
        }
        if (glyphs && s.blend != kMaskBlend) {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.0f);
        }
    }

    // Gives the bound piece's texture this filter and wrap mode, touching GL only where they change.
    static void SetSampling(FrameTexture::Piece& piece, GLint filter, GLint wrap) {
        if (piece.filter != filter) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            piece.filter = filter;
        }
        if (piece.wrap != wrap) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            piece.wrap = wrap;
        }
    }

    // Draws the frame's pieces with their top-left corner at (left, top) in the space
    // of m, which is loaded. Pieces that land wholly outside the window are neither
    // drawn nor uploaded.
    void DrawPieces(FrameTexture& texture, const TPixmap& pixmap, const Matrix& m, float left, float top,
                    GLint filter) {
        for (FrameTexture::Piece& piece : texture.pieces) {
            const float x0 = left + piece.x, y0 = top + piece.y;
            const float x1 = x0 + piece.width, y1 = y0 + piece.height;
            if (texture.pieces.size() > 1 && OutsideWindow(Bounds::Of(m, x0, y0, x1, y1))) continue;
            BindPiece(piece, pixmap);
            SetSampling(piece, filter, GL_CLAMP_TO_EDGE);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0);
            glVertex2f(x0, y0);
            glTexCoord2f(1, 0);
            glVertex2f(x1, y0);
            glTexCoord2f(1, 1);
            glVertex2f(x1, y1);
            glTexCoord2f(0, 1);
            glVertex2f(x0, y1);
            glEnd();
        }
    }

    // Binds the piece's texture, uploading its rectangle of the frame first when it has none yet.
    // Textures hold premultiplied colour.
    void BindPiece(FrameTexture::Piece& piece, const TPixmap& pixmap) {
        if (piece.id != 0) {
            glBindTexture(GL_TEXTURE_2D, piece.id);
            return;
        }
        scratch_.resize(static_cast<size_t>(piece.width) * piece.height * 4);
        std::uint8_t* out = scratch_.data();
        for (int row = 0; row < piece.height; ++row) {
            const std::uint8_t* in = pixmap.At(piece.x, piece.y + row);
            for (int col = 0; col < piece.width; ++col, in += 4, out += 4) {
                const unsigned a = in[3];
                for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((in[c] * a + 127) / 255);
                out[3] = static_cast<std::uint8_t>(a);
            }
        }
        glGenTextures(1, &piece.id);
        glBindTexture(GL_TEXTURE_2D, piece.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, piece.filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, piece.filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, piece.wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, piece.wrap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, piece.width, piece.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     scratch_.data());
        // A big upload's scratch is not kept for the rest of the run.
        if (scratch_.capacity() > kKeptScratchBytes) std::vector<std::uint8_t>().swap(scratch_);
    }

    // The frame's pieces, made (not yet uploaded) on first use. A frame up to
    // kWholeFrameSide a side is one texture, so that tiles can repeat it; a larger
    // one is cut into squares of kPieceSide, of which a window shows only a few.
    // A filtered frame is cut only beyond the driver's limit: smoothing stops at a
    // piece's edge, so a turned or scaled one would show its cuts.
    FrameTexture* FrameTextureOf(TImage& image, int frame) {
        // Checked also for a frame made before: pieces upload later, from the pixmap as it is then.
        const TPixmap& pixmap = *image.pixmaps[frame];
        if (pixmap.width != image.width || pixmap.height != image.height ||
            pixmap.pixels.size() != static_cast<size_t>(pixmap.width) * pixmap.height * 4) {
            return nullptr;
        }
        if (image.textures.size() < image.pixmaps.size()) image.textures.resize(image.pixmaps.size());
        auto& slot = image.textures[frame];
        if (slot && slot->generation == gLiveGeneration) return slot.get();
        const bool filtered = (image.flags & kFilteredImage) != 0;
        const int wholeLimit = filtered ? maxTextureSize_ : std::min(kWholeFrameSide, maxTextureSize_);
        const bool whole = pixmap.width <= wholeLimit && pixmap.height <= wholeLimit;
        const int side = whole      ? std::max(pixmap.width, pixmap.height)
                         : filtered ? maxTextureSize_
                                    : std::min(kPieceSide, maxTextureSize_);
        auto texture = std::make_shared<FrameTexture>();
        texture->generation = gLiveGeneration;
        for (int y = 0; y < pixmap.height; y += side) {
            for (int x = 0; x < pixmap.width; x += side) {
                FrameTexture::Piece piece;
                piece.x = x;
                piece.y = y;
                piece.width = std::min(side, pixmap.width - x);
                piece.height = std::min(side, pixmap.height - y);
                texture->pieces.push_back(piece);
            }
        }
        slot = texture;
        return texture.get();
    }

    void CreateFontTexture() {
        const int texWidth = kFontColumns * kGlyphWidth, texHeight = kFontTextureRows * kGlyphHeight;
        std::vector<std::uint8_t> pixels(static_cast<size_t>(texWidth) * texHeight * 4, 0);
        std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(texWidth) * kFontRows * kGlyphHeight * 4,
                  pixels.end(), std::uint8_t{255});
        for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
            const std::uint8_t* rows = GlyphRows(code);
            const int index = code - kFirstGlyph;
            const int cellX = (index % kFontColumns) * kGlyphWidth,
                      cellY = (index / kFontColumns) * kGlyphHeight;
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int col = 0; col < kGlyphWidth; ++col) {
                    if (!(rows[row] & (0x80 >> col))) continue;
                    std::uint8_t* p =
                        pixels.data() + ((static_cast<size_t>(cellY + row) * texWidth) + cellX + col) * 4;
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
            }
        }
        glGenTextures(1, &fontTexture_);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    }

    // Fills the pixmap with the window pixels at (x, y) of its size, top row first,
    // every pixel opaque; parts outside the window are black.
    void ReadRectInto(TPixmap& out, int x, int y) {
        const int w = out.width, h = out.height;
        const int left = std::clamp(x, 0, width_), top = std::clamp(y, 0, height_);
        const int right = std::clamp(x + w, left, width_), bottom = std::clamp(y + h, top, height_);
        // The window's rectangle within the pixmap; everything else becomes opaque black.
        const int innerLeft = left - x, innerTop = top - y;
        const int cw = right - left, ch = bottom - top;
        for (int row = 0; row < h; ++row) {
            std::uint8_t* line = out.At(0, row);
            if (row < innerTop || row >= innerTop + ch || cw == 0) {
                FillOpaqueBlack(line, w);
            } else {
                FillOpaqueBlack(line, innerLeft);
                FillOpaqueBlack(line + static_cast<size_t>(innerLeft + cw) * 4, w - innerLeft - cw);
            }
        }
        if (cw == 0 || ch == 0) return;
        std::vector<std::uint8_t> rows(static_cast<size_t>(cw) * ch * 4);
        glReadBuffer(readBuffer_);
        // GL counts rows from the bottom.
        glReadPixels(left, height_ - bottom, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (int row = 0; row < ch; ++row) {
            const std::uint8_t* src = rows.data() + static_cast<size_t>(ch - 1 - row) * cw * 4;
            std::uint8_t* dst = out.At(innerLeft, innerTop + row);
            std::memcpy(dst, src, static_cast<size_t>(cw) * 4);
            for (int col = 0; col < cw; ++col) dst[col * 4 + 3] = 255;
        }
    }

    static void FillOpaqueBlack(std::uint8_t* pixels, int count) {
        static constexpr std::uint8_t kOpaqueBlack[4] = {0, 0, 0, 255};
        for (int i = 0; i < count; ++i) std::memcpy(pixels + static_cast<size_t>(i) * 4, kOpaqueBlack, 4);
    }

    SdlWindow window_;
    int width_ = 0;
    int height_ = 0;
    GLenum readBuffer_ = GL_BACK;
    GLuint fontTexture_ = 0;
    int maxTextureSize_ = 64;
    std::vector<std::uint8_t> scratch_;  // one piece's premultiplied pixels on their way to GL
    std::vector<float> batch_;           // x, y, u, v, r, g, b, a of every vertex waiting to be drawn
    int batchBlend_ = kSolidBlend;
};

}  // namespace

std::unique_ptr<Backend> CreateOpenGlBackend() { return std::make_unique<OpenGlBackend>(); }

int UploadedPieces(const TImage& image, int frame) {
    if (frame < 0 || frame >= static_cast<int>(image.textures.size()) || !image.textures[frame]) return 0;
    int count = 0;
    for (const FrameTexture::Piece& piece : image.textures[frame]->pieces) count += piece.id != 0 ? 1 : 0;
    return count;
}

}  // namespace detail

FrameTexture::~FrameTexture() {
    if (generation == 0 || generation != detail::gLiveGeneration) return;
    for (const Piece& piece : pieces) {
        if (piece.id != 0) glDeleteTextures(1, &piece.id);
    }
}

}  // namespace platform
