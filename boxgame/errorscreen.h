// The blue error screen, which blacklists the group being played.
#pragma once

#include "globals.h"

namespace zarnet {

// Appends the group being played to Blacklist, shows message and returns after a key press (the
// window's close request does not end the wait).
void ShowError(const String& message);

}  // namespace zarnet
