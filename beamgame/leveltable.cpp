// The level table's rows and how a row is carried out on a play screen.
#include "leveltable.h"

#include <memory>

#include "blackhole.h"
#include "disco.h"
#include "globals.h"
#include "hud.h"
#include "light.h"
#include "playscreen.h"

namespace quorvex {

namespace {

// Each helper fills a TLevelEntry in member order (kind, x, y, angle, beamLength) and leaves the
// fields its kind does not use at 0.
TLevelEntry Light(float x, float y, float angle) { return {TLevelEntryKind::Light, x, y, angle, 0}; }
TLevelEntry Target(float x, float y) { return {TLevelEntryKind::Target, x, y, 0, 0}; }
TLevelEntry BlackHole(float x, float y) { return {TLevelEntryKind::BlackHole, x, y, 0, 0}; }
TLevelEntry DiscoBall(float x, float y) { return {TLevelEntryKind::DiscoBall, x, y, 0, 0}; }
TLevelEntry BeamLength(int n) { return {TLevelEntryKind::BeamLength, 0, 0, 0, n}; }

// The arguments run mirrors, portals, reach, entries, but the struct holds entries first, so the
// braces reorder them and the entry list is moved in.
TLevelTableRow Row(int mirrorStock, int portalStock, int portalMaxDistance,
                   std::vector<TLevelEntry> entries) {
    return {std::move(entries), mirrorStock, portalStock, portalMaxDistance};
}

// Level 11's black holes: two rows, made column by column, the upper one first.
std::vector<TLevelEntry> Level11() {
    // The target comes first and the beam length is set before any light, so the light made at the
    // end starts with 200.
    std::vector<TLevelEntry> entries{BeamLength(200), Target(1200, 220)};
    // x runs 200, 400, ..., 1200, giving six columns and twelve black holes.
    for (int x = 200; x <= 1200; x += 200) {
        entries.push_back(BlackHole(float(x), 90));
        entries.push_back(BlackHole(float(x), 350));
    }
    // The light is appended last, so its first trace inside Create already meets every black hole
    // and the target.
    entries.push_back(Light(80, 200, 0));
    return entries;
}

// Per level: mirrors, portal pairs, portal reach, then the entries in creation order.
std::vector<TLevelTableRow> MakeTable() {
    // Row i is level i. A BeamLength entry affects only the lights created after it. In row 9, the
    // two lights at (120, 100) facing 90 and 180 get 256, and the one facing 0 gets 128.
    return {
        Row(1, 1, 256, {Light(64, 64, 90), Target(400, 64)}),
        Row(2, 0, 256, {Light(405, 70, 180), Target(100, 350)}),
        Row(0, 1, 256,
            {Light(500, 360, 90), BlackHole(70, 300), BlackHole(180, 200), BlackHole(280, 300),
             Target(500, 250)}),
        Row(3, 0, 256,
            {BeamLength(160), Light(100, 100, 90), BlackHole(200, 400), BlackHole(300, 500),
             Light(400, 300, 0), Target(500, 500), Target(550, 100)}),
        Row(2, 1, 256,
            {Light(100, 100, 0), BlackHole(550, 200), Light(100, 400, 90), Target(550, 320),
             Target(550, 500)}),
        Row(0, 0, 256,
            {Light(240, 80, 180), DiscoBall(240, 400), Target(424, 251), Target(50, 276), Target(49, 409),
             Target(54, 551), Target(189, 566), Target(304, 571), Target(353, 475), Target(416, 391),
             Target(331, 56)}),
        Row(7, 1, 256, {Target(730, 310), Light(80, 100, 90)}),
        Row(6, 1, 128, {Target(520, 60), Light(300, 550, 0), Light(300, 550, 180), Target(100, 60)}),
        Row(5, 1, 256,
            {BeamLength(200), Target(200, 250), Target(80, 60), Target(70, 500), Target(565, 550),
             DiscoBall(400, 300), Light(600, 300, 160)}),
        Row(10, 1, 256,
            {Target(840, 900), Target(633, 142), BeamLength(256), Light(120, 100, 90), Light(120, 100, 180),
             BeamLength(128), Light(120, 100, 0), BlackHole(412, 115), BlackHole(860, 110),
             Target(840, 460)}),
        Row(6, 1, 256,
            {Target(870, 80), Target(885, 482), Target(872, 892), Light(100, 100, 0), Light(100, 490, 0),
             Light(100, 860, 0)}),
        Row(6, 0, 256, Level11()),
        Row(10, 2, 256, {Target(230, 80), Target(380, 80), Light(180, 550, 180), Light(420, 550, 0)}),
        Row(10, 0, 256, {BeamLength(512), Target(100, 80), BlackHole(60, 410), Light(60, 250, 0)}),
        Row(9, 1, 300,
            {Target(1200, 64), Target(1200, 209), Target(1200, 397), Target(1200, 566), Light(200, 100, 0),
             Light(200, 210, 45), Light(200, 400, 90), Light(200, 560, 135)}),
        // The last level: a target outside the board and no light.
        Row(0, 0, 256, {Target(-100, -100)}),
    };
}

}  // namespace

const std::vector<TLevelTableRow>& LevelTable() {
    // The table is built on the first call only. Later calls return the same vector, so the
    // reference stays valid for the whole run.
    static const std::vector<TLevelTableRow> table = MakeTable();
    return table;
}

void ApplyLevelRow(TPlayScreen& game, int levelIndex) {
    const auto& table = LevelTable();
    // An index outside 0..15 returns before any change. The element list, stocks and reach then
    // keep whatever the caller set.
    if (levelIndex < 0 || levelIndex >= int(table.size())) return;
    const TLevelTableRow& row = table[size_t(levelIndex)];
    // Entries run in table order. A light traces only against the elements appended before it, and
    // the beam length in force is the one from the latest BeamLength entry above it.
    for (const TLevelEntry& entry : row.entries) {
        switch (entry.kind) {
            case TLevelEntryKind::Light:
                // The light traces its beam inside Create, against the elements listed so far.
                game.elements.AddLast(
                    std::make_shared<TLight>()->Create(&game, entry.x, entry.y, entry.angle));
                break;
            case TLevelEntryKind::Target:
                game.elements.AddLast(std::make_shared<TTarget>()->Create(&game, entry.x, entry.y));
                break;
            case TLevelEntryKind::BlackHole:
                // Each black hole draws its starting spin when constructed: table order is draw order.
                game.elements.AddLast(std::make_shared<TBlackHole>()->Create(&game, entry.x, entry.y));
                break;
            case TLevelEntryKind::DiscoBall:
                game.elements.AddLast(std::make_shared<TDiscoBall>()->Create(&game, entry.x, entry.y));
                break;
            case TLevelEntryKind::BeamLength:
                // The value stays in force for the rest of this row and after it, until something
                // sets the global again.
                defaultBeamLength = entry.beamLength;
                break;
        }
    }
    // This needs game.hud to exist already. Both stocks replace whatever values the tool bar held
    // before.
    game.hud->mirrorStock = row.mirrorStock;
    game.hud->portalStock = row.portalStock;
    // The row's reach replaces the global. Rows that leave it at 256 still write 256.
    portalMaxDistance = row.portalMaxDistance;
}

}  // namespace quorvex
