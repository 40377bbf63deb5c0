// A level group's table of its four best step totals ("highscore.bin") and the name entry.
#pragma once

#include <cstdint>
#include <vector>

#include "globals.h"

namespace zarnet {

// Names and scores, best (lowest) first: empty, or four entries each.
using TNames = std::vector<String>;
using TScores = std::vector<std::int32_t>;

// The table file of a group path: group + "/" + "highscore.bin".
String HighscorePath(const String& group);
// The group's four records in file order. A missing or wrongly sized file is replaced by the default
// table and gives an empty table; a file that cannot be read gives an empty table and stays as it is.
void LoadHighscore(const String& group, TNames& names, TScores& scores);
// Replaces the file whole with the first four entries (names padded with spaces to 10 bytes); skipped
// when it cannot be written.
void SaveHighscore(const String& group, const TNames& names, const TScores& scores);
// Four records of "UNBEKANNT " and 2147483647.
void WriteDefaultHighscore(const String& group);
// Writes the default table in place of whatever stands at the path.
void ResetHighscore(const String& group);
// The name entry for the group in GroupPath, when total beats an entry of its table.
void EnterHighscore(int total);

}  // namespace zarnet
