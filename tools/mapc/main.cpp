// mapc: compiles one text wall map into the binary level file that quorvex loads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "map_text.h"

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 for any read, parse or write failure, 0 on success.
    if (argc != 3) {
        std::cerr << "usage: mapc MAP.txt OUTPUT\n"
                     "  compiles a text wall map to a quorvex level file (see content/README.md)\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];

    // Binary mode hands the text over byte for byte, so CR characters reach the parser, which
    // drops a CR before LF itself.
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "mapc: " << input << ": cannot open for reading\n";
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching end of file sets eof and fail but not bad, so only a real read error is reported
    // here.
    if (in.bad()) {
        std::cerr << "mapc: " << input << ": read error\n";
        return 1;
    }

    mapc::ParseResult parsed = mapc::ParseMapText(text);
    if (!parsed.ok) {
        std::cerr << "mapc: " << input << ": " << parsed.error << "\n";
        return 1;
    }

    const std::vector<std::uint8_t> bytes = mapc::EncodeLevelFile(parsed.map);
    {
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a failed open, write or flush all end up in the single
        // check below.
        if (out) out.close();
        if (!out) {
            std::cerr << "mapc: " << output << ": cannot write\n";
            std::error_code ignored;
            // A partly written output file is deleted so no truncated level is left behind; the
            // error_code overload keeps a failed delete from throwing.
            std::filesystem::remove(output, ignored);
            return 1;
        }
    }
    return 0;
}
