// The highscore file of a level group: load, save, default table and reset.
#include "highscore.h"

#include <algorithm>

#include "platform/stream.h"

using namespace platform;

namespace zarnet {

namespace {
constexpr int kPlaces = 4;
constexpr int kNameLength = 10;
constexpr long kFileSize = kPlaces * (kNameLength + 4);
constexpr std::int32_t kDefaultScore = 2147483647;
const String kDefaultName = u"UNBEKANNT";
}  // namespace

String HighscorePath(const String& group) { return group + u"/" + u"highscore.bin"; }

void LoadHighscore(const String& group, TNames& names, TScores& scores) {
    names.clear();
    scores.clear();
    const String path = HighscorePath(group);
    if (FileType(path) != 1 || FileSize(path) != kFileSize) {
        WriteDefaultHighscore(group);
        return;
    }
    const StreamRef file = ReadFile(path);
    if (!file) return;
    TNames readNames;
    TScores readScores;
    for (int i = 0; i < kPlaces; ++i) {
        readNames.push_back(ReadString(file, kNameLength));
        readScores.push_back(ReadInt(file));
    }
    // A file cut short while it was read yields no table rather than zeros.
    if (!file->failed) {
        names = std::move(readNames);
        scores = std::move(readScores);
    }
    CloseFile(file);
}

void SaveHighscore(const String& group, const TNames& names, const TScores& scores) {
    if (names.size() < kPlaces || scores.size() < kPlaces) return;
    // Written beside the old table and renamed over it, so a failure or a kill leaves the old table.
    const StreamRef file = ReplaceFile(HighscorePath(group));
    if (!file) return;
    for (int i = 0; i < kPlaces; ++i) {
        // A name longer than the record would shift every later record; it keeps its first 10 characters.
        const String name = names[i].substr(0, kNameLength);
        WriteString(file, name);
        for (int n = static_cast<int>(name.size()); n < kNameLength; ++n) WriteByte(file, 32);
        WriteInt(file, scores[i]);
    }
    CloseFile(file);
}

void WriteDefaultHighscore(const String& group) {
    SaveHighscore(group, TNames(kPlaces, kDefaultName), TScores(kPlaces, kDefaultScore));
}

void ResetHighscore(const String& group) {
    const String path = HighscorePath(group);
    // A regular file is replaced by the rename of the new table, so it is not deleted first: a failed
    // write then keeps the old table instead of leaving none.
    if (FileType(path) != 0 && FileType(path) != 1) DeleteFile(path);
    WriteDefaultHighscore(group);
}

}  // namespace zarnet
