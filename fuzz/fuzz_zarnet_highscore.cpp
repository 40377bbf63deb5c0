// Fuzz target: bytes as a group's "highscore.bin" through LoadHighscore; saving what loaded gives the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "globals.h"
#include "highscore.h"
#include "zarnet_scratch.h"

namespace {

// Reads the whole file as raw bytes, so the comparisons below see exactly what is on disk.
std::vector<std::uint8_t> FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarnet;
    fuzz::EnterScratchDirectory();
    std::filesystem::create_directory("g.lev");
    fuzz::WriteInput("g.lev/highscore.bin", data, size);

    TNames names;
    TScores scores;
    LoadHighscore(u"g.lev", names, scores);
    // Read before anything else touches the file, so it captures what the first LoadHighscore left
    // behind when it rejected the input.
    const std::vector<std::uint8_t> after = FileBytes("g.lev/highscore.bin");
    if (names.size() != scores.size()) std::abort();
    if (names.empty()) {
        // Any size but 56 is replaced by the default table.
        if (size == 56 || after.size() != 56) std::abort();
        // Loading again must now succeed from the rewritten default table.
        LoadHighscore(u"g.lev", names, scores);
        if (names.size() != 4 || scores[0] != 2147483647) std::abort();
        return 0;
    }
    // A table loads only from a 56-byte file, as four names of ten characters each.
    if (size != 56 || names.size() != 4) std::abort();
    for (const String& name : names) {
        if (name.size() != 10) std::abort();
    }
    // Saving what was loaded must give back the input byte for byte, so load and save invert each
    // other.
    SaveHighscore(u"g.lev", names, scores);
    if (FileBytes("g.lev/highscore.bin") != std::vector<std::uint8_t>(data, data + size)) std::abort();
    return 0;
}
