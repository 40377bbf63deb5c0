// Test fixtures: PNG bytes of any colour type written with libpng, and temporary directories.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fixtures {

// One PNG to write: rows already packed in the file's own layout (bytes per
// row as libpng expects for the colour type and depth, 16-bit samples big-endian).
struct PngPicture {
    // Width and height default to 1, so a one-row picture needs only its width and packed rows
    // set.
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;  // palette pictures
    std::vector<std::uint8_t> trns;  // palette: alpha per entry; grey/RGB: the key colour's samples
    std::vector<std::uint8_t> rows;  // height rows, packed
};

namespace detail {
// Gathers the encoded bytes from the write callback and holds one pointer per picture row for
// png_write_image.
struct Sink {
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rowPointers;
};
// libpng calls this for each run of output; the Sink arrives through the io pointer set by
// png_set_write_fn and gets the bytes appended.
inline void Write(png_structp png, png_bytep data, png_size_t n) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + n);
}
// Does nothing, since the output is already in memory.
inline void Flush(png_structp) {}

// The caller owns the tRNS key colour that is handed to libpng. Gives false if libpng reports an
// error while writing, after freeing its structs; the Sink must already hold the row pointers.
inline bool Encode(const PngPicture& picture, png_color_16& trnsColor, Sink& sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error, and this branch returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, Write, Flush);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty()) {
        png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    }
    if (!picture.trns.empty()) {
        if (picture.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, picture.trns.data(), static_cast<int>(picture.trns.size()), nullptr);
        } else {
            // A grey key uses the first byte and an RGB key uses up to three; any missing green or
            // blue sample becomes 0.
            trnsColor.gray = picture.trns[0];
            trnsColor.red = picture.trns[0];
            trnsColor.green = picture.trns.size() > 1 ? picture.trns[1] : 0;
            trnsColor.blue = picture.trns.size() > 2 ? picture.trns[2] : 0;
            png_set_tRNS(png, info, nullptr, 0, &trnsColor);
        }
    }
    png_write_info(png, info);
    // Writes all rows at once through the row pointers, and for an interlaced picture libpng
    // spreads them over the Adam7 passes.
    png_write_image(png, sink.rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace detail

// The rows are copied so that libpng gets non-const row pointers. Bytes per row are rows.size() /
// height: for example, 6 bytes at height 1 give 6, which is one RGB row two pixels wide. Gives an
// empty vector when encoding fails.
inline std::vector<std::uint8_t> EncodePng(const PngPicture& picture) {
    detail::Sink sink;
    std::vector<std::uint8_t> rows = picture.rows;
    const size_t rowBytes = rows.size() / picture.height;
    for (int y = 0; y < picture.height; ++y) sink.rowPointers.push_back(rows.data() + y * rowBytes);
    png_color_16 color{};
    if (!detail::Encode(picture, color, sink)) return {};
    return sink.bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
public:
    // mkdtemp rewrites the X characters in place, so it needs a writable, null-terminated copy of
    // the pattern.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pgtest-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        path_ = mkdtemp(buffer.data());
    }
    ~TempDir() {
        // Passing an error code makes remove_all report failure without throwing from the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted, so two objects cannot both remove the same directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Joins a file name onto the directory path and gives it as a string for the file and decoder
    // calls.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace fixtures
