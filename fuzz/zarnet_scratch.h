// A private working directory for the zarnet fuzz targets, which read and write files relative to it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zarnet::fuzz {

inline std::filesystem::path& ScratchDirectory() {
    static std::filesystem::path scratch;
    return scratch;
}

inline void RemoveScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDirectory(), ignored);
}

// Makes the run's own directory the working directory once (the corpus paths handed to the fuzzer must
// therefore be absolute).
inline void EnterScratchDirectory() {
    if (!ScratchDirectory().empty()) return;
    char pattern[] = "/tmp/fuzz_zarnet_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) std::abort();
    ScratchDirectory() = dir;
    std::atexit(RemoveScratchDirectory);
    std::filesystem::current_path(ScratchDirectory());
}

// Writes the input as the file at path (relative to the working directory).
inline void WriteInput(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

}  // namespace zarnet::fuzz
