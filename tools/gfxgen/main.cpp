// gfxgen: draws the nine quorvex pictures and writes them as PNG files into a folder.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "pictures.h"
#include "png_writer.h"

// Returns 2 on a wrong argument count, 1 on the first folder or write failure, and 0 once every
// picture is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr
            << "usage: gfxgen OUTPUT_DIR\n  writes the nine quorvex pictures (tileset.png, ...) there\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing, and a folder that
    // already exists is not an error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "gfxgen: " << dir.string() << ": cannot create folder: " << error.message() << "\n";
        return 1;
    }
    for (const gfxgen::Picture& picture : gfxgen::DrawAllPictures()) {
        const paint::Canvas& c = picture.canvas;
        const std::string path = (dir / picture.fileName).string();
        // A non-empty result is taken as the failure message; pictures with alpha are written with
        // 4 RGBA channels, the others with 3 RGB channels.
        const std::string failure =
            picture.alpha ? paint::WritePng(path, c.Width(), c.Height(), 4, c.ToRgba8())
                          : paint::WritePng(path, c.Width(), c.Height(), 3, c.ToRgb8NoPureBlack());
        if (!failure.empty()) {
            std::cerr << "gfxgen: " << path << ": " << failure << "\n";
            // Stops at the first failed write, so later pictures are skipped while files already
            // written stay in the folder.
            return 1;
        }
    }
    return 0;
}
