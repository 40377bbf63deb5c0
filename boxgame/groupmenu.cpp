// The level-group menu: the list of groups, their buttons, status line and fading highscore table.
#include "groupmenu.h"

#include <algorithm>

#include "blacklist.h"
#include "highscore.h"
#include "levelsequence.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/timer.h"

using namespace platform;

namespace zarnet {

namespace {

const String kGroupSuffix = u".lev";
constexpr int kButtonHeight = 18;
constexpr int kMinButtonWidth = 100;
constexpr int kHoldResetMs = 2000;
// y starts at 60 and grows by 20 before each button, so a column holds the buttons at 80, 100,
// ..., 620, 28 of them, before x moves on by kColumnStep.
constexpr int kColumnEnd = 620;  // a column's last button stands here, below the window's lower edge
constexpr int kColumnStep = 110;

enum ButtonState { kNotPointed = 0, kPointed = 1, kLeftClick = 2, kRightHeld = 3 };

// The directory name without ".lev".
String DisplayName(const String& group) { return group.substr(0, group.size() - kGroupSuffix.size()); }

// A group can be played when its first level file is there and not blacklisted.
int GroupValid(const String& group) {
    const String first = group + u"/" + u"init.bin";
    if (FileType(first) != 1) return 0;
    // A first level shorter than five bytes makes the group invalid.
    if (FileSize(first) < 5) return 0;
    return IsBlacklisted(group) == 0 ? 1 : 0;
}

// "1. UNBEKANNT  ... 2147483647 Schritte"
String TableLine(std::size_t i, const String& name, std::int32_t score) {
    // i counts from 0, the printed place from 1.
    return ToText(static_cast<long long>(i) + 1) + u". " + name + u" ... " + ToText(score) + u" " +
           u"Schritte";
}

// One group's button and what pointing at it does: selection, hold to reset, click to play, status line.
void GroupButton(TMenuState& menu, const String& group, int x, int y) {
    const String label = DisplayName(group);
    // Five pixels of margin on each side of the text, but never narrower than 100.
    const int w = std::max(TextWidth(label) + 10, kMinButtonWidth);
    const int s = DrawButton(label, x, y, w, kButtonHeight);
    const bool wasSelected = group == menu.selectedGroup;

    // Any state but a held right button ends a running hold, so the next hold is timed afresh;
    // moving off or clicking also drops the selection and its table.
    if (wasSelected && s != kRightHeld) {
        menu.holdStart = 0;
        menu.lastResetGroup.clear();
        if (s == kNotPointed || s == kLeftClick) {
            menu.selectedGroup.clear();
            menu.names.clear();
            menu.scores.clear();
        }
    }
    // A newly pointed group loads its table and starts its fade from 0.
    if (s != kNotPointed && !wasSelected) {
        LoadHighscore(group, menu.names, menu.scores);
        menu.selectedGroup = group;
        menu.groupValid = GroupValid(group);
        menu.tableAlpha = 0;
        menu.holdStart = 0;
        menu.lastResetGroup.clear();
    }
    // The first held frame records the time; after more than 2000 ms the scores reset once, and
    // lastResetGroup stops a repeat while the button stays down.
    if (s == kRightHeld) {
        if (menu.holdStart == 0) menu.holdStart = MilliSecs();
        if (ClockDifference(MilliSecs(), menu.holdStart) > kHoldResetMs && menu.lastResetGroup != group) {
            ResetHighscore(group);
            LoadHighscore(group, menu.names, menu.scores);
            // The reset table shows at once, without fading in.
            menu.tableAlpha = 1;
            menu.lastResetGroup = group;
        }
    }
    // groupValid is not cleared above, so a click on the selected group uses the validity found
    // when it was first pointed at. After play the selection is cleared, and the next frame
    // reloads the table with any new scores.
    if (s == kLeftClick && menu.groupValid != 0) {
        GroupPath = group + u"/";
        CurrentLevelFile = u"init.bin";
        menu.names.clear();
        menu.scores.clear();
        PlayGroup();
        GroupPath.clear();
        menu.selectedGroup.clear();
    }
    if (s != kNotPointed) {
        if (menu.groupValid != 0) {
            SetColor(255, 255, 255);
        } else {
            SetColor(255, 0, 0);
        }
        DrawText(label, 10, 30);
        if (menu.groupValid == 0) {
            DrawText(u"Levelgruppe fehlerhaft", 10, 50);
            // An invalid group joins Blacklist once; the group list this menu shows was made at
            // its start, so the group stays on it for this run.
            if (IsBlacklisted(group) == 0) Blacklist.push_back(group);
        }
    }
}

}  // namespace

std::vector<String> ListGroups() {
    std::vector<String> groups;
    for (const String& name : LoadDir(u".", true)) {
        if (EndsWith(name, kGroupSuffix) && FileType(name) == 2 && IsBlacklisted(name) == 0)
            groups.push_back(name);
    }
    return groups;
}

int MouseInRect(int x, int y, int w, int h) {
    const int mx = MouseX();
    const int my = MouseY();
    // Strict on every side: with x 10 and w 100, only pointer columns 11 to 109 count.
    return mx > x && mx < x + w && my > y && my < y + h ? 1 : 0;
}

int DrawButton(const String& label, int x, int y, int w, int h) {
    int state = kNotPointed;
    if (MouseInRect(x, y, w, h)) {
        // A left click outranks a held right button.
        if (MouseHit(kMouseLeft) != 0) {
            state = kLeftClick;
        } else if (MouseDown(kMouseRight) != 0) {
            state = kRightHeld;
        } else {
            state = kPointed;
        }
    }
    if (state == kRightHeld) {
        SetColor(255, 140, 130);
    } else {
        SetColor(160, 160, 255);
    }
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    const int tw = TextWidth(label);
    const int th = TextHeight(label);
    SetColor(0, 0, 0);
    DrawText(label, static_cast<float>(x + (w - tw) / 2), static_cast<float>(y + (h - th) / 2));
    if (state != kNotPointed) {
        // A 2-pixel underline, one pixel wider than the text on each side, near the text's bottom.
        DrawRect(static_cast<float>(x + (w - tw) / 2 - 1), static_cast<float>(y + (h + th) / 2 - 2),
                 static_cast<float>(tw + 2), 2);
    }
    return state;
}

bool MenuFrame(TMenuState& menu, const std::vector<String>& groups) {
    Cls();
    SetColor(255, 160, 0);
    DrawText(AppTitle(), 10, 10);

    int x = 10;
    int y = 60;
    for (const String& group : groups) {
        y += 20;
        GroupButton(menu, group, x, y);
        // The wrap comes after the button is drawn, so the button at 620 is the column's last.
        if (y >= kColumnEnd) {
            y = 60;
            x += kColumnStep;
        }
    }

    // Rises by 0.1 a frame to full in about ten frames; the test stops it once it reaches 1,
    // whatever rounding the float sums take.
    if (!(menu.tableAlpha >= 1)) menu.tableAlpha += 0.1f;
    if (menu.groupValid != 0) {
        SetAlpha(menu.tableAlpha);
        SetColor(255, 255, 255);
        // Only as many lines as both lists have.
        const std::size_t lines = std::min(menu.names.size(), menu.scores.size());
        for (std::size_t i = 0; i < lines; ++i) {
            DrawText(TableLine(i, menu.names[i], menu.scores[i]), 120, static_cast<float>(10 + 16 * i));
        }
        SetAlpha(1);
    }
    Flip(0);
    WaitTimer(FrameTimer);

    // Checked after the flip, so the frame is still shown before the menu ends.
    if (KeyHit(kKeyEscape) != 0) return false;
    if (AppTerminate() != 0) return false;
    return true;
}

void GroupMenu() {
    const std::vector<String> groups = ListGroups();
    TMenuState menu;
    while (MenuFrame(menu, groups)) {
    }
}

}  // namespace zarnet
