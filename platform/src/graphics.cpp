// The program-wide drawing state, the window's life, Flip pacing and every draw call's way into the backend.
#include "platform/graphics.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "backend.h"
#include "decoders.h"
#include "internal.h"
#include "platform/testing.h"

namespace platform {
namespace {

using testing::DrawState;

struct GraphicsContext {
    DrawState draw;
    int clsRed = 0, clsGreen = 0, clsBlue = 0;
    String title;
    String openedTitle;  // the title of the last Graphics() call (tests)

    bool headless = false;
    // The open backend; in headless mode a recorder exists even before Graphics().
    std::unique_ptr<detail::Backend> backend;
    bool windowOpen = false;
    int width = 0;
    int height = 0;
    int hz = 60;

    // Flip(-1) pacing: slot k lies at slotBase + floor(k * 1000 / hz).
    std::int64_t slotBase = 0;
    std::int64_t nextSlot = 1;

    std::vector<testing::DrawCall> log;
    int flipCount = 0;
    std::function<void(int)> flipHook;
};

GraphicsContext& Ctx() {
    static GraphicsContext context;
    return context;
}

// The backend that takes draw calls now, or null when nothing is open.
detail::Backend* Active() {
    GraphicsContext& c = Ctx();
    if (!c.backend && c.headless) c.backend = detail::CreateHeadlessBackend();
    return c.backend.get();
}

bool ValidFrame(const ImageRef& image, int frame) {
    return image && frame >= 0 && frame < image->Frames() && image->pixmaps[frame] && image->width > 0 &&
           image->height > 0;
}

void ResetDrawState() {
    GraphicsContext& c = Ctx();
    c.draw = DrawState{};
    c.clsRed = c.clsGreen = c.clsBlue = 0;
}

}  // namespace

void AppTitle(const String& title) { Ctx().title = title; }
String AppTitle() { return Ctx().title; }

void Graphics(int width, int height, int depth, int hz, int flags) {
    (void)depth;
    (void)flags;
    GraphicsContext& c = Ctx();
    EndGraphics();
    ResetDrawState();
    c.backend = c.headless ? detail::CreateHeadlessBackend() : detail::CreateOpenGlBackend();
    std::string error;
    if (!c.backend->Open(width, height, c.title, error)) {
        // The one line a user started without a desktop sees; the games have nothing to show without it.
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program_invocation_short_name, error.c_str());
        std::exit(1);
    }
    c.windowOpen = true;
    c.openedTitle = c.title;
    c.width = width;
    c.height = height;
    c.hz = hz;
    c.log.clear();
    c.flipCount = 0;
    c.slotBase = detail::NowMs();
    c.nextSlot = 1;
}

void EndGraphics() {
    GraphicsContext& c = Ctx();
    if (c.backend) {
        if (c.windowOpen) c.backend->Close();
        c.backend.reset();
    }
    c.windowOpen = false;
    c.width = 0;
    c.height = 0;
}

int GraphicsWidth() { return Ctx().width; }
int GraphicsHeight() { return Ctx().height; }

void Cls() {
    GraphicsContext& c = Ctx();
    if (detail::Backend* b = Active()) b->Cls(c.draw, c.clsRed, c.clsGreen, c.clsBlue);
}

void Flip(int sync) {
    GraphicsContext& c = Ctx();
    detail::PumpWindowEvents();
    if (sync < 0 && c.windowOpen && c.hz > 0) {
        const std::int64_t now = detail::NowMs();
        const std::int64_t slot = c.slotBase + c.nextSlot * 1000 / c.hz;
        if (now <= slot) {
            detail::SleepMs(slot - now);
            ++c.nextSlot;
        } else {
            // The slot has passed: show at once and count the next slots from now.
            c.slotBase = now;
            c.nextSlot = 1;
        }
    }
    if (detail::Backend* b = Active()) b->Present(c.draw, sync);
    ++c.flipCount;
    if (c.flipHook) {
        // A copy, so the hook may replace or remove itself.
        auto hook = c.flipHook;
        hook(c.flipCount);
    }
}

void SetColor(int red, int green, int blue) {
    DrawState& d = Ctx().draw;
    d.red = red;
    d.green = green;
    d.blue = blue;
}

void GetColor(int& red, int& green, int& blue) {
    const DrawState& d = Ctx().draw;
    red = d.red;
    green = d.green;
    blue = d.blue;
}

void SetAlpha(float alpha) { Ctx().draw.alpha = alpha; }
float GetAlpha() { return Ctx().draw.alpha; }

void SetBlend(int mode) {
    // Unknown modes are ignored so the renderer never meets one.
    if (mode >= kMaskBlend && mode <= kShadeBlend) Ctx().draw.blend = mode;
}
int GetBlend() { return Ctx().draw.blend; }

void SetRotation(float degrees) { Ctx().draw.rotation = degrees; }
float GetRotation() { return Ctx().draw.rotation; }

void SetScale(float scaleX, float scaleY) {
    Ctx().draw.scaleX = scaleX;
    Ctx().draw.scaleY = scaleY;
}

void GetScale(float& scaleX, float& scaleY) {
    scaleX = Ctx().draw.scaleX;
    scaleY = Ctx().draw.scaleY;
}

void SetOrigin(float x, float y) {
    Ctx().draw.originX = x;
    Ctx().draw.originY = y;
}

void GetOrigin(float& x, float& y) {
    x = Ctx().draw.originX;
    y = Ctx().draw.originY;
}

void SetClsColor(int red, int green, int blue) {
    GraphicsContext& c = Ctx();
    c.clsRed = red;
    c.clsGreen = green;
    c.clsBlue = blue;
}

void DrawRect(float x, float y, float width, float height) {
    if (detail::Backend* b = Active()) b->Rect(Ctx().draw, x, y, width, height);
}

void DrawOval(float x, float y, float width, float height) {
    if (detail::Backend* b = Active()) b->Oval(Ctx().draw, x, y, width, height);
}

void DrawLine(float x1, float y1, float x2, float y2) {
    if (detail::Backend* b = Active()) b->Line(Ctx().draw, x1, y1, x2, y2);
}

void DrawPoly(const std::vector<float>& xy) {
    if (xy.size() < 6) return;
    detail::Backend* b = Active();
    if (!b) return;
    if (xy.size() % 2 == 0) {
        b->Poly(Ctx().draw, xy);
    } else {
        // A lone trailing coordinate belongs to no point.
        b->Poly(Ctx().draw, std::vector<float>(xy.begin(), xy.end() - 1));
    }
}

void DrawImage(const ImageRef& image, float x, float y, int frame) {
    if (!ValidFrame(image, frame)) return;
    if (detail::Backend* b = Active()) b->Image(Ctx().draw, *image, x, y, frame);
}

void TileImage(const ImageRef& image, float x, float y, int frame) {
    if (!ValidFrame(image, frame)) return;
    if (detail::Backend* b = Active()) b->Tile(Ctx().draw, *image, x, y, frame);
}

void DrawText(const String& text, float x, float y) {
    if (detail::Backend* b = Active()) b->Text(Ctx().draw, text, x, y);
}

int TextWidth(const String& text) {
    int count = 0;
    for (char16_t ch : text) count += detail::IsDrawableChar(ch) ? 1 : 0;
    return count * detail::kGlyphWidth;
}

int TextHeight(const String& text) {
    (void)text;
    return detail::kGlyphHeight;
}

void GrabImage(const ImageRef& image, int x, int y, int frame) {
    if (!ValidFrame(image, frame)) return;
    // A frame made from an oversized pixmap gets no grab: its copy could not be had.
    if (static_cast<long long>(image->width) * image->height > detail::kMaxPicturePixels) return;
    if (detail::Backend* b = Active()) b->Grab(Ctx().draw, *image, x, y, frame);
}

PixmapRef GrabBackBuffer() {
    GraphicsContext& c = Ctx();
    if (!c.windowOpen) return CreatePixmap(0, 0, false);
    return c.backend->ReadBackBuffer();
}

namespace detail {

void PumpWindowEvents(bool force) {
    GraphicsContext& c = Ctx();
    if (c.windowOpen && c.backend) c.backend->PumpEvents(force);
}

void RecordCall(testing::DrawCall call) { Ctx().log.push_back(std::move(call)); }

}  // namespace detail

namespace testing {

void UseHeadless(bool headless) {
    GraphicsContext& c = Ctx();
    if (c.headless == headless) return;
    // A window of the other kind cannot go on taking calls.
    EndGraphics();
    c.headless = headless;
}

bool IsHeadless() { return Ctx().headless; }

String OpenedWindowTitle() { return Ctx().openedTitle; }

const std::vector<DrawCall>& DrawLog() { return Ctx().log; }

void ClearDrawLog() {
    Ctx().log.clear();
    Ctx().flipCount = 0;
}

int FlipCount() { return Ctx().flipCount; }

void OnFlip(std::function<void(int flipCount)> hook) { Ctx().flipHook = std::move(hook); }

}  // namespace testing
}  // namespace platform
