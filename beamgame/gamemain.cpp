// Start-up of quorvex: window, images, label padding, the first screen, and the exit on broken data.
#include "gamemain.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dataerror.h"
#include "globals.h"
#include "leveltable.h"
#include "platform/freeimage.h"
#include "platform/graphics.h"
#include "platform/stream.h"
#include "playscreen.h"
#include "titlescreen.h"

using namespace platform;

namespace quorvex {

namespace {

// Loads through LoadGameImage, so a missing file throws TDataError, then centres the handle so
// DrawImage at (x, y) puts the picture's middle there.
ImageRef LoadCentredImage(const String& path) {
    ImageRef image = LoadGameImage(path);
    MidHandleImage(image);
    return image;
}

}  // namespace

ImageRef LoadGameImage(const String& path) {
    const FreeImageRef decoded = LoadFreeImage(path);
    // A null result and a result without pixels are both reported as an undecodable file.
    if (!decoded || !decoded->pixmap) {
        throw TDataError(ToSystemPath(path) + ": picture is missing or cannot be decoded");
    }
    const PixmapRef copy = CopyPixmap(decoded->pixmap);
    ImageRef image = LoadImage(copy, kAutoImageFlags);
    if (!image) throw TDataError(ToSystemPath(path) + ": picture cannot be turned into an image");
    return image;
}

void LoadGameImages() {
    const String tilesetPath = u"gfx/tileset.png";
    const ImageRef tiles = LoadGameImage(tilesetPath);
    // Cut from the pixels as the image keeps them after masking.
    TilesetImage = LoadAnimImage(tiles->pixmaps[0], 32, 32, 0, 3, kAutoImageFlags);
    // A null result means the tileset could not be cut into three 32x32 frames; the message gives
    // its real size.
    if (!TilesetImage) {
        throw TDataError(ToSystemPath(tilesetPath) + ": picture holds fewer than three whole 32x32 cells (it is " +
                         std::to_string(tiles->width) + "x" + std::to_string(tiles->height) + ")");
    }
    // Loading stops at the first file that throws, so the images after it stay unset.
    LightImage = LoadCentredImage(u"gfx/quorvex.png");
    BlackHoleImage = LoadCentredImage(u"gfx/blackhole.png");
    TargetImage = LoadCentredImage(u"gfx/button.png");
    PortalToolIcon = LoadGameImage(u"gfx/Portal.png");
    MirrorToolIcon = LoadGameImage(u"gfx/Spiegel.png");
    MirrorImage = LoadCentredImage(u"gfx/mirror.png");
    PortalImage = LoadCentredImage(u"gfx/realportal.png");
    DiscoImage = LoadCentredImage(u"gfx/disko.png");
}

void FailExit(const std::string& message) {
    std::fprintf(stderr, "quorvex: %s\n", message.c_str());
    std::fflush(stderr);
    std::exit(1);
}

void PrepareGame() {
    LoadGameImages();
    // Cleared first so a second call still yields exactly 26 × 4 = 104 spaces.
    LabelPadding.clear();
    for (int i = 0; i < 26; ++i) LabelPadding += u"    ";
    // From here on each BuildLevel runs the level table's row for its level.
    PopulateLevel = ApplyLevelRow;
}

void GameMain() {
    // Only TDataError is caught and turned into exit code 1; any other exception leaves GameMain.
    try {
        AppTitle(u"Quorvex");
        Graphics(800, 600, 0, 60, 0);
        SetBlend(3);
        PrepareGame();
        auto title = std::make_shared<TTitleScreen>();
        title->Run();
    } catch (const TDataError& error) {
        FailExit(error.what());
    }
}

}  // namespace quorvex
