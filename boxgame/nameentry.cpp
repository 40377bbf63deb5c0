// The name entry after a group's last level: typed name, blinking cursor and the insertion into the table.
#include "highscore.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/timer.h"

using namespace platform;

namespace zarnet {

namespace {

constexpr std::size_t kMaxNameLength = 10;
constexpr int kBlinkPeriodMs = 700;
constexpr int kBlinkOnMs = 350;
constexpr std::size_t kPlaces = 4;

// On for the first 350 ms of every 700. The remainder is taken non-negative, so the cursor keeps
// blinking while the wrapping clock counts below zero.
bool CursorShown(std::int32_t now) {
    int remainder = now % kBlinkPeriodMs;
    if (remainder < 0) remainder += kBlinkPeriodMs;
    return remainder < kBlinkOnMs;
}

// Upper-case letters and digits as typed, lower-case letters upper-cased, 0 for anything else.
char16_t NameCharacter(int c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<char16_t>(c);
    if (c >= 'a' && c <= 'z') return static_cast<char16_t>(c - 32);
    return 0;
}

}  // namespace

void EnterHighscore(int total) {
    TNames names;
    TScores scores;
    LoadHighscore(GroupPath, names, scores);
    std::size_t place = 0;
    while (place < scores.size() && !(total < scores[place])) ++place;
    if (place == scores.size()) return;

    SetColor(255, 255, 255);
    String name;
    for (;;) {
        Cls();
        DrawText(u"Punkte: " + ToText(total), 215, 210);
        DrawText(u"Name:", 215, 233);
        DrawText(name, 260, 233);
        const int c = GetChar() & 255;
        if (c == kKeyBackspace && !name.empty()) name.pop_back();
        if (name.size() < kMaxNameLength) {
            if (CursorShown(MilliSecs())) DrawRect(static_cast<float>(TextWidth(name) + 265), 243, 8, 5);
            if (const char16_t ch = NameCharacter(c)) name += ch;
        }
        Flip(0);
        Delay(20);
        if (KeyHit(kKeyEnter)) break;
    }
    if (name.empty()) return;

    names.insert(names.begin() + static_cast<std::ptrdiff_t>(place), name);
    scores.insert(scores.begin() + static_cast<std::ptrdiff_t>(place), total);
    names.resize(kPlaces);
    scores.resize(kPlaces);
    SaveHighscore(GroupPath, names, scores);
}

}  // namespace zarnet
