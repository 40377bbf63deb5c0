// The built-in level table: per level the lights, targets, black holes and disco balls, stocks and reach.
#pragma once

#include <vector>

namespace quorvex {

class TPlayScreen;

// What one entry of a row does, carried out in row order.
enum class TLevelEntryKind { Light, Target, BlackHole, DiscoBall, BeamLength };

struct TLevelEntry {
    TLevelEntryKind kind;
    float x = 0;
    float y = 0;
    float angle = 0;     // lights only
    int beamLength = 0;  // BeamLength only: defaultBeamLength for the lights created after it
};

struct TLevelTableRow {
    std::vector<TLevelEntry> entries;  // creation order, which every scan of the element list follows
    int mirrorStock = 0;
    int portalStock = 0;
    int portalMaxDistance = 256;
};

// The sixteen rows, level 0 first. The last level's only target lies outside the board and no light
// exists, so it can never be won.
const std::vector<TLevelTableRow>& LevelTable();

// Carries out the row of `levelIndex` on the play screen: creates each element and appends it to
// game.elements right after its Create, sets the beam lengths, the tool bar's stocks and
// portalMaxDistance. An index without a row changes nothing. This is the play screen's PopulateLevel.
void ApplyLevelRow(TPlayScreen& game, int levelIndex);

}  // namespace quorvex
