// Picture decoding through FreeImage over the platform's streams, into RGBA8 pixmaps.
#include <FreeImage.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "decoders.h"
#include "platform/freeimage.h"

namespace platform {
namespace detail {
namespace {

// The library's messages are the program's only console output.
void PrintFreeImageMessage(FREE_IMAGE_FORMAT format, const char* message) {
    const char* name = format != FIF_UNKNOWN ? FreeImage_GetFormatFromFIF(format) : nullptr;
    if (name) {
        std::printf("FreeImage (%s): %s\n", name, message ? message : "");
    } else {
        std::printf("FreeImage: %s\n", message ? message : "");
    }
    std::fflush(stdout);
}

void StartFreeImage() {
    static const bool started = [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(PrintFreeImageMessage);
        return true;
    }();
    (void)started;
}

TStream* StreamOf(fi_handle handle) { return static_cast<TStream*>(handle); }

// Serves the library's reads from the stream and returns whole items, as fread does; for example,
// size 4 and count 10 with 9 bytes left asks for 8 bytes and returns 2.
unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0 || count == 0) return 0;
    TStream* stream = StreamOf(handle);
    const long long wanted = static_cast<long long>(size) * count;
    const long long left = static_cast<long long>(stream->Size()) - stream->Pos();
    if (left <= 0) return 0;
    // Whole items only, as fread does.
    const long long items = (wanted <= left ? wanted : left) / size;
    if (items == 0) return 0;
    const long got = stream->Read(buffer, static_cast<long>(items * size));
    return static_cast<unsigned>(got / static_cast<long>(size));
}

// The library only reads through this IO, so any write reports zero items written.
unsigned DLL_CALLCONV WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    (void)buffer;
    (void)size;
    (void)count;
    (void)handle;
    return 0;
}

// Turns an fseek-style request into an absolute Seek; returns 0 on success and -1 for an unknown
// origin or a target that cannot be reached.
int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin) {
    TStream* stream = StreamOf(handle);
    long base = 0;
    switch (origin) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = stream->Pos();
            break;
        case SEEK_END:
            base = stream->Size();
            break;
        default:
            return -1;
    }
    // Refuses a target that would overflow long or fall before the start; for example, SEEK_END on
    // a 100-byte stream with offset -120 gives -20 and fails without touching the stream.
    if ((offset > 0 && base > LONG_MAX - offset) || base + offset < 0) return -1;
    return stream->Seek(base + offset) ? 0 : -1;
}

long DLL_CALLCONV TellProc(fi_handle handle) { return StreamOf(handle)->Pos(); }

// Lets every early return free the library's bitmaps without an explicit unload.
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const {
        if (bitmap) FreeImage_Unload(bitmap);
    }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Formats we hand to the library: the picture formats the game ships and a few
// common ones. Its rarer readers are left out because hostile files crash some of them.
bool Accepted(FREE_IMAGE_FORMAT format) {
    return format == FIF_PNG || format == FIF_BMP || format == FIF_JPEG || format == FIF_TARGA ||
           format == FIF_GIF;
}

// PNG stores chunk lengths and sizes big-endian, whatever the host order.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Checks a PNG's header before the library sees it: signature, IHDR first, sizes
// within our limits and not larger than the file could hold.
bool PngHeaderSane(TStream& stream) {
    // 33 bytes hold the 8-byte signature and the first chunk: its 4-byte length, 4-byte type, 13
    // bytes of IHDR data and 4-byte CRC.
    std::uint8_t header[33];
    if (!stream.Seek(0) || stream.Read(header, sizeof header) != static_cast<long>(sizeof header))
        return false;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0) return false;
    if (BigEndian32(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
    const long long width = BigEndian32(header + 16), height = BigEndian32(header + 20);
    const int bitDepth = header[24], colorType = header[25];
    // Each side is checked first so the product cannot overflow.
    if (width == 0 || height == 0 || width > kMaxPicturePixels || height > kMaxPicturePixels ||
        width * height > kMaxPicturePixels) {
        return false;
    }
    // Samples per pixel by PNG colour type (grey 1, RGB 3, palette 1, grey with alpha 2, RGBA 4);
    // types 1 and 5 do not exist and map to 0, and types above 6 are refused before the table is
    // indexed.
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    if (colorType > 6 || kChannels[colorType] == 0) return false;
    if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16) return false;
    // Each row needs one filter byte plus its packed samples; for example, width 100, RGB at 8
    // bits and height 50 gives 50 * (1 + 300) = 15050 bytes, which must fit within the file size
    // times the inflate ratio plus 64 KiB of slack.
    const long long rawBytes = height * (1 + (width * kChannels[colorType] * bitDepth + 7) / 8);
    return rawBytes <= static_cast<long long>(stream.Size()) * kMaxInflateRatio + 65536;
}

// Whether the picture the library decoded carried an alpha channel or transparency.
bool SourceHasAlpha(FIBITMAP* source) {
    switch (FreeImage_GetImageType(source)) {
        case FIT_RGBA16:
        case FIT_RGBAF:
            return true;
        case FIT_BITMAP:
            return FreeImage_IsTransparent(source) ||
                   (FreeImage_GetBPP(source) == 32 && FreeImage_GetColorType(source) == FIC_RGBALPHA);
        default:
            return false;
    }
}

// 16-bit grey: the high byte of each sample, as an 8-bit decoder would give it.
PixmapRef PixmapFromGrey16(FIBITMAP* source) {
    const int width = static_cast<int>(FreeImage_GetWidth(source));
    const int height = static_cast<int>(FreeImage_GetHeight(source));
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPicturePixels)
        return nullptr;
    PixmapRef pixmap = CreatePixmap(width, height, false);
    for (int y = 0; y < height; ++y) {
        // The row index is flipped so that the pixmap's row 0 is the top row; a sample of 0x1234
        // becomes grey 0x12.
        const auto* line = reinterpret_cast<const WORD*>(FreeImage_GetScanLine(source, height - 1 - y));
        if (!line) return nullptr;
        std::uint8_t* out = pixmap->At(0, y);
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = out[1] = out[2] = static_cast<std::uint8_t>(line[x] >> 8);
            out[3] = 255;
        }
    }
    return pixmap;
}

PixmapRef PixmapFromBitmap(FIBITMAP* source) {
    if (FreeImage_GetImageType(source) == FIT_UINT16) return PixmapFromGrey16(source);
    // Alpha is judged on the picture as decoded, before any conversion, so the pixmap's alpha flag
    // follows the source rather than the 32-bit form every path ends in.
    const bool hasAlpha = SourceHasAlpha(source);
    Bitmap standard;
    FIBITMAP* bitmap = source;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(source);
    // 16-bit colour converts to 32 bits directly; other sample types go through 8-bit first.
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        // TRUE scales the sample range linearly into 8 bits instead of clipping it.
        standard.reset(FreeImage_ConvertToStandardType(source, TRUE));
        if (!standard) return nullptr;
        bitmap = standard.get();
    }
    Bitmap converted;
    FIBITMAP* rgba = bitmap;
    // Anything not already 32-bit BGRA-style bitmap data is converted, so the copy loop below can
    // always step 4 bytes per pixel.
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != 32) {
        converted.reset(FreeImage_ConvertTo32Bits(bitmap));
        if (!converted) return nullptr;
        rgba = converted.get();
    }
    const int width = static_cast<int>(FreeImage_GetWidth(rgba));
    const int height = static_cast<int>(FreeImage_GetHeight(rgba));
    // The size limit is checked again on the converted bitmap, because the NOPIXELS check runs
    // only for formats whose reader supports it.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPicturePixels)
        return nullptr;
    PixmapRef pixmap = CreatePixmap(width, height, hasAlpha);
    for (int y = 0; y < height; ++y) {
        // Scan line 0 is the bottom row.
        const BYTE* line = FreeImage_GetScanLine(rgba, height - 1 - y);
        if (!line) return nullptr;
        std::uint8_t* out = pixmap->At(0, y);
        for (int x = 0; x < width; ++x, line += 4, out += 4) {
            out[0] = line[FI_RGBA_RED];
            out[1] = line[FI_RGBA_GREEN];
            out[2] = line[FI_RGBA_BLUE];
            // An opaque source gets 255 regardless of the byte the conversion left in the alpha
            // position.
            out[3] = hasAlpha ? line[FI_RGBA_ALPHA] : 255;
        }
    }
    return pixmap;
}

}  // namespace

FreeImageRef LoadFreeImageFromStream(const StreamRef& stream) {
    if (!stream) return nullptr;
    // Runs library setup exactly once per process; the function-local static makes the first call
    // do it even when several threads arrive together.
    StartFreeImage();
    FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
    // The handle is a raw pointer into the caller's stream, which the caller's reference keeps
    // alive for the whole call.
    fi_handle handle = stream.get();
    // Every library step reads from the start of the file, so the stream is rewound before
    // detection, the header load and the full load, since each leaves it elsewhere.
    if (!stream->Seek(0)) return nullptr;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, handle, 0);
    if (!Accepted(format)) return nullptr;
    // PNG headers are checked by hand before the library parses anything, so oversized or
    // impossible sizes never reach its reader.
    if (format == FIF_PNG && !PngHeaderSane(*stream)) return nullptr;

    // Where the reader can look at the header alone, refuse huge pictures before
    // their pixel memory is taken.
    if (FreeImage_FIFSupportsNoPixels(format)) {
        if (!stream->Seek(0)) return nullptr;
        Bitmap header(FreeImage_LoadFromHandle(format, &io, handle, FIF_LOAD_NOPIXELS));
        if (!header) return nullptr;
        const long long width = FreeImage_GetWidth(header.get()), height = FreeImage_GetHeight(header.get());
        if (width <= 0 || height <= 0 || width > kMaxPicturePixels || height > kMaxPicturePixels ||
            width * height > kMaxPicturePixels) {
            return nullptr;
        }
    }

    if (!stream->Seek(0)) return nullptr;
    Bitmap bitmap(FreeImage_LoadFromHandle(format, &io, handle, 0));
    // A bitmap without pixels means the full load produced only a header and is treated as a
    // failure.
    if (!bitmap || !FreeImage_HasPixels(bitmap.get())) return nullptr;
    PixmapRef pixmap = PixmapFromBitmap(bitmap.get());
    if (!pixmap) return nullptr;
    auto result = std::make_shared<TFreeImage>();
    result->pixmap = std::move(pixmap);
    return result;
}

}  // namespace detail

// Opens the file as ReadFile finds it, decodes it and closes the stream whether or not decoding
// succeeded; null when the file cannot be opened or does not decode.
FreeImageRef LoadFreeImage(const String& path) {
    StreamRef stream = ReadFile(path);
    if (!stream) return nullptr;
    FreeImageRef result = detail::LoadFreeImageFromStream(stream);
    stream->Close();
    return result;
}

}  // namespace platform
