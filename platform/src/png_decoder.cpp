// PNG reading (any colour type to RGBA8) and writing through libpng, plus an in-memory stream.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "decoders.h"
#include "platform/testing.h"

namespace platform {
namespace detail {
namespace {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // The subtraction cannot wrap, because pos never passes size. A request for more than remains
    // raises png_error, and QuietError turns that into a jump back to the setjmp in RunPngDecode;
    // for example, size 100, pos 90 and count 16 fails.
    if (count > reader->size - reader->pos) png_error(png, "truncated file");
    std::memcpy(out, reader->data + reader->pos, count);
    reader->pos += count;
}

// libpng's default handlers print to stderr; a picture that does not decode is simply null.
void QuietError(png_structp png, png_const_charp message) {
    (void)message;
    // png_longjmp does not return; control resumes at the setjmp of RunPngDecode or RunPngWrite,
    // which destroys the libpng structs and returns false.
    png_longjmp(png, 1);
}
void QuietWarning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

// Everything that must outlive a longjmp lives here, outside the function that calls setjmp.
struct PngDecodeJob {
    MemoryReader reader;
    TPixmap pixmap;
    std::vector<png_bytep> rows;
};

// Returns false on any decoding error. Only plain locals set before setjmp are
// read after a longjmp, as the C rules for setjmp require.
bool RunPngDecode(PngDecodeJob& job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // A nonzero return means png_error ran somewhere below, including in ReadFromMemory. Both
    // structs are freed here, and the job keeps whatever it had filled so far.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job.reader, ReadFromMemory);
    // The limit is checked while the header is read, so widths or heights above 65536 fail before
    // any allocation.
    png_set_user_limits(png, 1u << 16, 1u << 16);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    const long long pixels = static_cast<long long>(width) * height;
    const int channels = png_get_channels(png, info);
    // Estimates the inflated image data: each row has one filter byte plus its bits rounded up to
    // bytes. For example, width 100, RGB (3 channels) at 8 bits gives 1 + 300 = 301 bytes per row,
    // and 50 rows give 15050. A header that claims far more than the file's bytes could inflate to
    // is rejected.
    const long long rawBytes =
        static_cast<long long>(height) * (1 + (static_cast<long long>(width) * channels * bitDepth + 7) / 8);
    if (width == 0 || height == 0 || pixels > kMaxPicturePixels ||
        rawBytes > static_cast<long long>(job.reader.size) * kMaxInflateRatio + 65536) {
        png_error(png, "picture too large for its file");
    }

    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Taken from the header before any transform, so a palette or grey picture with a tRNS chunk
    // also counts as having alpha.
    job.pixmap.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    png_set_expand(png);  // palette to RGB, small grey to 8 bits, tRNS to alpha
    if (bitDepth == 16) png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    // Pictures without alpha get an opaque 0xFF fourth byte, so every picture comes out as 4 bytes
    // per pixel.
    if (!job.pixmap.hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Row pointers below give each row exactly width * 4 bytes, so any other layout after the
    // transforms is refused rather than overrunning the pixmap.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected layout");

    job.pixmap.width = static_cast<int>(width);
    job.pixmap.height = static_cast<int>(height);
    job.pixmap.pixels.resize(static_cast<std::size_t>(pixels) * 4);
    job.rows.resize(height);
    // Rows point straight into the pixmap's buffer, which lives in the job and so survives a jump
    // from png_read_image.
    for (png_uint_32 y = 0; y < height; ++y) job.rows[y] = job.pixmap.At(0, static_cast<int>(y));
    png_read_image(png, job.rows.data());
    // Chunks after the pixel data are not needed; a damaged tail does not spoil the picture.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// A read-only stream over its own copy of the bytes; the caller's buffer may go away after
// construction.
class MemoryStreamImpl final : public TStream {
public:
    MemoryStreamImpl(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
    long Read(void* buffer, long n) override {
        if (n <= 0) return 0;
        const long available = Size() - pos_;
        const long count = n < available ? n : available;
        if (count > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(count));
        // A short read zero-fills the rest of the buffer and sets failed. For example, size 10,
        // pos 8 and n 4 copies 2 bytes, zeros 2, leaves pos at 10 and returns 2.
        if (count < n) {
            std::memset(static_cast<std::uint8_t*>(buffer) + (count > 0 ? count : 0), 0,
                        static_cast<std::size_t>(n - (count > 0 ? count : 0)));
            failed = true;
        }
        if (count > 0) pos_ += count;
        return count > 0 ? count : 0;
    }
    long Write(const void* buffer, long n) override {
        (void)buffer;
        (void)n;
        // Every write fails and marks the stream failed.
        failed = true;
        return 0;
    }
    bool Seek(long position) override {
        // Seeking to Size() is allowed and leaves the stream at its end.
        if (position < 0 || position > Size()) return false;
        pos_ = position;
        return true;
    }
    long Pos() override { return pos_; }
    long Size() override { return static_cast<long>(bytes_.size()); }
    void Close() override {}

private:
    std::vector<std::uint8_t> bytes_;
    long pos_ = 0;
};

// The whole file through the platform's stream (so its case-insensitive lookup applies).
bool ReadWholeFile(const String& path, std::vector<std::uint8_t>& bytes) {
    StreamRef stream = ReadFile(path);
    if (!stream) return false;
    const long size = stream->Size();
    // Empty files and files above kMaxPictureFileBytes are refused before any buffer is sized.
    if (size <= 0 || size > kMaxPictureFileBytes) {
        stream->Close();
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const long got = stream->Read(bytes.data(), size);
    stream->Close();
    // Any short read counts as failure.
    return got == size;
}

struct PngWriteJob {
    std::FILE* file;
    const TPixmap* pixmap;
    // rows point either into the pixmap or into rgb, so the job must stay alive until RunPngWrite
    // returns.
    std::vector<std::uint8_t> rgb;  // rows without alpha when the pixmap has none
    std::vector<png_const_bytep> rows;
};

bool RunPngWrite(PngWriteJob& job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const TPixmap& p = *job.pixmap;
    png_init_io(png, job.file);
    // Always 8 bits per channel, RGBA or RGB according to hasAlpha, which must match how the rows
    // were built.
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 p.hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(job.rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

PixmapRef DecodePngMemory(const std::uint8_t* data, std::size_t size) {
    // Data without the 8-byte PNG signature is refused before libpng is started.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
    // The job lives on the heap, outside RunPngDecode's frame, so its state stays valid across a
    // longjmp.
    auto job = std::make_unique<PngDecodeJob>();
    job->reader = MemoryReader{data, size, 0};
    if (!RunPngDecode(*job)) return nullptr;
    return std::make_shared<TPixmap>(std::move(job->pixmap));
}

StreamRef MemoryStream(const std::uint8_t* data, std::size_t size) {
    return std::make_shared<MemoryStreamImpl>(data, size);
}

}  // namespace detail

PixmapRef LoadPixmap(const String& path) {
    std::vector<std::uint8_t> bytes;
    if (!detail::ReadWholeFile(path, bytes)) return nullptr;
    return detail::DecodePngMemory(bytes.data(), bytes.size());
}

namespace testing {

bool SavePixmapPng(const PixmapRef& pixmap, const std::string& path) {
    // The buffer must hold exactly width * height * 4 bytes, since rows are taken from it at that
    // stride.
    if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0 ||
        pixmap->pixels.size() != static_cast<std::size_t>(pixmap->width) * pixmap->height * 4) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    detail::PngWriteJob job{file, pixmap.get(), {}, {}};
    const TPixmap& p = *pixmap;
    job.rows.resize(static_cast<std::size_t>(p.height));
    if (p.hasAlpha) {
        for (int y = 0; y < p.height; ++y) job.rows[y] = p.At(0, y);
    } else {
        // Without alpha, each pixel's first 3 bytes are copied and the fourth is dropped; for
        // example, width 2 gives 6-byte rgb rows.
        job.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
        for (int y = 0; y < p.height; ++y) {
            std::uint8_t* out = job.rgb.data() + static_cast<std::size_t>(y) * p.width * 3;
            for (int x = 0; x < p.width; ++x) std::memcpy(out + x * 3, p.At(x, y), 3);
            job.rows[y] = out;
        }
    }
    const bool written = detail::RunPngWrite(job);
    // The file is closed even when writing failed, and both steps must succeed for true.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

}  // namespace testing
}  // namespace platform
