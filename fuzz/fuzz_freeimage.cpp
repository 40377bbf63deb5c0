// Fuzz target: picture bytes through FreeImage's stream callbacks over an in-memory stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "decoders.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    (void)argv;
    // The decoder prints the library's messages to standard output; libFuzzer reports on stderr.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::FreeImageRef image =
        platform::detail::LoadFreeImageFromStream(platform::detail::MemoryStream(data, size));
    // Masking and cutting on top, for pictures of a size the games load.
    if (image && image->pixmap && image->pixmap->pixels.size() <= 4u << 20) {
        platform::LoadImage(platform::CopyPixmap(image->pixmap), -1);
    }
    return 0;
}
