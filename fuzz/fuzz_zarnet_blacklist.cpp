// Fuzz target: bytes as "blacklist.txt" through ReadBlacklist; what is kept must write and read back as it
// was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "blacklist.h"
#include "globals.h"
#include "zarnet_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarnet;
    fuzz::EnterScratchDirectory();
    // Some group directories for lines to name.
    static const bool made = [] {
        for (const char* name : {"a.lev", "b.lev", ".lev", "x y.lev", "\xe4.lev", "\xc3\xa4.lev"})
            std::filesystem::create_directory(name);
        return true;
    }();
    (void)made;
    fuzz::WriteInput("blacklist.txt", data, size);

    ResetProgramState();
    ReadBlacklist();
    // Lines end at LF or NUL and lose every CR. Only names that are 8-bit text or the system's bytes
    // survive the write (wider characters keep their low 8 bits): they must read back as they were.
    bool eightBit = true;
    for (const String& entry : Blacklist) {
        if (entry.empty() || IsBlacklisted(entry) != 1) std::abort();
        for (char16_t c : entry) {
            if (c == u'\n' || c == u'\r' || c == 0) std::abort();
            if (c > 255 && (c < 0xDC80 || c > 0xDCFF)) eightBit = false;
        }
    }
    if (Blacklist.empty() || !eightBit) return 0;
    const std::vector<String> kept = Blacklist;
    WriteBlacklist();
    Blacklist.clear();
    ReadBlacklist();
    if (Blacklist != kept) std::abort();
    return 0;
}
