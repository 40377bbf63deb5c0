// Test fixture for quorvex: headless window, manual clock, small images, and boards built in a temp dir.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "beam.h"
#include "blackhole.h"
#include "disco.h"
#include "globals.h"
#include "light.h"
#include "mirror.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "playscreen.h"
#include "portal.h"

namespace quorvex::test {

namespace pt = platform::testing;

// Sets the nine program-wide images to small blank images with the handles the game gives them.
void UseTestImages();

// The segments of a chain from `first` on, following `next`.
std::vector<TBeamSegment*> Chain(const std::shared_ptr<TBeamSegment>& first);

// For a beam caught in a portal loop: the chain from `first` (a light's beam of `beamLength`) ends
// exactly where the nesting reaches beamLength + PortalDepthReserve, and every segment from
// beamLength deep on is spent.
void ExpectLoopCutAtTheDepthBound(const std::shared_ptr<TBeamSegment>& first, int beamLength);

// Level files from text rows, one character per cell: '.' empty, '#' reflecting, 'A' absorbing.
std::vector<unsigned char> MapBytes(const std::vector<std::string>& rows);

// An open board of the given size in cells.
std::vector<std::string> OpenRows(int width, int height);

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes level/map<level> in the temp dir, which is the working directory during the test.
    void WriteLevel(int level, const std::vector<unsigned char>& bytes);
    void WriteMap(int level, const std::vector<std::string>& rows) { WriteLevel(level, MapBytes(rows)); }

    // A play screen entered on level 0 of `rows`, its elements made by `row` through the level seam.
    std::shared_ptr<TPlayScreen> Play(const std::vector<std::string>& rows, TLevelRow row);

    std::filesystem::path dir;
    std::filesystem::path previousDir;
};

// Element makers for level rows: create, append, return.
std::shared_ptr<TLight> AddLight(TPlayScreen& game, float x, float y, float angle);
std::shared_ptr<TTarget> AddTarget(TPlayScreen& game, float x, float y);
std::shared_ptr<TBlackHole> AddBlackHole(TPlayScreen& game, float x, float y);
std::shared_ptr<TDiscoBall> AddDiscoBall(TPlayScreen& game, float x, float y);
std::shared_ptr<TMirror> AddMirror(TPlayScreen& game, float x, float y, float angle);
std::shared_ptr<TPortalPair> AddPortalPair(TPlayScreen& game, float xA, float yA, int angleA, float xB,
                                           float yB, float angleB);

}  // namespace quorvex::test
