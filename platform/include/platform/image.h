// Pixmaps (RGBA8 pixels in memory), images (equal frames and a handle) and their loading.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime.h"

namespace platform {

// Image flags. -1 selects every flag: masked and filtered.
constexpr int kFilteredImage = 1;   // smoothed (linear) when turned or scaled
constexpr int kMaskedImage = 2;     // pure black becomes transparent where the picture has no alpha
constexpr int kMipmappedImage = 4;  // accepted, treated as filtered
constexpr int kDynamicImage = 8;    // neither masked nor filtered unless asked
constexpr int kAutoImageFlags = -1;

// Pixels in memory: RGBA, 8 bits each, top row first, no padding.
struct TPixmap {
    int width = 0;
    int height = 0;
    // False for pictures decoded without an alpha channel (every alpha is 255);
    // masking only turns black transparent in such pixmaps.
    bool hasAlpha = false;
    std::vector<std::uint8_t> pixels;

    std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};
using PixmapRef = std::shared_ptr<TPixmap>;

// Backend data of one frame (a texture in the real backend). Private to the platform.
struct FrameTexture;

struct TImage {
    int width = 0;  // frame size
    int height = 0;
    float handleX = 0;
    float handleY = 0;
    int flags = 0;  // resolved flags (never -1)
    // The pixels of every frame as the image keeps them (after masking).
    std::vector<PixmapRef> pixmaps;
    // Per frame, created by the drawing backend on first use.
    std::vector<std::shared_ptr<FrameTexture>> textures;

    int Frames() const { return static_cast<int>(pixmaps.size()); }
    // Drops backend copies so the next draw uploads the frame again.
    void Invalidate(int frame);
};
using ImageRef = std::shared_ptr<TImage>;

PixmapRef CreatePixmap(int width, int height, bool hasAlpha = true);
PixmapRef CopyPixmap(const PixmapRef& pixmap);
// Decodes a PNG file through libpng (any colour type); null when it does not decode.
PixmapRef LoadPixmap(const String& path);
int PixmapWidth(const PixmapRef& pixmap);
int PixmapHeight(const PixmapRef& pixmap);

// One-frame image from a PNG file or a pixmap (the pixmap is copied). Null on failure.
ImageRef LoadImage(const String& path, int flags = kAutoImageFlags);
ImageRef LoadImage(const PixmapRef& pixmap, int flags = kAutoImageFlags);
// Cuts count cells of cellWidth x cellHeight row by row from the top-left,
// starting at cell `first`. Null when the source does not decode or holds too
// few whole cells.
ImageRef LoadAnimImage(const String& path, int cellWidth, int cellHeight, int first, int count,
                       int flags = kAutoImageFlags);
ImageRef LoadAnimImage(const PixmapRef& pixmap, int cellWidth, int cellHeight, int first, int count,
                       int flags = kAutoImageFlags);
// Empty (transparent black) image of `frames` frames; null when the frames
// together hold more pixels than a decoded picture may.
ImageRef CreateImage(int width, int height, int frames = 1, int flags = kAutoImageFlags);
void MidHandleImage(const ImageRef& image);
void SetImageHandle(const ImageRef& image, float x, float y);
int ImageWidth(const ImageRef& image);
int ImageHeight(const ImageRef& image);

}  // namespace platform
