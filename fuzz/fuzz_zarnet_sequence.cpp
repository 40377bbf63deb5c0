// Fuzz target: bytes as a zarnet level group (up to four small level files naming each other, or nothing,
// or a missing file) and a player's keys, played through PlayGroup headless; the group must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gamemain.h"
#include "globals.h"
#include "levelsequence.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/timer.h"
#include "zarnet_scratch.h"

namespace {

namespace pt = platform::testing;

const char* const kFileNames[] = {"init.bin", "a.bin", "b.bin", "c.bin"};
constexpr int kSuccessorNone = 4;  // successor codes 0..3 name a file above, 4 none, 5 a missing file

// The input's bytes one at a time; zeros once they run out.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    int Next() { return at < size ? data[at++] : 0; }
    bool Left() const { return at < size; }
};

// One level file: successor, size (1 to 8 a side, as stored), start cell, teleports, cells as the bytes
// give them (any nibble, so boxes on walls and stray bits too).
std::vector<std::uint8_t> LevelFile(Bytes& in) {
    std::vector<std::uint8_t> file;
    const int successor = in.Next() % 6;
    const std::string name = successor < kSuccessorNone    ? kFileNames[successor]
                             : successor == kSuccessorNone ? ""
                                                           : "missing.bin";
    file.push_back(static_cast<std::uint8_t>(name.size()));
    file.insert(file.end(), name.begin(), name.end());
    const int width = 1 + in.Next() % 8, height = 1 + in.Next() % 8;
    const int teleports = in.Next() % 3;
    file.push_back(static_cast<std::uint8_t>(width));
    file.push_back(static_cast<std::uint8_t>(height));
    file.push_back(static_cast<std::uint8_t>(in.Next() % 9));  // start cell, now and then off the board
    file.push_back(static_cast<std::uint8_t>(in.Next() % 9));
    file.push_back(static_cast<std::uint8_t>(teleports));
    const int cellBytes = (width + (width & 1)) / 2 * (height + (height & 1));
    for (int i = 0; i < cellBytes; ++i) file.push_back(static_cast<std::uint8_t>(in.Next()));
    for (int i = 0; i < 4 * teleports; ++i) file.push_back(static_cast<std::uint8_t>(in.Next() % 9));
    return file;
}

void Tap(int key) {
    pt::PressKey(key);
    pt::ReleaseKey(key);
}

bool Shows(const std::vector<pt::DrawCall>& log, std::size_t from, const char16_t* prefix) {
    const std::u16string_view wanted(prefix);
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].kind == pt::CallKind::Text && log[i].text.compare(0, wanted.size(), wanted) == 0)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarnet;
    using namespace platform;
    fuzz::EnterScratchDirectory();
    std::error_code ignored;
    std::filesystem::remove_all("g.lev", ignored);
    std::filesystem::create_directory("g.lev");

    Bytes in{data, size};
    const int files = 1 + in.Next() % 4;
    for (int k = 0; k < files; ++k) {
        const std::vector<std::uint8_t> file = LevelFile(in);
        fuzz::WriteInput((std::string("g.lev/") + kFileNames[k]).c_str(), file.data(), file.size());
    }
    // The rest are the player's keys, one a frame; a key pressed during an animation is flushed.
    const std::size_t keysFrom = in.at;

    pt::UseHeadless(true);
    pt::UseManualClock(true);
    pt::ResetInput();
    ResetProgramState();
    OpenGameWindow();
    GroupPath = u"g.lev/";
    CurrentLevelFile = u"init.bin";

    // Once the keys are used up the player presses Escape in a level's second play frame only, so a level
    // that needs a step is left, while a chain of levels solved at their start must end by itself.
    const std::size_t maxFlips = (size - keysFrom) + 5000;
    std::size_t seen = 0;
    bool lastWasPlay = false, typedName = false, errorShown = false;
    pt::OnFlip([&](int flips) {
        const auto& log = pt::DrawLog();
        const bool play = Shows(log, seen, u"Schritte: ");
        const bool entry = Shows(log, seen, u"Punkte: ");
        errorShown |= Shows(log, seen, u"Fehler:");
        seen = log.size();
        if (in.Left()) {
            const int action = in.Next() % 16;
            const int keys[] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown,      'A',
                                'W',      'D',    'S',       kKeyBackspace, kKeyEscape};
            if (action < 10) Tap(keys[action]);
            if (action == 10) pt::RequestClose();
        } else if (play && lastWasPlay) {
            Tap(kKeyEscape);
        }
        if (entry) {
            if (!typedName)
                pt::TypeChar('A');
            else
                Tap(kKeyEnter);
            typedName = true;
        }
        lastWasPlay = play;
        if (static_cast<std::size_t>(flips) > maxFlips) std::abort();  // the group does not end
    });
    // The error screen waits for a key.
    pt::OnSleep([&](std::int64_t) {
        if (errorShown) Tap(kKeySpace);
    });
    PlayGroup();
    pt::OnFlip({});
    pt::OnSleep({});
    if (!Teleports.empty()) std::abort();
    EndGraphics();
    pt::ClearDrawLog();
    return 0;
}
