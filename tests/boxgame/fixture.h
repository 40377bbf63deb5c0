// Test fixture for zarnet: headless window, manual clock, fresh program state and a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gamemain.h"
#include "globals.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace zarnet::test {

namespace pt = platform::testing;

// A board from text rows, one character per cell:
//   '#' wall, '_' walkway, '.' floor, 'o' goal, '$' box on floor, '*' box on goal,
//   'B' box on a wall, 'W' box on a walkway.
TBoard BoardFrom(const std::vector<std::string>& rows);
// The board back as rows in the same notation ('?' for values it has no character for).
std::vector<std::string> RowsOf(const TBoard& board);

struct TTeleportRecord {
    int srcX, srcY, dstX, dstY;
};

// The bytes of a level file: successor name, the stored width and height, start cell, teleport records and
// the grid packed two cells a byte. The grid is taken from `board`, whose size must be even; `width` and
// `height` are what the header stores (default: the board's size).
std::vector<std::uint8_t> LevelBytes(const std::string& successor, const TBoard& board, int startX,
                                     int startY, const std::vector<TTeleportRecord>& teleports = {},
                                     int width = -1, int height = -1);

// One press and release of a key: one hit.
void Tap(int key);
// The recorded draw calls of one kind, in order.
std::vector<pt::DrawCall> CallsOf(pt::CallKind kind);
// The recorded calls of every frame, split at the flips (the flips left out).
std::vector<std::vector<pt::DrawCall>> FramesOf(const std::vector<pt::DrawCall>& log);
// The colour of cell k of a strip written by WriteStrip (opaque, never black).
std::uint8_t StripRed(int frame);
// Replaces Teleports by teleports made from the records, in order.
void SetTeleports(const std::vector<TTeleportRecord>& records);
// The number of cells holding a box.
int CountBoxes(const TBoard& board);

// Runs body with every file write beyond `bytes` failing (as on a full disk), then lifts the limit.
void WithFileSizeLimit(long bytes, const std::function<void()>& body);

class ZarnetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file (relative to the temporary program folder, which is the working directory).
    void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    void WriteText(const std::string& path, const std::string& text);
    std::vector<std::uint8_t> ReadBytes(const std::string& path);
    // Makes the directory (and its parents).
    void MakeDir(const std::string& path);
    // Makes the group directory and sets GroupPath to it, as the menu does before a group is played.
    void UseGroup(const std::string& group);
    // Writes a PNG of `frames` square cells of `tile` pixels side by side, cell k with red StripRed(k);
    // `width` overrides the picture's width.
    void WriteStrip(const std::string& path, int tile, int frames = 10, int width = -1);
    // Runs body where the directory (of the program folder) cannot be written: as an unprivileged user
    // in a child process when the tests run as root, who may write anywhere. Body must not crash.
    void WithReadOnlyDirectory(const std::string& path, const std::function<void()>& body);
    // The names in a directory of the program folder, sorted.
    std::vector<std::string> ListDir(const std::string& path = ".");

    std::filesystem::path dir;
    std::filesystem::path previousDir;
};

}  // namespace zarnet::test
