// A picture for the frame benchmarks: every pixel a distinct, opaque colour, none of them black.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace bench {

inline platform::PixmapRef GradientPixmap(int side) {
    platform::PixmapRef pixmap = platform::CreatePixmap(side, side, true);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = pixmap->At(x, y);
            p[0] = static_cast<std::uint8_t>(40 + x * 3);
            p[1] = static_cast<std::uint8_t>(60 + y * 3);
            p[2] = 90;
            p[3] = 255;
        }
    }
    return pixmap;
}

}  // namespace bench
