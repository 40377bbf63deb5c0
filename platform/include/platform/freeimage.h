// Picture decoding through FreeImage from an open stream (linked by the games that use it).
#pragma once

#include "platform/image.h"

namespace platform {

// What FreeImage decoded: the pixels as a pixmap owned by the decoder's result.
struct TFreeImage {
    PixmapRef pixmap;
};
using FreeImageRef = std::shared_ptr<TFreeImage>;

// Opens `path` as a stream and decodes it through FreeImage with read, seek
// and tell callbacks over that stream. Null when it cannot be opened or decoded;
// FreeImage's own error messages go to standard output.
FreeImageRef LoadFreeImage(const String& path);

}  // namespace platform
