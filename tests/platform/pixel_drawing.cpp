// Pixel tests of the OpenGL path: one real window, exact pixels read back from what was drawn.
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backend.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/testing.h"
#include "png_fixtures.h"

namespace {

using namespace platform;
namespace pt = platform::testing;

// One screen colour; alpha is never read back (the screen is opaque).
struct Rgb {
    int r = 0, g = 0, b = 0;
    // Index 0 gives r, 1 gives g and every other index b, so loops over k from 0 to 2 cover the
    // three channels.
    int operator[](int k) const { return k == 0 ? r : k == 1 ? g : b; }
    bool operator==(const Rgb&) const = default;
    // Prints as (r, g, b) so a failed expectation shows the colour.
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// The window size; the whole-window checks loop over exactly these pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

class WindowEnvironment : public ::testing::Environment {
public:
    // Runs once before the first test, and TearDown once after the last, so every test draws into
    // the same window.
    void SetUp() override {
        pt::UseHeadless(false);
        AppTitle(u"pixel tests");
        Graphics(kWidth, kHeight, 0, 60, 0);
    }
    void TearDown() override { EndGraphics(); }
};

// Registration happens during static initialisation, before the tests run; Google Test takes
// ownership of the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

class Pixels : public ::testing::Test {
protected:
    // Puts back every piece of state the tests change: white colour, full alpha, solid blend, no
    // turn or scale, zero origin. The clear to black lets Lit treat any non-black pixel as drawn,
    // and no test depends on the one before it.
    void SetUp() override {
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(kSolidBlend);
        SetRotation(0);
        SetScale(1, 1);
        SetOrigin(0, 0);
        SetClsColor(0, 0, 0);
        Cls();
    }

    // Reads the back buffer (before any Flip: after a swap it holds nothing defined).
    void Grab() { screen_ = GrabBackBuffer(); }
    // Reads the grab held in screen_, so a Grab must come first; channels run from 0 to 255.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = screen_->At(x, y);
        return {p[0], p[1], p[2]};
    }
    // Drawn means anything but black, which holds only while the clear colour is black; tests that
    // clear to another colour compare colours instead.
    bool Lit(int x, int y) const { return At(x, y) != Rgb{0, 0, 0}; }
    // Counts over the half-open rectangle x0 <= x < x1, y0 <= y < y1.
    int CountLit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += Lit(x, y) ? 1 : 0;
        }
        return n;
    }
    // Each channel may differ by at most tolerance; each failing channel reports both whole
    // colours.
    static void ExpectNear(const Rgb& got, const Rgb& want, int tolerance, const std::string& what) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got[k], want[k], tolerance) << what << ": got " << got << " want " << want;
        }
    }

    // The latest grab. Tests keep an earlier screen by copying this reference before grabbing
    // again.
    PixmapRef screen_;
};

// Builds a w x h pixmap from pixel, which returns RGBA for each position; each value is cast to a
// byte. hasAlpha goes to CreatePixmap, and the alpha byte is written either way.
template <class F>
PixmapRef MakePixmap(int w, int h, bool hasAlpha, F pixel) {
    PixmapRef p = CreatePixmap(w, h, hasAlpha);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::array<int, 4> c = pixel(x, y);
            for (int k = 0; k < 4; ++k) p->At(x, y)[k] = static_cast<std::uint8_t>(c[k]);
        }
    }
    return p;
}

// An opaque white image of w x h, loaded with the given flags.
ImageRef Solid(int w, int h, int flags = 0) {
    return LoadImage(MakePixmap(w, h, true,
                                [](int, int) {
                                    return std::array<int, 4>{255, 255, 255, 255};
                                }),
                     flags);
}

// --- shapes -------------------------------------------------------------------

TEST_F(Pixels, RectFillsExactlyItsPixels) {
    // The rectangle covers x 10 to 39 and y 20 to 34, 30 * 15 = 450 pixels; the checks below test
    // its four corners and one pixel just outside each side.
    SetColor(255, 0, 0);
    DrawRect(10, 20, 30, 15);
    Grab();
    EXPECT_EQ(CountLit(0, 0, 80, 60), 30 * 15);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 20}, {39, 20}, {10, 34}, {39, 34}}) {
        EXPECT_EQ(At(x, y), (Rgb{255, 0, 0})) << x << "," << y;
    }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{9, 20}, {10, 19}, {40, 34}, {39, 35}}) {
        EXPECT_FALSE(Lit(x, y)) << x << "," << y;
    }
}

TEST_F(Pixels, RectTurnsAndScalesAboutItsStartAndAddsTheOrigin) {
    SetRotation(90);
    SetScale(2, 1);
    SetOrigin(5, 7);
    DrawRect(100, 100, 10, 4);  // 20 x 4 after scaling, turned to point down, then moved by the origin
    Grab();
    // Turned, the rectangle covers x 101 to 104 and y 107 to 126, 4 * 20 = 80 pixels; (105, 107)
    // lies just right of the start, (104, 127) just past the scaled width, (100, 107) just past
    // the height.
    EXPECT_EQ(CountLit(60, 60, 160, 160), 80);
    // Turned clockwise: the width runs down from (105, 107); the height runs left.
    EXPECT_TRUE(Lit(104, 107));
    EXPECT_TRUE(Lit(101, 126));
    EXPECT_FALSE(Lit(105, 107));
    EXPECT_FALSE(Lit(104, 127));
    EXPECT_FALSE(Lit(100, 107));
}

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    int pixels;  // how many the line lights
};

TEST_F(Pixels, LinesPlotBothEndPoints) {
    // A line lights one pixel per step along its longer axis, plus one: (50, 10) to (70, 30)
    // lights 20 + 1 = 21, and the single point lights 1.
    const LineCase cases[] = {
        {"horizontal", 5, 5, 20, 5, 16},     {"vertical", 30, 2, 30, 40, 39},
        {"diagonal", 50, 10, 70, 30, 21},    {"backwards", 90, 30, 70, 10, 21},
        {"up-right", 100, 40, 120, 20, 21},  {"single point", 140, 50, 140, 50, 1},
        {"leftwards", 220, 60, 200, 60, 21},
    };
    for (const LineCase& c : cases) {
        Cls();
        DrawLine(static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2),
                 static_cast<float>(c.y2));
        Grab();
        EXPECT_TRUE(Lit(c.x1, c.y1)) << c.name << " start";
        EXPECT_TRUE(Lit(c.x2, c.y2)) << c.name << " end";
        EXPECT_EQ(CountLit(0, 0, kWidth, kHeight), c.pixels) << c.name;
        // One step past either end stays dark.
        const int dx = (c.x2 > c.x1) - (c.x2 < c.x1), dy = (c.y2 > c.y1) - (c.y2 < c.y1);
        // A single point has no direction, so there is nothing past either end to check.
        if (dx || dy) {
            EXPECT_FALSE(Lit(c.x2 + dx, c.y2 + dy)) << c.name << " past the end";
            EXPECT_FALSE(Lit(c.x1 - dx, c.y1 - dy)) << c.name << " before the start";
        }
    }
}

TEST_F(Pixels, OvalFillsTheEllipseInItsRectangle) {
    SetColor(0, 0, 255);
    DrawOval(100, 100, 40, 30);
    Grab();
    // The rectangle spans x 100 to 139 and y 100 to 129, centre (120, 115), radii 20 and 15; each
    // lit check lies one pixel inside an extreme. (104, 103) is off the corner: its centre gives
    // (15.5 / 20)^2 + (11.5 / 15)^2 = 1.19, above 1.
    EXPECT_EQ(At(120, 115), (Rgb{0, 0, 255}));
    EXPECT_TRUE(Lit(101, 115));
    EXPECT_TRUE(Lit(138, 115));
    EXPECT_TRUE(Lit(120, 101));
    EXPECT_TRUE(Lit(120, 128));
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{100, 100}, {139, 100}, {100, 129}, {139, 129}, {104, 103}}) {
        EXPECT_FALSE(Lit(x, y)) << "corner " << x << "," << y;
    }
    EXPECT_EQ(CountLit(0, 0, kWidth, kHeight), CountLit(100, 100, 140, 130))
        << "nothing outside the rectangle";
    // pi * 20 * 15 = 942.5 pixels.
    EXPECT_NEAR(CountLit(100, 100, 140, 130), 942, 20);
}

TEST_F(Pixels, PolyFillsATriangleWithPointsAboutZero) {
    SetColor(0, 255, 0);
    DrawPoly({10, 10, 50, 10, 10, 50});
    Grab();
    EXPECT_TRUE(Lit(11, 11));
    EXPECT_TRUE(Lit(30, 15));
    EXPECT_TRUE(Lit(12, 45));
    // The triangle's long side runs along x + y = 60 and its area is 40 * 40 / 2 = 800 pixels;
    // (35, 30) lies past that side and (9, 20) left of the x = 10 edge.
    EXPECT_FALSE(Lit(35, 30));
    EXPECT_FALSE(Lit(9, 20));
    EXPECT_NEAR(CountLit(0, 0, 60, 60), 800, 25);

    // Turned 90 degrees about (0, 0) and moved by the origin: (10,10),(50,10),(10,50) ->
    // (-10,10),(-10,50),(-50,10) + (100, 100).
    Cls();
    SetRotation(90);
    SetOrigin(100, 100);
    DrawPoly({10, 10, 50, 10, 10, 50});
    Grab();
    // The turned triangle has its right angle at (90, 110), with legs down to (90, 150) and left
    // to (50, 110); (70, 140) lies past the long side and (91, 120) right of the vertical leg.
    EXPECT_TRUE(Lit(88, 111));
    EXPECT_TRUE(Lit(88, 145));
    EXPECT_TRUE(Lit(55, 111));
    EXPECT_FALSE(Lit(70, 140));
    EXPECT_FALSE(Lit(91, 120));
}

// --- images -------------------------------------------------------------------

// 20 x 10: the left half red, the right half green.
ImageRef HalvesImage() {
    return LoadImage(
        MakePixmap(
            20, 10, true,
            [](int x, int) {
                return x < 10 ? std::array<int, 4>{255, 0, 0, 255} : std::array<int, 4>{0, 255, 0, 255};
            }),
        0);
}

TEST_F(Pixels, ImagesTurnClockwiseAboutTheirHandle) {
    ImageRef image = HalvesImage();
    // MidHandleImage moves the handle to the centre, (10, 5), the point the turn goes about.
    MidHandleImage(image);
    SetRotation(90);
    DrawImage(image, 100, 100);
    Grab();
    // Turned a quarter clockwise about (100, 100): it spans x 95..104 and y 90..109; the right half points
    // down.
    EXPECT_EQ(CountLit(60, 60, 140, 140), 200);
    // The left, red half turns to the top, y 90 to 99, and the green half to the bottom; the span
    // x 95 to 104 comes from the image's height of 10.
    EXPECT_EQ(At(95, 90), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(104, 99), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(95, 100), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(104, 109), (Rgb{0, 255, 0}));
    EXPECT_FALSE(Lit(94, 100));
    EXPECT_FALSE(Lit(105, 100));
    EXPECT_FALSE(Lit(100, 89));
    EXPECT_FALSE(Lit(100, 110));
}

TEST_F(Pixels, ImagesScaleAboutTheirHandleAndTakeTheOrigin) {
    ImageRef image = HalvesImage();
    SetImageHandle(image, 10, 5);
    SetScale(2, 3);
    SetOrigin(-50, 20);
    DrawImage(image, 250, 100);  // handle lands on (200, 120); 40 x 30 around it
    Grab();
    // The handle (10, 5) lands on 250 - 50 = 200 and 100 + 20 = 120. Scaled, the image reaches 20
    // pixels left and right and 15 up and down: x 180 to 219 and y 105 to 134, 40 * 30 = 1200
    // pixels, red left of x 200.
    EXPECT_EQ(CountLit(0, 0, kWidth, kHeight), 1200);
    EXPECT_EQ(At(180, 105), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(199, 134), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(200, 105), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(219, 134), (Rgb{0, 255, 0}));
    EXPECT_FALSE(Lit(179, 120));
    EXPECT_FALSE(Lit(220, 120));
    EXPECT_FALSE(Lit(200, 104));
    EXPECT_FALSE(Lit(200, 135));
}

TEST_F(Pixels, NegativeScaleMirrorsAboutTheHandle) {
    ImageRef image = HalvesImage();
    SetScale(-1, 1);
    DrawImage(image, 100, 50);  // handle (0, 0): mirrored to the left of x = 100
    Grab();
    // Mirrored, texel x covers screen column 99 - x: red texels 0 to 9 land on 90 to 99 and green
    // ones on 80 to 89.
    EXPECT_EQ(At(99, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(80, 59), (Rgb{0, 255, 0}));
    EXPECT_FALSE(Lit(100, 50));
    EXPECT_FALSE(Lit(79, 50));
}

TEST_F(Pixels, BlackIsTransparentOnlyInPicturesWithoutAlpha) {
    fixtures::TempDir dir;
    auto pattern = [](int x, int) {
        return x < 2 ? std::array<int, 4>{0, 0, 0, 255} : std::array<int, 4>{255, 255, 0, 255};
    };
    // The same pattern, two black columns then yellow, saved once without an alpha channel and
    // once with one.
    ASSERT_TRUE(pt::SavePixmapPng(MakePixmap(4, 4, false, pattern), dir.File("rgb.png")));
    ASSERT_TRUE(pt::SavePixmapPng(MakePixmap(4, 4, true, pattern), dir.File("rgba.png")));
    ImageRef noAlpha = LoadImage(FromSystemPath(dir.File("rgb.png")));
    ImageRef withAlpha = LoadImage(FromSystemPath(dir.File("rgba.png")));
    ASSERT_TRUE(noAlpha && withAlpha);
    SetClsColor(0, 0, 200);
    // Both blend modes must give the same result: whether black is masked depends on the picture's
    // alpha channel, not on the blend.
    for (int blend : {kMaskBlend, kAlphaBlend}) {
        Cls();
        SetBlend(blend);
        DrawImage(noAlpha, 10, 10);
        DrawImage(withAlpha, 30, 10);
        Grab();
        EXPECT_EQ(At(10, 10), (Rgb{0, 0, 200})) << "masked black shows the background, blend " << blend;
        EXPECT_EQ(At(12, 13), (Rgb{255, 255, 0})) << blend;
        EXPECT_EQ(At(30, 10), (Rgb{0, 0, 0})) << "black of an alpha picture is kept, blend " << blend;
        EXPECT_EQ(At(33, 13), (Rgb{255, 255, 0})) << blend;
    }
}

TEST_F(Pixels, FilteredImagesHaveNoDarkFringes) {
    // White on transparent black, scaled up with linear filtering: edge pixels
    // blend towards the background, never darker than it.
    ImageRef image = LoadImage(
        MakePixmap(4, 4, true,
                   [](int x, int y) {
                       const bool in = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                       return in ? std::array<int, 4>{255, 255, 255, 255} : std::array<int, 4>{0, 0, 0, 0};
                   }),
        kFilteredImage);
    // On a white background every pixel of row 66, which crosses the white square and the
    // transparent texels on either side of it, must stay pure white; blending transparent texels
    // in as black would darken the edges. At scale 8 the image spans x 50 to 81.
    SetClsColor(255, 255, 255);
    Cls();
    SetBlend(kAlphaBlend);
    SetScale(8, 8);
    DrawImage(image, 50, 50);
    Grab();
    for (int x = 50; x < 82; ++x) EXPECT_EQ(At(x, 66), (Rgb{255, 255, 255})) << x;
}

TEST_F(Pixels, ChangedPixelsShowAfterInvalidate) {
    ImageRef image = Solid(4, 4);
    DrawImage(image, 0, 0);
    // Overwrites the frame's pixels with opaque green after the first draw. The first draw is
    // already in the back buffer and stays white; only the draw after Invalidate(0) shows the new
    // pixels.
    std::memset(image->pixmaps[0]->pixels.data(), 0, image->pixmaps[0]->pixels.size());
    for (size_t i = 0; i < image->pixmaps[0]->pixels.size(); i += 4) {
        image->pixmaps[0]->pixels[i + 1] = 255;
        image->pixmaps[0]->pixels[i + 3] = 255;
    }
    image->Invalidate(0);
    DrawImage(image, 10, 0);
    Grab();
    EXPECT_EQ(At(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(10, 0), (Rgb{0, 255, 0}));
}

TEST_F(Pixels, AnimImageFramesAreTheCellsAskedFor) {
    fixtures::TempDir dir;
    // Two rows of three 4x4 cells, cell i filled with grey 40 * (i + 1).
    PixmapRef sheet = MakePixmap(12, 8, false, [](int x, int y) {
        // The cell index (y / 4) * 3 + x / 4 counts left to right, then top to bottom: cell 0 is
        // grey 40, and cell 4, the middle of the second row, grey 200.
        const int v = 40 * ((y / 4) * 3 + x / 4 + 1);
        return std::array<int, 4>{v, v, v, 255};
    });
    ASSERT_TRUE(pt::SavePixmapPng(sheet, dir.File("sheet.png")));
    // Frame f is cell f + 2, as the expected grey 40 * (f + 3) shows: cells 2, 3 and 4, the last
    // of the first row and then two of the second.
    ImageRef frames = LoadAnimImage(FromSystemPath(dir.File("sheet.png")), 4, 4, 2, 3);
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->Frames(), 3);
    for (int f = 0; f < 3; ++f) DrawImage(frames, 10.0f + 10 * f, 10, f);
    Grab();
    for (int f = 0; f < 3; ++f) {
        const int v = 40 * (f + 3);
        EXPECT_EQ(At(10 + 10 * f, 10), (Rgb{v, v, v})) << "frame " << f;
        EXPECT_EQ(At(13 + 10 * f, 13), (Rgb{v, v, v})) << "frame " << f;
    }
    // Starting at cell 4, three frames would need cell 6, past the six cells the 12 x 8 sheet
    // holds; 5 x 5 cells fit only 12 / 5 = 2 across and 8 / 5 = 1 down.
    EXPECT_FALSE(LoadAnimImage(FromSystemPath(dir.File("sheet.png")), 4, 4, 4, 3)) << "only six cells";
    EXPECT_FALSE(LoadAnimImage(FromSystemPath(dir.File("sheet.png")), 5, 5, 0, 3)) << "only two whole cells";
}

// --- blend modes and alpha ------------------------------------------------------

struct BlendCase {
    const char* name;
    int blend;
    float alpha;
    // The screen colour after the draw, allowed to differ by 1 per channel.
    Rgb expect;
};

// Background (100, 150, 200), source colour (200, 100, 50).
const BlendCase kBlendCases[] = {
    {"mask, alpha 1", kMaskBlend, 1.0f, {200, 100, 50}},
    {"mask, alpha 0.6", kMaskBlend, 0.6f, {200, 100, 50}},
    {"mask, alpha 0.4", kMaskBlend, 0.4f, {100, 150, 200}},
    {"solid, alpha 0.3", kSolidBlend, 0.3f, {200, 100, 50}},
    {"alpha, 0.5", kAlphaBlend, 0.5f, {150, 125, 125}},
    {"alpha, 0", kAlphaBlend, 0.0f, {100, 150, 200}},
    {"alpha, 3 clamps to 1", kAlphaBlend, 3.0f, {200, 100, 50}},
    {"alpha, -1 clamps to 0", kAlphaBlend, -1.0f, {100, 150, 200}},
    {"light, 1", kLightBlend, 1.0f, {255, 250, 250}},
    {"light, 0.5", kLightBlend, 0.5f, {200, 200, 225}},
    {"light, 2 clamps to 1", kLightBlend, 2.0f, {255, 250, 250}},
    {"shade, 1", kShadeBlend, 1.0f, {78, 59, 39}},
    {"shade, 0.5", kShadeBlend, 0.5f, {89, 104, 120}},
    {"shade, -2 clamps to 0", kShadeBlend, -2.0f, {100, 150, 200}},
};

TEST_F(Pixels, BlendModesOnAKnownBackground) {
    ImageRef white = Solid(8, 8, kFilteredImage);
    // Expected colours follow from background B = (100, 150, 200), source S = (200, 100, 50) and
    // alpha a clamped to 0..1. Alpha blend gives B + a(S - B), so 0.5 gives (150, 125, 125). Light
    // adds aS, capped at 255: 0.5 gives (200, 200, 225). Shade moves toward B * S / 255 = (78, 59,
    // 39): 0.5 gives (89, 104, 120). Mask draws S in full at 0.6 and nothing at 0.4, and solid
    // ignores alpha.
    for (const BlendCase& c : kBlendCases) {
        SetClsColor(100, 150, 200);
        Cls();
        SetBlend(c.blend);
        SetAlpha(c.alpha);
        SetColor(200, 100, 50);
        DrawRect(10, 10, 8, 8);
        DrawImage(white, 30, 10);
        DrawText(u"\u007f\u007f", 50, 10);  // blank glyphs draw nothing in any mode
        Grab();
        ExpectNear(At(13, 13), c.expect, 1, std::string(c.name) + " (rect)");
        ExpectNear(At(33, 13), c.expect, 1, std::string(c.name) + " (image)");
        // The text starts at x 50, so (55, 15) lies inside the first glyph cell.
        EXPECT_EQ(At(55, 15), (Rgb{100, 150, 200})) << c.name;
    }
}

TEST_F(Pixels, TheRendererDoesNotLeanOnEarlierState) {
    // Each call sets what it needs: an additive call must not leave blending on for a solid one.
    SetClsColor(100, 100, 100);
    Cls();
    SetColor(50, 50, 50);
    SetBlend(kLightBlend);
    DrawRect(0, 0, 4, 4);
    SetBlend(kSolidBlend);
    DrawRect(10, 0, 4, 4);
    SetBlend(kMaskBlend);
    SetAlpha(0.2f);
    DrawRect(20, 0, 4, 4);
    SetBlend(kAlphaBlend);
    DrawRect(30, 0, 4, 4);
    Grab();
    // Light adds 50 to 100; solid draws 50; mask at alpha 0.2 draws nothing; alpha 0.2 gives 100 +
    // 0.2 * (50 - 100) = 90.
    EXPECT_EQ(At(1, 1), (Rgb{150, 150, 150}));
    EXPECT_EQ(At(11, 1), (Rgb{50, 50, 50}));
    EXPECT_EQ(At(21, 1), (Rgb{100, 100, 100}));
    ExpectNear(At(31, 1), Rgb{90, 90, 90}, 1, "alpha 0.2");
}

// --- tiling ---------------------------------------------------------------------

struct TileCase {
    // One tile placement: the position passed to TileImage, the origin and the image handle.
    float x, y, originX, originY, handleX, handleY;
};

TEST_F(Pixels, TileImageCoversTheWindowOnItsGrid) {
    // 7 x 5 frame whose every texel is distinct.
    ImageRef image = LoadImage(MakePixmap(7, 5, true,
                                          [](int x, int y) {
                                              return std::array<int, 4>{x * 30 + 10, y * 50 + 10, 77, 255};
                                          }),
                               0);
    // The grid starts at position + origin - handle: in the second case 3 - 13 - 2 = -12 and 4 -
    // 22 - 1 = -19.
    const TileCase cases[] = {
        {0, 0, 0, 0, 0, 0}, {3, 4, -13, -22, 2, 1}, {-100, -37, -5, 0, 0, 0}, {500, 301, 17, 9, 3.0f, 4.0f}};
    for (const TileCase& c : cases) {
        SetOrigin(c.originX, c.originY);
        SetImageHandle(image, c.handleX, c.handleY);
        // Turning and scaling do not apply to tiles.
        SetRotation(33);
        SetScale(3, 0.5f);
        TileImage(image, c.x, c.y);
        Grab();
        const int gx = static_cast<int>(c.x + c.originX - c.handleX);
        const int gy = static_cast<int>(c.y + c.originY - c.handleY);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Adding the size before the second modulo keeps the texel index non-negative left
                // of or above the grid start: x = 0 with gx = 2 gives (-2 % 7 + 7) % 7 = 5.
                const int tx = ((x - gx) % 7 + 7) % 7, ty = ((y - gy) % 5 + 5) % 5;
                if (At(x, y) != Rgb{tx * 30 + 10, ty * 50 + 10, 77}) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "grid at " << gx << "," << gy;
        // Each case sets origin and handle again, so only the clear is needed between cases.
        Cls();
    }
}

TEST_F(Pixels, FilteredImagesSmoothOnlyWhenTurnedOrScaled) {
    // Columns alternate white and black: any smoothing shows as grey.
    ImageRef stripes = LoadImage(MakePixmap(4, 4, true,
                                            [](int x, int) {
                                                // Even columns are white, odd ones black; greys
                                                // counts the pixels that are none of black, white or
                                                // the blue background.
                                                const int v = x % 2 ? 0 : 255;
                                                return std::array<int, 4>{v, v, v, 255};
                                            }),
                                 kFilteredImage);
    SetClsColor(0, 0, 200);  // the background is neither black nor white
    // Looks at an 11 x 11 square from (x0 - 3, y0 - 3), which holds the 4 x 4 image and three
    // pixels around it.
    const auto greys = [this](int x0, int y0) {
        int n = 0;
        for (int y = y0 - 3; y < y0 + 8; ++y) {
            for (int x = x0 - 3; x < x0 + 8; ++x) {
                const Rgb c = At(x, y);
                if (c != Rgb{0, 0, 0} && c != Rgb{255, 255, 255} && c != Rgb{0, 0, 200}) ++n;
            }
        }
        return n;
    };
    const struct {
        float rotation, scaleX, scaleY;
        bool smooth;
    } cases[] = {{0, 1, 1, false}, {45, 1, 1, true}, {0, 1.5f, 1.5f, true}, {0, 1, 1, false}};
    for (const auto& c : cases) {
        Cls();
        SetRotation(c.rotation);
        SetScale(c.scaleX, c.scaleY);
        // A quarter pixel off the pixel grid: unturned and unscaled, each texel must still fill
        // exactly one pixel rather than spread over two.
        DrawImage(stripes, 100.25f, 100.25f);  // between pixel centres
        Grab();
        if (c.smooth) {
            EXPECT_GT(greys(100, 100), 0) << "turned " << c.rotation << " scaled " << c.scaleX;
        } else {
            EXPECT_EQ(greys(100, 100), 0) << "unturned and unscaled stays crisp";
            int white = 0;
            for (int y = 95; y < 110; ++y) {
                for (int x = 95; x < 110; ++x) white += At(x, y) == Rgb{255, 255, 255} ? 1 : 0;
            }
            EXPECT_EQ(white, 8) << "two white columns of four texels, one pixel each";
        }
    }
}

TEST_F(Pixels, FramesBeyondTheTextureLimitAreDrawnInPieces) {
    // GL_MAX_TEXTURE_SIZE is the widest texture the driver accepts, so a frame 16 texels wider
    // cannot go into one texture.
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    const int width = limit + 16;
    // Red up to the limit, green beyond; the first column blue.
    ImageRef image = CreateImage(width, 2, 1, 0);
    ASSERT_TRUE(image);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image->pixmaps[0]->At(x, y);
            p[0] = x < limit ? 255 : 0;
            p[1] = x < limit ? 0 : 255;
            p[2] = x == 0 ? 255 : 0;
            p[3] = 255;
        }
    }
    DrawImage(image, 10.0f, 50.0f);
    // Texel x lands on screen x 100 - limit + x, so texel limit, the first green one, lands on x
    // 100 and the last, limit + 15, on x 115.
    DrawImage(image, static_cast<float>(100 - limit), 10.0f);  // the seam at screen x 100
    Grab();
    // The first column holds red and blue together.
    EXPECT_EQ(At(10, 50), (Rgb{255, 0, 255}));
    EXPECT_EQ(At(11, 51), (Rgb{255, 0, 0}));
    for (int y : {10, 11}) {
        EXPECT_EQ(At(99, y), (Rgb{255, 0, 0})) << "last texel of the first piece, row " << y;
        EXPECT_EQ(At(100, y), (Rgb{0, 255, 0})) << "first texel of the second piece, row " << y;
        EXPECT_EQ(At(115, y), (Rgb{0, 255, 0})) << "last column, row " << y;
        EXPECT_EQ(At(116, y), (Rgb{0, 0, 0})) << "past the frame, row " << y;
    }
    // Row 12 lies below the image's two rows, 10 and 11.
    EXPECT_EQ(At(100, 12), (Rgb{0, 0, 0}));
}

TEST_F(Pixels, NonFiniteCoordinatesDrawNothing) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    ImageRef image = Solid(8, 8);
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"line to infinity", [] { DrawLine(10, 10, kInf, 10); }},
        {"line from NaN", [] { DrawLine(kNaN, 20, 30, 20); }},
        {"line scaled past float range",
         [] {
             // At a scale of 1e30, the end point 1e10 becomes 1e40, beyond the largest float.
             SetScale(1e30f, 1e30f);
             DrawLine(10, 30, 1e10f, 30);
         }},
        {"rect of infinite width", [] { DrawRect(10, 10, kInf, 5); }},
        {"oval at NaN", [] { DrawOval(kNaN, 10, 20, 20); }},
        {"oval of infinite size", [] { DrawOval(10, 10, kInf, kInf); }},
        {"poly with a NaN point",
         [] {
             DrawPoly({10, 10, 50, 10, kNaN, 50});
         }},
        {"image at infinity", [image] { DrawImage(image, kInf, 10); }},
        {"image turned by NaN",
         [image] {
             SetRotation(kNaN);
             DrawImage(image, 10, 10);
         }},
        {"tile at NaN", [image] { TileImage(image, kNaN, 0); }},
        {"text under an infinite origin",
         [] {
             SetOrigin(-kInf, 0);
             DrawText(u"AB", 10, 10);
         }},
    };
    for (const auto& c : cases) {
        Cls();
        c.draw();
        // Some cases change scale, rotation or origin; they are set back after each draw so the
        // next case starts from the defaults.
        SetScale(1, 1);
        SetRotation(0);
        SetOrigin(0, 0);
        Grab();
        EXPECT_EQ(CountLit(0, 0, kWidth, kHeight), 0) << c.name;
    }
}

TEST_F(Pixels, TilesFarOffStillLandOnTheirGrid) {
    // A far-off start used to lose the grid to rounding (or never reach the window).
    ImageRef image = LoadImage(
        MakePixmap(
            7, 4, true,
            [](int x, int) {
                return x == 0 ? std::array<int, 4>{255, 255, 255, 255} : std::array<int, 4>{0, 0, 0, 255};
            }),
        0);
    TileImage(image, 1e9f, 0);  // a float exactly; 1e9 = 7 * 142857142 + 6
    Grab();
    // Copies start every 7 pixels back from 1e9, so texel 0, the one white column, falls on each x
    // with x % 7 == 6 and nothing else is lit.
    for (int x = 0; x < 40; ++x) EXPECT_EQ(Lit(x, 1), x % 7 == 6) << x;
}

// How a tile fixture's texels look and the blend mode it is drawn with.
enum class TileLook { Opaque, Masked, HalfTransparent };

// Texel colours that differ from their neighbours' in every channel, so a grid
// off by one texel shows wherever it lands; black (masked away) on every third diagonal.
ImageRef TileFixture(int w, int h, TileLook look) {
    const auto colour = [look](int x, int y) {
        // In the masked look every texel with (x + 2y) % 3 == 1, such as (1, 0), (0, 2) or (2, 1),
        // is pure black, so masking removes it.
        if (look == TileLook::Masked && (x + 2 * y) % 3 == 1) return std::array<int, 4>{0, 0, 0, 255};
        // The half-transparent look alternates alpha 96 and 160 in a checkerboard.
        const int alpha = look == TileLook::HalfTransparent ? 96 + 64 * ((x + y) % 2) : 255;
        // Each channel is 20 plus a value below 230, so 20 to 249 and never black; texel (1, 0),
        // for instance, is (117, 73, 49).
        return std::array<int, 4>{20 + (x * 97 + y * 31) % 230, 20 + (x * 53 + y * 151) % 230,
                                  20 + (x * 29 + y * 71) % 230, alpha};
    };
    // The masked look is loaded without an alpha channel and with kMaskedImage; the other two keep
    // their alpha.
    return LoadImage(MakePixmap(w, h, look != TileLook::Masked, colour),
                     look == TileLook::Masked ? kMaskedImage : 0);
}

// The texel along one axis that a copy of the frame starting at `start` puts under
// the centre of pixel p: copies lie end to end on start's grid, and the copy
// whose span [start, start + size) holds the centre gives its texel there.
int TileTexel(double start, int p, int size) {
    // floor picks the copy whose span holds the centre p + 0.5. In C++ the remainder takes the
    // sign of the left operand, hence the correction: start 7.6, p 0, size 3 gives floor(-7.1) =
    // -8, -8 % 3 = -2, then texel 1.
    const int texel = static_cast<int>(std::floor(p + 0.5 - start)) % size;
    return texel < 0 ? texel + size : texel;
}

// The screen colour a texel (straight RGBA, as the pixmap holds it) gives over the background.
Rgb OverBackground(const std::uint8_t* texel, const Rgb& background, int blend) {
    // Mask blend keeps a texel with alpha of at least 128 in full and drops the rest; alpha blend
    // adds the premultiplied texel, rounded, to the background times (255 - a), truncated, and
    // callers allow 1 per channel for that; any other blend shows the texel's own colour.
    const int a = texel[3];
    switch (blend) {
        case kMaskBlend:
            return a >= 128 ? Rgb{texel[0], texel[1], texel[2]} : background;
        case kAlphaBlend: {
            // The texture holds premultiplied colour.
            const auto mix = [&](int k) {
                // For texel 200 at alpha 96 over background 30: (19200 + 127) / 255 = 75, plus
                // 4770 / 255 = 18, gives 93.
                return (texel[k] * a + 127) / 255 + background[k] * (255 - a) / 255;
            };
            return {mix(0), mix(1), mix(2)};
        }
        default:
            return {texel[0], texel[1], texel[2]};
    }
}

TEST_F(Pixels, TilesAtFractionalStartsShowTheTexelUnderEachPixelCentre) {
    const struct { int w, h; } sizes[] = {{1, 1}, {3, 5}, {64, 64}};
    const struct {
        const char* name;
        TileLook look;
        int blend;
    } looks[] = {{"opaque, solid", TileLook::Opaque, kSolidBlend},
                 {"masked, mask blend", TileLook::Masked, kMaskBlend},
                 {"half transparent, alpha blend", TileLook::HalfTransparent, kAlphaBlend}};
    // No start lies within a 256th of a pixel of a half: there a pixel centre falls on a texel's edge.
    const TileCase cases[] = {
        {0.25f, 0.75f, 0, 0, 0, 0},
        {0.75f, 0.25f, 0, 0, 0, 0},
        {-0.3f, 7.6f, 0, 0, 0, 0},
        {7.6f, -0.3f, 0, 0, 0, 0},
        {0.25f, 0.75f, -13.6f, 5.2f, 2, 1},
        {-0.3f, 7.6f, 10.5f, -3.25f, 1.5f, 2.5f},
        {100.75f, -40.25f, 0.6f, 0.6f, 0.25f, 0.1f},
    };
    const Rgb background{30, 90, 200};
    SetClsColor(background.r, background.g, background.b);
    for (const auto& size : sizes) {
        for (const auto& look : looks) {
            ImageRef image = TileFixture(size.w, size.h, look.look);
            const TPixmap& texels = *image->pixmaps[0];
            // Only alpha blending rounds, so it alone gets a tolerance of 1; opaque and masked
            // tiles must match exactly.
            const int tolerance = look.blend == kAlphaBlend ? 1 : 0;
            for (const TileCase& c : cases) {
                Cls();
                SetBlend(look.blend);
                SetOrigin(c.originX, c.originY);
                SetImageHandle(image, c.handleX, c.handleY);
                TileImage(image, c.x, c.y);
                Grab();
                // The start is summed in double from the float inputs and gives each pixel's
                // texel: in the fifth case 0.25 - 13.6 - 2, about -15.35.
                const double startX = static_cast<double>(c.x) + c.originX - c.handleX;
                const double startY = static_cast<double>(c.y) + c.originY - c.handleY;
                int wrong = 0;
                std::string first;
                for (int y = 0; y < kHeight; ++y) {
                    // ty depends only on the row, so it is found once per row.
                    const int ty = TileTexel(startY, y, size.h);
                    for (int x = 0; x < kWidth; ++x) {
                        const Rgb want = OverBackground(texels.At(TileTexel(startX, x, size.w), ty),
                                                        background, look.blend);
                        const Rgb got = At(x, y);
                        bool off = false;
                        for (int k = 0; k < 3; ++k) off = off || std::abs(got[k] - want[k]) > tolerance;
                        // Only the first wrong pixel is described, so a failure reports one pixel
                        // and the count.
                        if (off && wrong++ == 0) {
                            std::ostringstream where;
                            where << " first at " << x << "," << y << ": got " << got << " want " << want;
                            first = where.str();
                        }
                    }
                }
                EXPECT_EQ(wrong, 0) << size.w << "x" << size.h << " " << look.name << ", start " << startX
                                    << "," << startY << first;
            }
        }
    }
}

TEST_F(Pixels, TilesStartingOnAHalfPixelShowEveryTexelOnceACopy) {
    // Pixel centres lie on the copies' texel edges here; the copy starting at a
    // centre gives it its first texel, and the next pixels the texels after it.
    const std::pair<float, float> starts[] = {{0.5f, 0.5f}, {-2.5f, 100.5f}, {100.5f, -0.5f}};
    for (auto [w, h] : std::vector<std::pair<int, int>>{{3, 5}, {64, 64}}) {
        ImageRef image = TileFixture(w, h, TileLook::Opaque);
        const TPixmap& texels = *image->pixmaps[0];
        for (auto [x, y] : starts) {
            Cls();
            // With no origin or handle the start is the position passed. At -2.5, pixel 0's centre
            // lies 3.0 texels in, exactly on an edge; floor gives texel 3 of the copy there, or
            // texel 0 of the next copy when the width is 3.
            TileImage(image, x, y);
            Grab();
            int wrong = 0;
            for (int py = 0; py < kHeight; ++py) {
                for (int px = 0; px < kWidth; ++px) {
                    const std::uint8_t* t = texels.At(TileTexel(x, px, w), TileTexel(y, py, h));
                    // The opaque look with the solid blend from SetUp, so every pixel must equal
                    // its texel exactly.
                    wrong += At(px, py) != Rgb{t[0], t[1], t[2]};
                }
            }
            EXPECT_EQ(wrong, 0) << w << "x" << h << " from " << x << "," << y;
        }
    }
}

TEST_F(Pixels, ImagesStillClampAtTheirEdgesAfterATileAndTilesStayCrispAfterASmoothDraw) {
    // Quadrants red, green (top), blue, white (bottom): a scaled, smoothed draw whose
    // edges wrapped round would mix the far side into the edge pixels.
    ImageRef image = LoadImage(
        MakePixmap(4, 4, true,
                   [](int x, int y) {
                       // q numbers the quadrants: 0 red top left, 1 green top right, 2 blue bottom
                       // left, 3 white bottom right.
                       const int q = (y < 2 ? 0 : 2) + (x < 2 ? 0 : 1);
                       const std::array<int, 4> colours[] = {
                           {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
                       return colours[q];
                   }),
        kFilteredImage);
    // In the second round the tile follows a smoothed, scaled draw and the scaled draw follows a
    // tile, so sampling state left by either would show.
    for (int round = 0; round < 2; ++round) {
        Cls();
        SetScale(1, 1);
        TileImage(image, 0.25f, 0.75f);
        Grab();
        // Start (0.25, 0.75): pixel (0, 0) shows texel (0, 3), blue; (0, 1) texel (0, 0), red.
        EXPECT_EQ(At(0, 0), (Rgb{0, 0, 255})) << "round " << round;
        EXPECT_EQ(At(0, 1), (Rgb{255, 0, 0})) << "round " << round;
        // (6, 1) gets texel (floor(6.25) % 4, floor(0.75)) = (2, 0), green; (6, 4) gets texel (2,
        // 3), white.
        EXPECT_EQ(At(6, 1), (Rgb{0, 255, 0})) << "round " << round;
        EXPECT_EQ(At(6, 4), (Rgb{255, 255, 255})) << "round " << round;
        Cls();
        SetScale(8, 8);
        DrawImage(image, 40, 40);  // spans 40..71 x 40..71
        Grab();
        // The corner pixels show pure quadrant colours only if sampling clamps at the image's
        // edges; wrapping would blend in the opposite side.
        EXPECT_EQ(At(40, 40), (Rgb{255, 0, 0})) << "round " << round;
        EXPECT_EQ(At(71, 40), (Rgb{0, 255, 0})) << "round " << round;
        EXPECT_EQ(At(40, 71), (Rgb{0, 0, 255})) << "round " << round;
        EXPECT_EQ(At(71, 71), (Rgb{255, 255, 255})) << "round " << round;
    }
}

// --- text -----------------------------------------------------------------------

TEST_F(Pixels, GlyphsLandInTheirCellsEightPixelsApart) {
    SetColor(255, 0, 0);
    DrawText(u"A\u00e4g", 40, 50);  // the umlaut is skipped: g follows A directly
    Grab();
    const String drawn = u"Ag";
    for (int i = 0; i < 2; ++i) {
        // GlyphRows gives 16 bytes per character, one per row, the most significant bit being the
        // leftmost of the 8 columns.
        const std::uint8_t* rows = detail::GlyphRows(drawn[i]);
        int on = 0;
        for (int row = 0; row < 16; ++row) {
            for (int col = 0; col < 8; ++col) {
                const bool set = rows[row] & (0x80 >> col);
                on += set;
                EXPECT_EQ(At(40 + 8 * i + col, 50 + row), set ? (Rgb{255, 0, 0}) : (Rgb{0, 0, 0}))
                    << "glyph " << i << " row " << row << " col " << col;
            }
        }
        EXPECT_GT(on, 10) << "the glyph table has a picture for " << static_cast<char>(drawn[i]);
    }
    // Nothing is drawn past the two 8-pixel cells, which end at x 56, so the umlaut took no cell.
    EXPECT_EQ(CountLit(56, 40, 80, 80), 0);
    // TextWidth also counts only the two drawn glyphs, 2 * 8.
    EXPECT_EQ(TextWidth(u"A\u00e4g"), 16);
}

TEST_F(Pixels, TextTurnsAboutItsStart) {
    DrawText(u"I", 100, 100);
    Grab();
    // The pixels of "I" in its 8 x 16 cell at (100, 100), drawn upright.
    int upright = CountLit(100, 100, 108, 116);
    ASSERT_GT(upright, 0);
    Cls();
    SetRotation(180);
    DrawText(u"I", 100, 100);  // now spans x 92..99, y 84..99
    Grab();
    // Turned 180 degrees about (100, 100), the cell maps to x 92 to 99 and y 84 to 99; the lit
    // count must match, and nothing may be lit elsewhere.
    EXPECT_EQ(CountLit(92, 84, 100, 100), upright);
    EXPECT_EQ(CountLit(0, 0, kWidth, kHeight), upright);
}

// --- draws at and beyond the window's edges ------------------------------------------

// Where a partly visible draw goes, with the turn or mirror that brings it in; the
// draw's own width and height times perWidth and perHeight are added to x and y.
struct EdgePlacement {
    const char* name;
    // originY is passed as the y origin; perWidth and perHeight let one placement fit shapes of
    // any size.
    float x, y, rotation, scaleX, originY;
    float perWidth = 0, perHeight = 0;
};

// In "four columns over the left edge", perWidth -1 moves the draw left by its width: a 12-wide
// image starts at 4 - 12 = -8 and shows 4 columns. Turned 180 degrees, a draw runs left and up
// from its start, and scale -1 runs it left.
const EdgePlacement kEdgePlacements[] = {
    {"over the left edge", -5, 40, 0, 1, 0},
    {"four columns over the left edge", 4, 80, 0, 1, 0, -1, 0},
    {"over the right edge", kWidth - 4, 60, 0, 1, 0},
    {"over the top edge", 100, -3, 0, 1, 0},
    {"over the bottom edge", 120, kHeight - 6, 0, 1, 0},
    {"right of the window, turned back in", kWidth + 3, 100, 180, 1, 0},
    {"below the window, turned up into it", 150, kHeight + 3, 270, 1, 0},
    {"right of the window, mirrored back in", kWidth + 5, 20, 0, -1, 0},
    {"over the bottom edge by the origin", 200, -7, 0, 1, kHeight},
};

// Placements that reach exactly one pixel into the window.
const EdgePlacement kOnePixelPlacements[] = {
    {"one column over the left edge", 1, 40, 0, 1, 0, -1, 0},
    {"one column over the right edge", kWidth - 1, 60, 0, 1, 0},
    {"one row over the top edge", 100, 1, 0, 1, 0, 0, -1},
    {"one row over the bottom edge", 120, kHeight - 1, 0, 1, 0},
    {"turned back one column in from the right", kWidth - 1, 100, 180, 1, 0, 1, 1},
    {"turned back one row in from below", 150, kHeight - 1, 180, 1, 0, 1, 1},
    {"mirrored back one column in from the right", kWidth - 1, 20, 0, -1, 0, 1, 0},
};

// The local pixel (in the draw's own unturned, unscaled space) whose centre lands on the
// centre of window pixel (x, y); placements turn by quarters only, so no centre meets an edge.
std::pair<int, int> LocalPixel(const EdgePlacement& p, float px, float py, int x, int y) {
    // Inverts the turn for each window pixel. cos and sin are rounded to exactly -1, 0 or 1, so no
    // floating error moves a centre across a pixel edge. Turned 180 degrees from px 323, window x
    // 319 gives dx = -3.5 and local x floor(3.5) = 3.
    const double radians = p.rotation * 3.14159265358979323846 / 180;
    const double c = std::round(std::cos(radians)), s = std::round(std::sin(radians));
    // Only the y origin enters, since the placements set no x origin.
    const double dx = x + 0.5 - px, dy = y + 0.5 - (py + p.originY);
    // Dividing by scaleX undoes the mirror: with scale -1, local x 3 lies 3.5 pixels left of the
    // start.
    return {static_cast<int>(std::floor((c * dx + s * dy) / p.scaleX)),
            static_cast<int>(std::floor(c * dy - s * dx))};
}

TEST_F(Pixels, DrawsPartlyOutsideTheWindowDrawTheirInsidePart) {
    ImageRef image = TileFixture(12, 8, TileLook::Opaque);
    const Rgb rectColour{200, 60, 30}, textColour{255, 255, 0};
    const String text = u"AB";
    const struct {
        const char* name;
        int width, height;
        std::function<void(float x, float y)> draw;
        // The colour the draw gives its local pixel (lx, ly), or none where it leaves the background.
        std::function<std::optional<Rgb>(int lx, int ly)> local;
    } shapes[] = {
        {"image", 12, 8, [&](float x, float y) { DrawImage(image, x, y); },
         [&](int lx, int ly) -> std::optional<Rgb> {
             // Outside the image local answers nullopt, and the background must remain there.
             if (lx < 0 || ly < 0 || lx >= 12 || ly >= 8) return std::nullopt;
             const std::uint8_t* t = image->pixmaps[0]->At(lx, ly);
             return Rgb{t[0], t[1], t[2]};
         }},
        {"rect", 10, 30,
         [&](float x, float y) {
             SetColor(rectColour.r, rectColour.g, rectColour.b);
             DrawRect(x, y, 10, 30);
         },
         [&](int lx, int ly) -> std::optional<Rgb> {
             if (lx < 0 || ly < 0 || lx >= 10 || ly >= 30) return std::nullopt;
             return rectColour;
         }},
        {"text", 16, 16,
         [&](float x, float y) {
             SetColor(textColour.r, textColour.g, textColour.b);
             DrawText(text, x, y);
         },
         [&](int lx, int ly) -> std::optional<Rgb> {
             if (lx < 0 || ly < 0 || lx >= 16 || ly >= 16) return std::nullopt;
             // A text pixel is drawn only where its glyph bit is set; lx / 8 picks the character
             // and lx % 8 the column.
             if (!(detail::GlyphRows(text[lx / 8])[ly] & (0x80 >> (lx % 8)))) return std::nullopt;
             return textColour;
         }},
    };
    for (const auto& shape : shapes) {
        std::vector<EdgePlacement> placements(std::begin(kEdgePlacements), std::end(kEdgePlacements));
        // A glyph cell's outer rows and columns are blank, so text one pixel in shows nothing.
        if (shape.local(0, 0)) {
            // Only the image and the rectangle draw their corner pixel and get the one-pixel
            // placements; for text, drawn would stay 0 and fail the check below.
            placements.insert(placements.end(), std::begin(kOnePixelPlacements),
                              std::end(kOnePixelPlacements));
        }
        for (const EdgePlacement& p : placements) {
            // For text 16 wide, "turned back one column in from the right" gives px = 319 + 16 =
            // 335; turned 180 degrees it covers x 319 to 334, one column inside.
            const float px = p.x + p.perWidth * shape.width, py = p.y + p.perHeight * shape.height;
            Cls();
            SetRotation(p.rotation);
            SetScale(p.scaleX, 1);
            SetOrigin(0, p.originY);
            shape.draw(px, py);
            // State is reset before the grab so the next placement starts unturned, unscaled and
            // with no origin.
            SetRotation(0);
            SetScale(1, 1);
            SetOrigin(0, 0);
            Grab();
            int drawn = 0, wrong = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const auto [lx, ly] = LocalPixel(p, px, py, x, y);
                    const std::optional<Rgb> want = shape.local(lx, ly);
                    drawn += want ? 1 : 0;
                    // A pixel with nothing expected must stay black, the clear colour.
                    wrong += At(x, y) != want.value_or(Rgb{0, 0, 0});
                }
            }
            EXPECT_GT(drawn, 0) << shape.name << " " << p.name << " reaches into the window";
            EXPECT_EQ(wrong, 0) << shape.name << " " << p.name;
        }
    }
}

TEST_F(Pixels, ShapesPartlyOutsideTheWindowDrawWhatTheSameShapeInsideDraws) {
    // Moved by whole pixels a shape covers the same pixels, so a copy drawn well
    // inside tells which pixels the part inside the window must light.
    const struct {
        const char* name;
        std::function<void(float dx, float dy)> draw;
    } shapes[] = {
        {"oval", [](float dx, float dy) { DrawOval(dx, dy, 40, 30); }},
        {"poly",
         [](float dx, float dy) {
             DrawPoly({dx + 3, dy, dx + 37, dy + 9, dx + 20, dy + 29});
         }},
        {"line", [](float dx, float dy) { DrawLine(dx, dy + 2, dx + 39, dy + 27); }},
        {"turned oval",
         [](float dx, float dy) {
             SetRotation(30);
             DrawOval(dx + 10, dy, 36, 20);
             SetRotation(0);
         }},
        // Its corners run from 0.9 to 22.1 across, the far right one not diagonal to its start.
        {"rect turned 45 degrees",
         [](float dx, float dy) {
             SetRotation(45);
             DrawRect(dx + 15, dy, 10, 20);
             SetRotation(0);
         }},
    };
    // Where the shape's 40 x 30 box goes: across each edge and corner; at -19 only the
    // turned rect's right corner reaches in.
    const std::pair<int, int> shifts[] = {{-17, 50},         {-19, 60},          {kWidth - 22, 90},
                                          {60, -13},         {200, kHeight - 9}, {-15, kHeight - 20},
                                          {kWidth - 25, -12}};
    const int insideX = 140, insideY = 100;
    for (const auto& shape : shapes) {
        Cls();
        shape.draw(insideX, insideY);
        Grab();
        // Keeps the reference draw at (140, 100), wholly inside the window, while later grabs
        // replace screen_.
        const PixmapRef inside = screen_;
        for (auto [sx, sy] : shifts) {
            Cls();
            shape.draw(static_cast<float>(sx), static_cast<float>(sy));
            Grab();
            int drawn = 0, wrong = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    // Window pixel (x, y) of the shifted draw matches (x - sx + 140, y - sy + 100)
                    // of the reference; inBox keeps the reads inside the reference grab.
                    const int ix = x - sx + insideX, iy = y - sy + insideY;
                    const bool inBox = ix >= 0 && iy >= 0 && ix < kWidth && iy < kHeight;
                    // Shapes are drawn in the white colour from SetUp, so a non-zero red channel
                    // means lit in the reference.
                    const bool want = inBox && inside->At(ix, iy)[0] != 0;
                    drawn += want;
                    wrong += Lit(x, y) != want;
                }
            }
            EXPECT_GT(drawn, 0) << shape.name << " at " << sx << "," << sy << " reaches into the window";
            EXPECT_EQ(wrong, 0) << shape.name << " at " << sx << "," << sy;
        }
    }
}

// Every kind of draw placed wholly beyond one of the window's edges, `gap` pixels
// off it (0: touching it), and some far off.
std::vector<std::pair<const char*, std::function<void()>>> DrawsWhollyOutside(const ImageRef& image,
                                                                              float gap) {
    // The lambdas copy gap, w, h and image. Some change rotation, scale or origin and leave them
    // for the caller to reset; the handle case resets its own handle, since the caller does not.
    const float w = kWidth, h = kHeight;
    return {
        {"rect left of the window", [=] { DrawRect(-10 - gap, 50, 10, 5); }},
        {"rect right of the window", [=] { DrawRect(w + gap, 10, 5, 5); }},
        {"rect above the window", [=] { DrawRect(10, -5 - gap, 5, 5); }},
        {"rect below the window", [=] { DrawRect(10, h + gap, 5, 5); }},
        {"rect far off", [] { DrawRect(-1e7f, 3e6f, 50, 50); }},
        {"rect turned out over the left edge",
         [=] {
             // Turned 180 degrees, the rectangle runs left and up from (-gap, 30), so at gap 0 it
             // ends on the left edge.
             SetRotation(180);
             DrawRect(-gap, 30, 20, 20);
         }},
        {"oval left of the window", [=] { DrawOval(-40 - gap, 10, 40, 20); }},
        {"oval below the window", [=] { DrawOval(100, h + gap, 40, 20); }},
        {"line left of the window", [=] { DrawLine(-5 - gap, 10, -1 - gap, 100); }},
        {"line right of the window", [=] { DrawLine(w + gap, 0, w + 50, h); }},
        {"poly above the window",
         [=] {
             DrawPoly({0, -30 - gap, 50, -30 - gap, 25, -1 - gap});
         }},
        {"poly moved off by the origin",
         [=] {
             SetOrigin(0, h + gap);
             DrawPoly({0, 0, 50, 0, 25, 30});
         }},
        {"image left of the window", [=] { DrawImage(image, -12 - gap, 0); }},
        {"image turned out over the left edge",
         [=] {
             SetRotation(180);
             DrawImage(image, -gap, 50);
         }},
        {"image mirrored out over the left edge",
         [=] {
             // Mirrored at scale -2, the 12-wide image spans 24 pixels left of -gap.
             SetScale(-2, 1);
             DrawImage(image, -gap, 70);
         }},
        {"image below the window", [=] { DrawImage(image, 50, h + gap); }},
        {"image whose handle puts it right of the window",
         [=] {
             // A handle of -10 puts the image 10 pixels right of the position, so its left edge
             // falls at w + gap.
             SetImageHandle(image, -10, 0);
             DrawImage(image, w - 10 + gap, 20);
             SetImageHandle(image, 0, 0);
         }},
        {"image far off", [=] { DrawImage(image, 1e6f, 1e6f); }},
        {"text left of the window", [=] { DrawText(u"AB", -16 - gap, 100); }},
        {"text beyond the bottom right corner", [=] { DrawText(u"AB", w + gap, h + gap); }},
        {"text turned out over the left edge",
         [=] {
             SetRotation(90);
             DrawText(u"AB", -gap, 100);
         }},
        {"text scaled up, above the window",
         [=] {
             // Scaled by 4, the 16-pixel glyph cells are 64 tall, so they end at -gap.
             SetScale(4, 4);
             DrawText(u"AB", 100, -64 - gap);
         }},
    };
}

TEST_F(Pixels, DrawsWhollyOutsideTheWindowChangeNoPixel) {
    ImageRef image = TileFixture(12, 8, TileLook::Opaque);
    SetClsColor(30, 90, 200);
    // Gap 0 touches the edge, 0.5 is half a pixel off and 4 well clear; each draw is tried with
    // solid and with alpha blend.
    for (float gap : {0.0f, 0.5f, 4.0f}) {
        for (const auto& [name, draw] : DrawsWhollyOutside(image, gap)) {
            for (int blend : {kSolidBlend, kAlphaBlend}) {
                Cls();
                SetBlend(blend);
                draw();
                SetRotation(0);
                SetScale(1, 1);
                SetOrigin(0, 0);
                Grab();
                int changed = 0;
                for (int y = 0; y < kHeight; ++y) {
                    // The clear colour is (30, 90, 200), so any other pixel was changed by the
                    // draw.
                    for (int x = 0; x < kWidth; ++x) changed += At(x, y) != Rgb{30, 90, 200};
                }
                EXPECT_EQ(changed, 0) << name << ", " << gap << " off, blend " << blend;
            }
        }
    }
}

TEST_F(Pixels, ImagesDrawnWhollyOutsideTheWindowAreNotUploaded) {
    ImageRef image = TileFixture(12, 8, TileLook::Opaque);
    // The frame counts as uploaded once textures holds a texture for it.
    const auto uploaded = [&image] { return !image->textures.empty() && image->textures[0] != nullptr; };
    // Beyond the few pixels' slack the renderer allows for rounding.
    for (const auto& [name, draw] : DrawsWhollyOutside(image, 4)) {
        image->Invalidate(0);
        draw();
        SetRotation(0);
        SetScale(1, 1);
        SetOrigin(0, 0);
        EXPECT_FALSE(uploaded()) << "after the " << name;
    }
    // The 12-wide image at x -11 shows only its last column, at x 0.
    DrawImage(image, -11, 0);  // one column inside
    EXPECT_TRUE(uploaded()) << "a draw that reaches the window uploads its frame";
}

// --- grabbing -------------------------------------------------------------------

TEST_F(Pixels, GrabbedImageDrawsBackTheSamePixelsOpaque) {
    SetColor(255, 0, 0);
    DrawRect(20, 10, 20, 10);
    SetColor(0, 128, 255);
    DrawOval(30, 15, 25, 20);
    SetColor(255, 255, 255);
    DrawLine(20, 39, 59, 10);
    Grab();
    // The reference screen; the grab below covers x 20 to 59 and y 10 to 39, where all three
    // shapes lie.
    PixmapRef before = screen_;

    ImageRef image = CreateImage(40, 30, 1, kDynamicImage);
    GrabImage(image, 20, 10);
    // Alpha is every fourth byte, starting at offset 3.
    for (size_t i = 3; i < image->pixmaps[0]->pixels.size(); i += 4) {
        ASSERT_EQ(image->pixmaps[0]->pixels[i], 255) << "every grabbed pixel is opaque";
    }
    Cls();
    SetBlend(kAlphaBlend);
    SetColor(255, 255, 255);
    // With alpha blend and a white colour the opaque texels come back unchanged, so the 80 x 60
    // area, black outside the grab on both screens, must match byte for byte.
    DrawImage(image, 20, 10);
    Grab();
    int differing = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) differing += std::memcmp(before->At(x, y), screen_->At(x, y), 3) != 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(Pixels, GrabbingPastTheEdgeGivesOpaqueBlackThere) {
    SetColor(10, 20, 30);
    DrawRect(0, 0, kWidth, kHeight);
    ImageRef image = CreateImage(10, 10, 2, kDynamicImage);
    // Grabs from (316, -3) into frame 1: texel (0, 3) is screen (316, 0) and (3, 9) is (319, 6);
    // texel x 4 is screen x 320 and texel y 2 is screen y -1, both outside the window and so
    // opaque black.
    GrabImage(image, kWidth - 4, -3, 1);
    const TPixmap& p = *image->pixmaps[1];
    EXPECT_EQ(p.At(0, 3)[0], 10);
    EXPECT_EQ(p.At(3, 9)[2], 30);
    EXPECT_EQ(p.At(4, 5)[0], 0);
    EXPECT_EQ(p.At(0, 2)[0], 0);
    EXPECT_EQ(p.At(9, 0)[3], 255);
    EXPECT_EQ(image->pixmaps[0]->At(0, 0)[3], 0) << "other frames untouched";
}

// --- a whole scene, to look at -----------------------------------------------------

TEST_F(Pixels, FramesLargerThanTheWindowDrawExactlyAcrossTheirPiecesAndUploadOnlyWhatShows) {
    // 2600 x 1200 is cut into pieces; every texel tells where it lies.
    constexpr int kW = 2600, kH = 1200;
    // Red holds x mod 256, green y mod 256, blue 16 * (x / 256) + y / 256, so every texel of the
    // frame has its own colour; texel (513, 300), for instance, is (1, 44, 33).
    const auto texel = [](int x, int y) { return Rgb{x & 255, y & 255, ((x >> 8) * 16 + (y >> 8)) & 255}; };
    ImageRef image = CreateImage(kW, kH, 1, kDynamicImage);
    ASSERT_TRUE(image);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = image->pixmaps[0]->At(x, y);
            const Rgb c = texel(x, y);
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = 255;
        }
    }
    // Each view crosses a seam of the pieces (every 512 texels) both ways.
    const struct { int x, y; } views[] = {{-1000, -500}, {-2400, -1000}, {-20, -400}};
    int uploadedBefore = 0;
    for (const auto& view : views) {
        Cls();
        // View (-1000, -500) shows texels 1000 to 1319 across and 500 to 739 down, crossing the
        // seams at 1024 and 512.
        DrawImage(image, static_cast<float>(view.x), static_cast<float>(view.y));
        Grab();
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int tx = x - view.x, ty = y - view.y;
                // Texels past the frame's right or bottom edge, as at view x -2400 where tx
                // reaches 2719, leave the black background.
                const Rgb want = tx < kW && ty < kH ? texel(tx, ty) : Rgb{0, 0, 0};
                wrong += At(x, y) != want ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "view at " << view.x << ", " << view.y;
        // The count of frame 0's pieces uploaded so far must grow with each view, since each view
        // brings pieces the views before it did not show.
        const int uploaded = detail::UploadedPieces(*image, 0);
        EXPECT_GT(uploaded, uploadedBefore) << "the pieces that came into view";
        uploadedBefore = uploaded;
    }
    // Three views of at most four pieces each, of the frame's 6 x 3.
    EXPECT_LE(uploadedBefore, 12);
}

TEST_F(Pixels, FilteredFramesWiderThanAPieceSmoothAcrossWhereAPieceWouldEnd) {
    // Black up to column 512, white from there: scaled up, a smoothed frame shows greys at the step; a
    // frame cut at 512 into textures that each clamp at their edge would show a hard step there.
    ImageRef image = LoadImage(MakePixmap(2100, 8, true,
                                          [](int x, int) {
                                              const int v = x < 512 ? 0 : 255;
                                              return std::array<int, 4>{v, v, v, 255};
                                          }),
                               kFilteredImage);
    SetScale(2, 2);
    DrawImage(image, -900, 20);  // texel 512 lands at x 124
    SetScale(1, 1);
    Grab();
    int greys = 0;
    // At scale 2, texel 512 lands at -900 + 1024 = 124; columns 116 to 131 span four texels on
    // either side of it.
    for (int x = 116; x < 132; ++x) {
        const int v = At(x, 28).r;
        greys += v > 0 && v < 255 ? 1 : 0;
    }
    EXPECT_GT(greys, 0);
    // Row 28 lies inside the image's rows, which span y 20 to 35 at scale 2.
    EXPECT_EQ(At(110, 28), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(140, 28), (Rgb{255, 255, 255}));
}

TEST_F(Pixels, GrabsRefillTheFramesOwnPixelsUnlessSomethingElseHoldsThem) {
    ImageRef image = CreateImage(40, 30, 1, kDynamicImage);
    SetColor(200, 10, 10);
    DrawRect(0, 0, kWidth, kHeight);
    // The whole window has one colour, so the 40 x 30 grab from (10, 10) is all (200, 10, 10).
    GrabImage(image, 10, 10);
    const TPixmap* own = image->pixmaps[0].get();
    EXPECT_EQ(own->At(39, 29)[0], 200);

    // Again, reaching past the window's top-right corner: the same pixels are written, and where the
    // window ends they are opaque black, not what the first grab left.
    SetColor(10, 200, 10);
    DrawRect(0, 0, kWidth, kHeight);
    // Grabs from (305, -5): pixmap (0, 5) is screen (305, 0) and (14, 29) is (319, 24), while
    // column 15 and row 4 fall outside the window and become opaque black.
    GrabImage(image, kWidth - 15, -5);
    // own is a raw pointer; comparing it shows the same pixmap object was refilled.
    ASSERT_EQ(image->pixmaps[0].get(), own);
    const auto rgba = [&image](int x, int y) {
        const std::uint8_t* p = image->pixmaps[0]->At(x, y);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(rgba(0, 5), (std::array<int, 4>{10, 200, 10, 255}));
    EXPECT_EQ(rgba(14, 29), (std::array<int, 4>{10, 200, 10, 255}));
    EXPECT_EQ(rgba(15, 5), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(rgba(0, 4), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(rgba(39, 0), (std::array<int, 4>{0, 0, 0, 255}));

    // A pixmap somebody else holds is left as it is; the frame gets new pixels.
    const PixmapRef held = image->pixmaps[0];
    SetColor(10, 10, 200);
    DrawRect(0, 0, kWidth, kHeight);
    GrabImage(image, 0, 0);
    EXPECT_NE(image->pixmaps[0], held);
    EXPECT_EQ(held->At(0, 5)[1], 200);
    EXPECT_EQ(rgba(0, 5), (std::array<int, 4>{10, 10, 200, 255}));

    // What is drawn afterwards is the new grab.
    Cls();
    SetColor(255, 255, 255);
    DrawImage(image, 100, 100);
    Grab();
    // (139, 129) shows texel (39, 29) of the last grab.
    EXPECT_EQ(At(139, 129), (Rgb{10, 10, 200}));
}

TEST_F(Pixels, BatchedRectsAndTextDrawWhatSingleDrawsDraw) {
    // Unturned rectangles and text wait in a batch; a turn by 360 degrees is the same matrix but drawn
    // one call at a time. The two screens must agree pixel for pixel, in every blend mode, with the
    // drawing order kept across images, blend changes and overlaps.
    ImageRef image = LoadImage(MakePixmap(12, 12, true,
                                          [](int x, int y) {
                                              return std::array<int, 4>{200, x * 20, y * 20, 128 + x * 10};
                                          }),
                               0);
    // Draws the same scene at the given rotation: at 0 rectangles and text wait in a batch, at 360
    // they are drawn one call at a time. The lambda sets back all the state it changes, the clear
    // colour included.
    const auto scene = [&image](float rotation) {
        SetClsColor(30, 60, 90);
        Cls();
        SetRotation(rotation);
        SetOrigin(3, 2);
        int y = 4;
        for (int blend : {kSolidBlend, kMaskBlend, kAlphaBlend, kLightBlend, kShadeBlend}) {
            SetBlend(blend);
            for (float alpha : {1.0f, 0.6f, 0.3f, 0.0f}) {
                SetAlpha(alpha);
                SetColor(250, 120, 40);
                DrawRect(4, static_cast<float>(y), 90, 10);
                SetColor(20, 220, 120);
                DrawText(u"Batch 1x", 10, static_cast<float>(y - 3));
                SetColor(90, 90, 255);
                DrawRect(60, static_cast<float>(y + 4), 50, 6);
                y += 11;
            }
            // Only after the alpha-blend rows does an image draw come between rectangles and text;
            // it is drawn unturned, and the rotation is restored afterwards.
            if (blend != kAlphaBlend) continue;  // other modes follow each other in one batch
            SetRotation(0);
            SetAlpha(1);
            SetColor(255, 255, 255);
            // y has moved past the four alpha rows, so y - 30 puts the image over them,
            // overlapping earlier draws.
            DrawImage(image, 100, static_cast<float>(y - 30));
            SetRotation(rotation);
        }
        SetBlend(kAlphaBlend);
        SetColor(255, 255, 0);
        DrawText(u"over the image", 96, 20);
        SetRotation(0);
        SetOrigin(0, 0);
        SetAlpha(1);
        SetBlend(kSolidBlend);
        SetClsColor(0, 0, 0);
    };
    scene(0);
    Grab();
    const PixmapRef batched = screen_;
    scene(360);
    Grab();
    int differ = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differ += std::memcmp(batched->At(x, y), screen_->At(x, y), 3) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(differ, 0);
    // The scene is not trivially empty.
    EXPECT_GT(CountLit(0, 0, kWidth, kHeight), 1000);
}

TEST_F(Pixels, SceneForTheEye) {
    ImageRef tile = LoadImage(MakePixmap(16, 16, false,
                                         [](int x, int y) {
                                             const bool edge = x == 0 || y == 0;
                                             return edge
                                                        ? std::array<int, 4>{0, 0, 0, 255}
                                                        : std::array<int, 4>{40, 60 + x * 4, 90 + y * 4, 255};
                                         }),
                              -1);
    ImageRef arrow = LoadImage(
        MakePixmap(24, 12, false,
                   [](int x, int y) {
                       const bool body =
                           (y >= 4 && y < 8 && x < 16) || (x >= 16 && std::abs(y - 6) <= (24 - x) / 2);
                       return body ? std::array<int, 4>{255, 200, 0, 255} : std::array<int, 4>{0, 0, 0, 255};
                   }),
        -1);
    MidHandleImage(arrow);
    SetBlend(kAlphaBlend);
    SetOrigin(-5, -3);
    TileImage(tile);
    SetOrigin(0, 0);
    for (int i = 0; i < 8; ++i) {
        SetRotation(45.0f * i);
        DrawImage(arrow, 60, 170);
    }
    SetRotation(0);
    SetScale(1.5f, 1.5f);
    DrawImage(arrow, 140, 170);
    SetScale(1, 1);
    const Rgb colours[] = {{255, 255, 255}, {255, 80, 80}, {80, 255, 80}, {120, 160, 255}, {255, 255, 0}};
    const char* lines[] = {"The quick brown fox jumps", "over the lazy dog 0123456789",
                           "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", "Fehler: Druecken Sie eine Taste",
                           "gjpqy ABCXYZ"};
    for (int i = 0; i < 5; ++i) {
        SetColor(colours[i].r, colours[i].g, colours[i].b);
        DrawText(FromLatin1(lines[i]), 8, 8.0f + 18 * i);
    }
    // Loops over every blend value from kMaskBlend to kShadeBlend, one half-transparent rectangle
    // each, 24 pixels apart.
    for (int m = kMaskBlend; m <= kShadeBlend; ++m) {
        SetBlend(m);
        SetAlpha(0.5f);
        SetColor(255, 64, 0);
        DrawRect(190.0f + 24 * (m - 1), 150, 20, 40);
    }
    SetAlpha(1);
    SetBlend(kSolidBlend);
    SetColor(255, 255, 255);
    DrawLine(190, 200, 305, 230);
    DrawOval(250, 100, 50, 30);
    Grab();
    // The first text line, white at y 8, must light more than 100 pixels of its band.
    EXPECT_GT(CountLit(8, 8, 208, 24), 100);
    // Setting PG_SCENE_PNG saves the scene as a PNG at that path for viewing.
    if (const char* path = std::getenv("PG_SCENE_PNG")) {
        EXPECT_TRUE(pt::SavePixmapPng(screen_, path));
    }
}

// Runs last in this file: textures made for the first window are made again for the next.
TEST_F(Pixels, ImagesDrawAgainAfterTheWindowReopens) {
    ImageRef image = HalvesImage();
    DrawImage(image, 0, 0);
    // Closes the window and opens a new one of the same size while image is still alive; the
    // global environment's TearDown closes this second window.
    EndGraphics();
    Graphics(kWidth, kHeight);
    SetBlend(kSolidBlend);
    DrawImage(image, 0, 0);
    DrawText(u"A", 40, 0);
    Grab();
    // The image, last drawn in the first window, must show again in the second, red on the left
    // and green on the right, and glyphs must draw too.
    EXPECT_EQ(At(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(19, 9), (Rgb{0, 255, 0}));
    EXPECT_GT(CountLit(40, 0, 48, 16), 10);
}

}  // namespace
