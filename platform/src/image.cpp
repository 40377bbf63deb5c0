// Pixmaps and images: copying, masking black, cutting frames and handles, all on the CPU.
#include "platform/image.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "decoders.h"

namespace platform {
namespace {

// kAutoImageFlags means filtered and masked; any other negative value means no flags; mipmapped
// implies filtered, so kMipmappedImage alone resolves to kMipmappedImage | kFilteredImage.
int ResolveFlags(int flags) {
    if (flags == kAutoImageFlags) return kFilteredImage | kMaskedImage;
    if (flags < 0) return 0;
    if (flags & kMipmappedImage) flags |= kFilteredImage;
    return flags;
}

// Pure black becomes transparent in a picture without an alpha channel.
void ApplyMask(TPixmap& pixmap) {
    // Once run, hasAlpha is true, so a second call changes nothing; i + 3 < size skips a trailing
    // partial pixel.
    if (pixmap.hasAlpha) return;
    for (size_t i = 0; i + 3 < pixmap.pixels.size(); i += 4) {
        std::uint8_t* p = pixmap.pixels.data() + i;
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = 0;
    }
    pixmap.hasAlpha = true;
}

// Copies height rows of width * 4 bytes; the rectangle must lie inside source, which LoadAnimImage
// ensures through its column and row counts.
PixmapRef CutCell(const TPixmap& source, int left, int top, int width, int height) {
    PixmapRef cell = CreatePixmap(width, height, source.hasAlpha);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(cell->At(0, y), source.At(left, top + y), rowBytes);
    return cell;
}

// Textures are left empty here; each caller sizes them to one slot per frame.
ImageRef NewImage(int width, int height, int flags) {
    auto image = std::make_shared<TImage>();
    image->width = width;
    image->height = height;
    image->flags = flags;
    return image;
}

}  // namespace

void TImage::Invalidate(int frame) {
    if (frame >= 0 && frame < static_cast<int>(textures.size())) textures[frame].reset();
}

// A negative size gives a zero-sized pixmap; every byte starts at 0, so each pixel is black with
// zero alpha.
PixmapRef CreatePixmap(int width, int height, bool hasAlpha) {
    auto pixmap = std::make_shared<TPixmap>();
    pixmap->width = std::max(width, 0);
    pixmap->height = std::max(height, 0);
    pixmap->hasAlpha = hasAlpha;
    pixmap->pixels.assign(static_cast<size_t>(pixmap->width) * pixmap->height * 4, 0);
    return pixmap;
}

// A null pixmap yields null rather than an empty copy.
PixmapRef CopyPixmap(const PixmapRef& pixmap) {
    if (!pixmap) return nullptr;
    return std::make_shared<TPixmap>(*pixmap);
}

int PixmapWidth(const PixmapRef& pixmap) { return pixmap ? pixmap->width : 0; }
int PixmapHeight(const PixmapRef& pixmap) { return pixmap ? pixmap->height : 0; }

ImageRef LoadImage(const String& path, int flags) { return LoadImage(LoadPixmap(path), flags); }

// The whole pixmap becomes the single frame, cut as one cell of its full size.
ImageRef LoadImage(const PixmapRef& pixmap, int flags) {
    if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return nullptr;
    return LoadAnimImage(pixmap, pixmap->width, pixmap->height, 0, 1, flags);
}

ImageRef LoadAnimImage(const String& path, int cellWidth, int cellHeight, int first, int count, int flags) {
    return LoadAnimImage(LoadPixmap(path), cellWidth, cellHeight, first, count, flags);
}

// A 100x64 pixmap with 32x32 cells has 3 columns and 2 rows, 6 cells, so first + count must not
// exceed 6; the sum is taken in long long so a huge count cannot wrap.
ImageRef LoadAnimImage(const PixmapRef& pixmap, int cellWidth, int cellHeight, int first, int count,
                       int flags) {
    if (!pixmap || cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0) return nullptr;
    const long long columns = pixmap->width / cellWidth;
    const long long rows = pixmap->height / cellHeight;
    if (static_cast<long long>(first) + count > columns * rows) return nullptr;
    // Rejects a pixmap whose buffer does not match width * height * 4, so CutCell never reads past
    // it.
    if (pixmap->pixels.size() != static_cast<size_t>(pixmap->width) * pixmap->height * 4) return nullptr;

    const int resolved = ResolveFlags(flags);
    // Cells are cut from a masked copy only when masking changes anything.
    std::shared_ptr<const TPixmap> source = pixmap;
    // Masking works on a copy, so the caller's pixmap is never changed.
    if ((resolved & kMaskedImage) && !pixmap->hasAlpha) {
        auto masked = std::make_shared<TPixmap>(*pixmap);
        ApplyMask(*masked);
        source = std::move(masked);
    }

    ImageRef image = NewImage(cellWidth, cellHeight, resolved);
    for (int i = 0; i < count; ++i) {
        const long long cell = static_cast<long long>(first) + i;
        // Cells run row by row: with 3 columns, cell 4 starts at left 32, top 32.
        const int left = static_cast<int>(cell % columns) * cellWidth;
        const int top = static_cast<int>(cell / columns) * cellHeight;
        image->pixmaps.push_back(CutCell(*source, left, top, cellWidth, cellHeight));
    }
    image->textures.resize(image->pixmaps.size());
    return image;
}

ImageRef CreateImage(int width, int height, int frames, int flags) {
    if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
    // The same ceiling as for decoded pictures: a size that cannot be had is refused, not aborted on.
    if (static_cast<long long>(width) * height > detail::kMaxPicturePixels / frames) return nullptr;
    ImageRef image = NewImage(width, height, ResolveFlags(flags));
    // Each frame starts fully transparent and carries an alpha channel whatever the flags.
    for (int i = 0; i < frames; ++i) image->pixmaps.push_back(CreatePixmap(width, height, true));
    image->textures.resize(image->pixmaps.size());
    return image;
}

void MidHandleImage(const ImageRef& image) {
    // Exact halves: an odd frame size puts the handle on a pixel's middle.
    if (image) SetImageHandle(image, image->width * 0.5f, image->height * 0.5f);
}

// A null image is ignored; the handle is not clamped to the frame.
void SetImageHandle(const ImageRef& image, float x, float y) {
    if (!image) return;
    image->handleX = x;
    image->handleY = y;
}

int ImageWidth(const ImageRef& image) { return image ? image->width : 0; }
int ImageHeight(const ImageRef& image) { return image ? image->height : 0; }

}  // namespace platform
