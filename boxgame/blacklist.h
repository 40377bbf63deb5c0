// The blacklist of broken level groups and its file "blacklist.txt".
#pragma once

#include "globals.h"

namespace zarnet {

// Appends the non-empty lines of "blacklist.txt" that name existing directories; a file that cannot be
// opened leaves the list as it is.
void ReadBlacklist();
// Replaces "blacklist.txt" whole with every entry, each line ended by CR LF; skipped when it cannot be
// written.
void WriteBlacklist();
// 1 when some entry equals name exactly (case-sensitive), else 0.
int IsBlacklisted(const String& name);

}  // namespace zarnet
