// zlevc: compiles one text level group into its directory of zarnet level files (init.bin and successors).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "group_text.h"

namespace {

// Returns false if opening, writing or closing failed, because each of these steps leaves the
// stream in a failed state and the final check sees it. The trunc flag replaces any older file of
// the same name.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zlevc GROUP.txt OUTPUT_DIR\n"
                     "  compiles a text level group into OUTPUT_DIR/init.bin and its successors\n"
                     "  (see content/README.md)\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::filesystem::path dir = argv[2];

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "zlevc: " << input << ": cannot open for reading\n";
        return 1;
    }
    // Reads the whole file as raw bytes; the binary mode stops any line-ending translation on the
    // way in.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only bad() is treated as an error, because reaching the end of the input is expected here.
    if (in.bad()) {
        std::cerr << "zlevc: " << input << ": read error\n";
        return 1;
    }
    const zlevc::ParseResult parsed = zlevc::ParseGroupText(text);
    if (!parsed.ok) {
        std::cerr << "zlevc: " << input << ": " << parsed.error << "\n";
        return 1;
    }

    std::error_code error;
    // If the folder already exists, this succeeds and sets no error. The error_code overload
    // reports failure through error instead of throwing.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "zlevc: " << dir.string() << ": cannot create folder: " << error.message() << "\n";
        return 1;
    }
    // The last file first: a chain cut short by a failed write never names a file that is missing.
    for (size_t i = parsed.levels.size(); i-- > 0;) {
        const std::string successor = i + 1 < parsed.levels.size() ? zlevc::LevelFileName(i + 1) : "";
        const std::filesystem::path path = dir / zlevc::LevelFileName(i);
        if (!WriteFileBytes(path, zlevc::EncodeLevelFile(parsed.levels[i], successor))) {
            std::cerr << "zlevc: " << path.string() << ": cannot write\n";
            // Removes the file that failed so it is not left half written; files already written
            // for later levels stay on disk.
            std::filesystem::remove(path, error);
            return 1;
        }
    }
    return 0;
}
