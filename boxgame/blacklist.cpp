// The blacklist of broken level groups and its file "blacklist.txt".
#include "blacklist.h"

#include <climits>

#include "platform/stream.h"

using namespace platform;

namespace zarnet {

namespace {

const String kBlacklistFile = u"blacklist.txt";
// The system opens no path of PATH_MAX bytes or more, and every character of a line is at least one byte of
// the name it is tried as: a longer line names no directory, and is read past without being held whole.
constexpr std::size_t kLongestName = PATH_MAX;

// The name under which a line names an existing directory, or "" when it names none. The file is 8-bit
// text, but directory names are the system's bytes: a line not found as Latin-1 text is tried as those
// bytes, so a group whose name is no UTF-8 (as the group list gives it) stays listed across runs.
String DirectoryNamed(const String& line) {
    if (FileType(line) == 2) return line;
    const String asSystemName = FromSystemPath(ToLatin1(line));
    if (asSystemName != line && FileType(asSystemName) == 2) return asSystemName;
    return {};
}

}  // namespace

void ReadBlacklist() {
    const StreamRef file = ReadFile(kBlacklistFile);
    if (!file) return;
    while (!Eof(file)) {
        bool tooLong = false;
        const String line = ReadLine(file, kLongestName, tooLong);
        if (tooLong || line.empty()) continue;
        const String name = DirectoryNamed(line);
        if (!name.empty()) Blacklist.push_back(name);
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
