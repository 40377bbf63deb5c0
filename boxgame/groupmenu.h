// The level-group menu: the list of groups, their buttons, status line and fading highscore table.
#pragma once

#include <vector>

#include "globals.h"

namespace zarnet {

// The directories in the program directory whose names end in ".lev" and are not blacklisted, in
// listing order.
std::vector<String> ListGroups();
// 1 when the pointer lies strictly inside the rectangle.
int MouseInRect(int x, int y, int w, int h);
// Draws one button; 0 not pointed at, 1 pointed at, 2 left click, 3 right button held.
int DrawButton(const String& label, int x, int y, int w, int h);
// Runs the menu until Escape or the window's close request.
void GroupMenu();

}  // namespace zarnet
