// The level-group menu: the list of groups, their buttons, status line and fading highscore table.
#pragma once

#include <vector>

#include "globals.h"
#include "highscore.h"

namespace zarnet {

// The directories in the program directory whose names end in ".lev" and are not blacklisted, in
// listing order.
std::vector<String> ListGroups();
// 1 when the pointer lies strictly inside the rectangle.
int MouseInRect(int x, int y, int w, int h);
// Draws one button; 0 not pointed at, 1 pointed at, 2 left click, 3 right button held.
int DrawButton(const String& label, int x, int y, int w, int h);
// What the menu remembers from frame to frame: the group pointed at, its validity and table, the table's
// fade and the right-button hold.
struct TMenuState {
    String selectedGroup;
    int groupValid = 0;
    TNames names;
    TScores scores;
    float tableAlpha = 0;
    std::int32_t holdStart = 0;
    String lastResetGroup;
};

// One menu frame over the listed groups, flipped and paced; false when Escape or the window's close
// request ends the menu.
bool MenuFrame(TMenuState& menu, const std::vector<String>& groups);
// Runs the menu until Escape or the window's close request.
void GroupMenu();

}  // namespace zarnet
