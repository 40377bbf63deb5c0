// The pictures the build lays into the zarnet groups: the ten-frame strip and the background tile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "png_picture.h"

namespace {

using content_test::Picture;

const std::filesystem::path kData = ZARNET_DATA_DIR;
const char* const kPictureGroups[] = {"Lagerhalle", "Tore"};
constexpr int kCell = 32;

struct Mean {
    double r = 0, g = 0, b = 0;
    double Distance(const Mean& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

// Mean colour of the opaque pixels of a frame's rectangle (frame-local coordinates).
Mean MeanColour(const Picture& p, int frame, int x0, int y0, int x1, int y1) {
    Mean m;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = frame * kCell + x0; x < frame * kCell + x1; ++x) {
            if (p.Alpha(x, y) < 128) continue;
            m.r += p.At(x, y)[0];
            m.g += p.At(x, y)[1];
            m.b += p.At(x, y)[2];
            ++n;
        }
    }
    if (n > 0) m = {m.r / n, m.g / n, m.b / n};
    return m;
}

TEST(ZarnetPictures, StripIsTenSquareFramesWithTheTilesOpaqueAndTheFiguresCutOut) {
    for (const char* group : kPictureGroups) {
        SCOPED_TRACE(group);
        const Picture p =
            content_test::DecodePng((kData / (std::string(group) + ".lev") / "gfx.png").string());
        ASSERT_EQ(p.height, kCell);
        ASSERT_EQ(p.width, 10 * p.height) << "the game ignores a strip that is not ten frames wide";
        for (int frame = 4; frame <= 7; ++frame) {
            EXPECT_EQ(p.MeanAlpha(frame * kCell, 0, (frame + 1) * kCell, kCell), 1.0)
                << "tile frame " << frame;
        }
        // Player, box and teleport show the cell below them around their figure.
        for (int frame : {0, 1, 2, 3, 8, 9})
            EXPECT_EQ(p.Alpha(frame * kCell, 0), 0) << "corner of frame " << frame;
        for (int frame : {0, 1, 2, 3, 8}) {
            EXPECT_GT(p.MeanAlpha(frame * kCell + 12, 12, frame * kCell + 20, 20), 0.5)
                << "middle of frame " << frame;
        }
        // The teleport is a ring: solid at its rim, the floor showing through its middle.
        EXPECT_GT(p.Alpha(9 * kCell + 28, 16), 200);
        EXPECT_LT(p.MeanAlpha(9 * kCell + 12, 12, 9 * kCell + 20, 20), 0.8);
        // The box leaves a margin of four pixels: a box on a goal shows the goal's band around it.
        const int box = 8 * kCell;
        EXPECT_EQ(p.MeanAlpha(box, 0, box + kCell, 4), 0.0);
        EXPECT_EQ(p.MeanAlpha(box, 0, box + 4, kCell), 0.0);
        EXPECT_EQ(p.MeanAlpha(box + 4, 4, box + 28, 28), 1.0);
        const Mean goalBand = MeanColour(p, 7, 1, 1, 31, 3), floorEdge = MeanColour(p, 6, 1, 1, 31, 3);
        EXPECT_GT(goalBand.Distance(floorEdge), 100) << "the goal's band stands out from the floor";
    }
}

TEST(ZarnetPictures, EveryFrameLooksDifferentFromEveryOther) {
    for (const char* group : kPictureGroups) {
        SCOPED_TRACE(group);
        const Picture p =
            content_test::DecodePng((kData / (std::string(group) + ".lev") / "gfx.png").string());
        ASSERT_EQ(p.width, 10 * kCell);
        // Wall, walkway, floor, goal, box and teleport: apart by their mean colours.
        const int frames[] = {4, 5, 6, 7, 8, 9};
        for (int a : frames) {
            for (int b : frames) {
                if (a >= b) continue;
                EXPECT_GT(MeanColour(p, a, 0, 0, kCell, kCell).Distance(MeanColour(p, b, 0, 0, kCell, kCell)),
                          40)
                    << "frames " << a << " and " << b;
            }
        }
        // The four player frames are the same figure turned: equal in area, different in place.
        double area[4];
        for (int f = 0; f < 4; ++f) area[f] = p.MeanAlpha(f * kCell, 0, (f + 1) * kCell, kCell);
        for (int f = 1; f < 4; ++f) EXPECT_NEAR(area[f], area[0], 0.02) << "player frame " << f;
        // ... and no two of them alike: each faces its own way.
        for (int f = 0; f < 4; ++f) {
            for (int g = f + 1; g < 4; ++g) {
                int differing = 0;
                for (int y = 0; y < kCell; ++y) {
                    for (int x = 0; x < kCell; ++x) {
                        differing += std::abs(p.Alpha(f * kCell + x, y) - p.Alpha(g * kCell + x, y)) > 128;
                    }
                }
                EXPECT_GT(differing, 40) << "player frames " << f << " and " << g;
            }
        }
    }
}

// The game centres boards of even width and height in its 640 x 480 window, so with 32-pixel cells every
// cell's corner lies on a grid of 32 from (0, 16), and the background is tiled from (0, 0). A walkway is
// then indistinguishable from the background around the board only if the background repeats every cell
// and the walkway frame is its piece at that grid.
TEST(ZarnetPictures, WalkwayFrameIsThePieceOfBackgroundUnderEveryCell) {
    constexpr int kPhaseX = (640 / 2) % kCell, kPhaseY = (480 / 2) % kCell;
    for (const char* group : kPictureGroups) {
        SCOPED_TRACE(group);
        const std::filesystem::path dir = kData / (std::string(group) + ".lev");
        const Picture strip = content_test::DecodePng((dir / "gfx.png").string());
        const Picture background = content_test::DecodePng((dir / "hg.png").string());
        ASSERT_EQ(strip.width, 10 * kCell);
        ASSERT_EQ(strip.height, kCell);
        ASSERT_TRUE(background.width > 0 && background.width % kCell == 0 && background.height > 0 &&
                    background.height % kCell == 0)
            << "a background of " << background.width << " x " << background.height
            << " does not repeat with the cell grid";
        int differing = 0;
        for (int y = 0; y < background.height; ++y) {
            for (int x = 0; x < background.width; ++x)
                differing += std::memcmp(background.At(x, y), background.At(x % kCell, y % kCell), 4) != 0;
        }
        EXPECT_EQ(differing, 0) << "background pixels that differ from the one a cell up or left";
        constexpr int walkway = 5 * kCell;
        differing = 0;
        for (int v = 0; v < kCell; ++v) {
            for (int u = 0; u < kCell; ++u) {
                const std::uint8_t* w = strip.At(walkway + u, v);
                ASSERT_EQ(w[3], 255) << "walkway pixel " << u << ", " << v << " is not opaque";
                ASSERT_FALSE(w[0] == 0 && w[1] == 0 && w[2] == 0)
                    << "walkway pixel " << u << ", " << v << " is pure black";
                const std::uint8_t* b = background.At((kPhaseX + u) % kCell, (kPhaseY + v) % kCell);
                if (std::memcmp(w, b, 3) != 0 && differing++ == 0) {
                    ADD_FAILURE() << "walkway pixel " << u << ", " << v << " is (" << +w[0] << ", " << +w[1]
                                  << ", " << +w[2] << "), the background under it (" << +b[0] << ", " << +b[1]
                                  << ", " << +b[2] << ")";
                }
            }
        }
        EXPECT_EQ(differing, 0) << "walkway pixels unlike the background under a cell";
    }
}

TEST(ZarnetPictures, BackgroundIsOpaqueDarkAndNeverPureBlack) {
    for (const char* group : kPictureGroups) {
        SCOPED_TRACE(group);
        const Picture p =
            content_test::DecodePng((kData / (std::string(group) + ".lev") / "hg.png").string());
        ASSERT_GT(p.width, 0);
        EXPECT_FALSE(p.fileHasAlpha) << "opaque RGB";
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const std::uint8_t* c = p.At(x, y);
                // Pure black would be masked to transparent in a picture without alpha.
                ASSERT_FALSE(c[0] == 0 && c[1] == 0 && c[2] == 0) << x << ", " << y;
                ASSERT_LT(c[0] + c[1] + c[2], 3 * 70) << "dark, so the board stands out: " << x << ", " << y;
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(kData / "Kellergang.lev" / "gfx.png"))
        << "one group keeps the shapes";
    EXPECT_FALSE(std::filesystem::exists(kData / "Kellergang.lev" / "hg.png"));
}

}  // namespace
