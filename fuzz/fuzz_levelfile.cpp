// Fuzz target: bytes as a wall-map level file through TWallMap::Load, then beam traces over what loads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dataerror.h"
#include "wallmap.h"

namespace {

std::filesystem::path scratch;

void RemoveScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

// Load reads "level/map0" relative to the working directory: give the run a private one.
// (The corpus paths handed to the fuzzer must therefore be absolute.)
void EnterScratchDirectory() {
    if (!scratch.empty()) return;
    char pattern[] = "/tmp/fuzz_levelfile_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) std::abort();
    scratch = dir;
    std::atexit(RemoveScratchDirectory);
    std::filesystem::create_directory(scratch / "level");
    std::filesystem::current_path(scratch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterScratchDirectory();
    FILE* file = std::fopen("level/map0", "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    quorvex::TWallMap map;
    try {
        map.Load(0);
    } catch (const quorvex::TDataError&) {
        return 0;
    }
    // Whatever loaded must answer wall tests and traces anywhere, also off the grid.
    const float w = static_cast<float>(map.width * 32), h = static_cast<float>(map.height * 32);
    map.IsWall(-1, -1);
    map.IsWall(w + 5, h + 5);
    map.TraceSegment(-20, -20, w + 20, h + 20);
    map.TraceSegment(w / 2, -10, w / 2, h + 10);
    map.TraceSegment(16, 16, 32, 16);
    return 0;
}
