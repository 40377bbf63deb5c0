// The blacklist of broken level groups and its file "blacklist.txt".
#include "blacklist.h"

#include "platform/stream.h"

using namespace platform;

namespace zarnet {

namespace {
const String kBlacklistFile = u"blacklist.txt";
}

void ReadBlacklist() {
    const StreamRef file = ReadFile(kBlacklistFile);
    if (!file) return;
    while (!Eof(file)) {
        const String line = ReadLine(file);
        if (!line.empty() && FileType(line) == 2) Blacklist.push_back(line);
    }
    CloseFile(file);
}

void WriteBlacklist() {
    // Written beside the old file and renamed over it, so a failure or a kill leaves the old list.
    const StreamRef file = ReplaceFile(kBlacklistFile);
    if (!file) return;
    for (const String& entry : Blacklist) WriteLine(file, entry);
    CloseFile(file);
}

int IsBlacklisted(const String& name) {
    for (const String& entry : Blacklist) {
        if (entry == name) return 1;
    }
    return 0;
}

}  // namespace zarnet
