// The headless backend: no window, every call recorded with its arguments and the drawing state.
#include <algorithm>
#include <utility>

#include "backend.h"

namespace platform::detail {
namespace {

using testing::CallKind;
using testing::DrawCall;

// Records each call as a DrawCall through RecordCall, which appends it to the draw log that the
// testing functions read; nothing is drawn and no pixels exist.
class HeadlessBackend final : public Backend {
public:
    // Always succeeds and leaves error untouched; a negative size is clamped to 0 so that
    // ReadBackBuffer later builds a valid, possibly empty, pixmap.
    bool Open(int width, int height, const String& title, std::string& /*error*/) override {
        (void)title;
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        return true;
    }
    void Close() override {}
    void PumpEvents(bool) override {}

    void Cls(const DrawState& s, int red, int green, int blue) override {
        Record(CallKind::Cls, s,
               {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)});
    }
    // Recorded as a Flip call whose only argument is the sync value, after Flip in graphics.cpp
    // has done any pacing.
    void Present(const DrawState& s, int sync) override {
        Record(CallKind::Flip, s, {static_cast<float>(sync)});
    }

    void Rect(const DrawState& s, float x, float y, float w, float h) override {
        Record(CallKind::Rect, s, {x, y, w, h});
    }
    void Oval(const DrawState& s, float x, float y, float w, float h) override {
        Record(CallKind::Oval, s, {x, y, w, h});
    }
    void Line(const DrawState& s, float x1, float y1, float x2, float y2) override {
        Record(CallKind::Line, s, {x1, y1, x2, y2});
    }
    void Poly(const DrawState& s, const std::vector<float>& xy) override { Record(CallKind::Poly, s, xy); }
    void Image(const DrawState& s, TImage& image, float x, float y, int frame) override {
        Record(CallKind::Image, s, {x, y}, &image, frame);
    }
    void Tile(const DrawState& s, TImage& image, float x, float y, int frame) override {
        Record(CallKind::Tile, s, {x, y}, &image, frame);
    }
    // Text carries its string in the call's last field rather than in the float arguments, so it
    // builds the call itself instead of going through Record.
    void Text(const DrawState& s, const String& text, float x, float y) override {
        DrawCall call{CallKind::Text, s, {x, y}, nullptr, 0, text};
        RecordCall(std::move(call));
    }

    // Puts an opaque black pixmap of the image's size in place of the frame, then drops that
    // frame's cached texture so a later draw cannot show the old one; the loop sets every fourth
    // byte, the alpha, so a 2x1 image gets 255 at bytes 3 and 7.
    void Grab(const DrawState& s, TImage& image, int x, int y, int frame) override {
        // No pixels exist here: the grab gives opaque black.
        PixmapRef black = CreatePixmap(image.width, image.height, false);
        for (size_t i = 3; i < black->pixels.size(); i += 4) black->pixels[i] = 255;
        image.pixmaps[frame] = std::move(black);
        image.Invalidate(frame);
        Record(CallKind::Grab, s, {static_cast<float>(x), static_cast<float>(y)}, &image, frame);
    }

    // Sized from Open's clamped width and height; a 0x0 window yields an empty pixmap, and the
    // alpha loop never runs.
    PixmapRef ReadBackBuffer() override {
        PixmapRef black = CreatePixmap(width_, height_, false);
        for (size_t i = 3; i < black->pixels.size(); i += 4) black->pixels[i] = 255;
        return black;
    }

private:
    // The arguments keep their call order, and the image is stored only as a pointer, so the entry
    // refers to the caller's image.
    void Record(CallKind kind, const DrawState& s, std::vector<float> args, const TImage* image = nullptr,
                int frame = 0) {
        DrawCall call{kind, s, std::move(args), image, frame, {}};
        RecordCall(std::move(call));
    }

    int width_ = 0;
    int height_ = 0;
};

}  // namespace

// graphics.cpp makes one on Graphics() in headless mode, or lazily on the first draw call before
// that.
std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::detail
