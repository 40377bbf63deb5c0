// Fuzz target: PNG bytes through the libpng decoder, then masking and frame cutting of what decodes.
#include <cstddef>
#include <cstdint>

#include "decoders.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::PixmapRef pixmap = platform::detail::DecodePngMemory(data, size);
    if (pixmap && pixmap->pixels.size() <= 4u << 20) {
        platform::LoadAnimImage(pixmap, 1 + pixmap->width / 3, 1 + pixmap->height / 2, 0, 2, -1);
    }
    return 0;
}
