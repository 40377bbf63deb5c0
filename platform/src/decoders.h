// Picture decoders' in-memory entry points and size limits (fuzz targets and tests use them too).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/freeimage.h"
#include "platform/image.h"
#include "platform/stream.h"

namespace platform::detail {

// Pictures above this many pixels are refused before any pixel memory is taken.
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;
// Files larger than this are not read into memory for decoding.
constexpr long kMaxPictureFileBytes = 256L * 1024 * 1024;
// Deflate expands at most about 1032:1, so a picture whose raw pixel rows need
// more than this many bytes per byte of the file cannot be whole.
constexpr long long kMaxInflateRatio = 1100;

// Decodes PNG bytes into RGBA8 (any colour type); null when they do not decode.
PixmapRef DecodePngMemory(const std::uint8_t* data, std::size_t size);

// A read-only stream over a copy of the given bytes.
StreamRef MemoryStream(const std::uint8_t* data, std::size_t size);

// Decodes an open stream through FreeImage (freeimage_decoder.cpp); null on failure.
FreeImageRef LoadFreeImageFromStream(const StreamRef& stream);

}  // namespace platform::detail
