// PNG output through libpng's simplified write interface, which keeps no state after the call.
#include "png_writer.h"

#include <png.h>

#include <cstring>

namespace paint {

std::string WritePng(const std::string& path, int width, int height, int channels,
                     const std::vector<std::uint8_t>& pixels) {
    // The byte count is checked against width x height x channels, so a 32 x 32 RGBA picture needs
    // exactly 4096 bytes, before libpng reads the buffer.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return "bad picture size or format";
    if (pixels.size() != static_cast<size_t>(width) * height * channels)
        return "pixel buffer has the wrong size";

    png_image image;
    // The simplified API expects a zeroed png_image with only version, size and format set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A row stride of 0 has libpng take packed rows of width x channels bytes, top row first.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
        // Copy the message out before png_image_free releases what the failed write left.
        std::string message = image.message;
        png_image_free(&image);
        return message.empty() ? "libpng could not write the file" : message;
    }
    return {};
}

}  // namespace paint
