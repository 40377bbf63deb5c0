// zgfx: draws a zarnet level group's tile strip "gfx.png" and background "hg.png" into its folder.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "png_writer.h"
#include "tiles.h"

int main(int argc, char** argv) {
    if (argc != 3 || !zgfx::FindTheme(argv[1])) {
        std::cerr << "usage: zgfx THEME GROUP_DIR\n"
                     "  THEME is lagerhalle or tore; writes GROUP_DIR/gfx.png (ten frames of 32 x 32)\n"
                     "  and GROUP_DIR/hg.png (a 64 x 64 background tile)\n";
        return 2;
    }
    const zgfx::Theme& theme = *zgfx::FindTheme(argv[1]);
    const std::filesystem::path dir = argv[2];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "zgfx: " << dir.string() << ": cannot create folder: " << error.message() << "\n";
        return 1;
    }
    const paint::Canvas strip = zgfx::DrawStrip(theme);
    const paint::Canvas background = zgfx::DrawBackground(theme);
    // The strip keeps its alpha; the background is opaque RGB without pure black, which would be masked.
    for (const auto& [name, failure] :
         {std::pair{"gfx.png", paint::WritePng((dir / "gfx.png").string(), strip.Width(), strip.Height(), 4,
                                               strip.ToRgba8())},
          std::pair{"hg.png", paint::WritePng((dir / "hg.png").string(), background.Width(),
                                              background.Height(), 3, background.ToRgb8NoPureBlack())}}) {
        if (!failure.empty()) {
            std::cerr << "zgfx: " << (dir / name).string() << ": " << failure << "\n";
            return 1;
        }
    }
    return 0;
}
