// Writing 8-bit RGB and RGBA pictures as PNG files through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace paint {

// Writes width x height pixels (top row first, channels bytes per pixel: 3 for RGB, 4 for RGBA).
// Returns an empty string on success, else a message saying what failed.
std::string WritePng(const std::string& path, int width, int height, int channels,
                     const std::vector<std::uint8_t>& pixels);

}  // namespace paint
