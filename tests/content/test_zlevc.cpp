// The zarnet level compiler: the cells and bytes it writes, and the faults it rejects with their line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "group_text.h"

namespace {

using zlevc::ParseGroupText;

// Cell codes, as the expected grid shows: 0 wall, 1 for outside cells and for '=', 2 floor (also
// under '@'), 3 goal, and 4 added for a box, so '$' is 6 and '*' is 7. A teleport letter keeps the
// cell under it: 'a' on floor is 2, 'A' on a goal 3. The "\r\n" row checks that a carriage return
// before the newline is not read as a cell.
TEST(ZlevcParse, CellsOfEveryCharacterAndTheOutside) {
    // Row 0 is short: the missing cells and the spaces joined to the edge lie outside.
    const zlevc::ParseResult r = ParseGroupText(
        "; a comment before the level\n"
        "  ####\n"
        "###  #\r\n"
        "#@$.*#\n"
        "# =aA#\n"
        "#..$ #\n"
        "######\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.levels.size(), 1u);
    const zlevc::Level& l = r.levels[0];
    EXPECT_EQ(l.width, 6);
    EXPECT_EQ(l.height, 6);
    EXPECT_EQ(l.firstLine, 2);
    const std::vector<std::vector<int>> expected = {
        {1, 1, 0, 0, 0, 0}, {0, 0, 0, 2, 2, 0}, {0, 2, 6, 3, 7, 0},
        {0, 2, 1, 2, 3, 0}, {0, 3, 3, 6, 2, 0}, {0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(l.At(x, y), expected[y][x]) << "cell " << x << ", " << y;
    }
    ASSERT_EQ(l.teleports.size(), 1u);
    EXPECT_EQ(l.teleports[0].srcX, 3);  // 'a' comes first in reading order
    EXPECT_EQ(l.teleports[0].srcY, 3);
    EXPECT_EQ(l.teleports[0].dstX, 4);  // 'A', the end on a goal
    EXPECT_EQ(l.teleports[0].dstY, 3);
}

TEST(ZlevcParse, LevelsAreBlocksSeparatedByBlankLinesAndChainInOrder) {
    const zlevc::ParseResult r = ParseGroupText(
        "\n#####\n#@$.#\n#####\n   \n; second\n\n#####\n#.$@#\n; a comment inside the grid\n#####\n\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.levels.size(), 2u);
    EXPECT_EQ(r.levels[0].startX, 1);
    EXPECT_EQ(r.levels[1].startX, 3);
    EXPECT_EQ(r.levels[1].height, 3);
    EXPECT_EQ(r.levels[1].firstLine, 8);
    // LevelFileName maps index 0 to init.bin and index n to "level" plus the two-digit number n +
    // 1, so index 11 gives level12.bin.
    EXPECT_EQ(zlevc::LevelFileName(0), "init.bin");
    EXPECT_EQ(zlevc::LevelFileName(1), "level02.bin");
    EXPECT_EQ(zlevc::LevelFileName(11), "level12.bin");
}

TEST(ZlevcEncode, HeaderGridPaddedToEvenSizesAndTeleportRecords) {
    // The grid packs two cells per byte, the left cell in the high nibble, and pads each row to an
    // even count with outside cells (1). Row 1, "#@$a#" plus padding, gives wall 0 and floor 2
    // (0x02), box 6 and teleport floor 2 (0x62), wall 0 and padding 1 (0x01). The successor's name
    // comes first, preceded by its length: 8 for "next.bin".
    const zlevc::ParseResult r = ParseGroupText("#####\n#@$a#\n# .a#\n#####\n");
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<std::uint8_t> bytes = zlevc::EncodeLevelFile(r.levels[0], "next.bin");
    const std::vector<std::uint8_t> expected = {
        8,    'n',  'e',  'x', 't', '.', 'b', 'i', 'n',  // successor
        5,    4,    1,    1,   1,  // stored width 5, height 4, start (1, 1), one teleport
        0x00, 0x00, 0x01,          // the sixth column is a walkway outside
        0x02, 0x62, 0x01,          // # @ $ a # _
        0x02, 0x32, 0x01,          // # . (floor under "space") a # _
        0x00, 0x00, 0x01,          //
        3,    1,    3,    2,       // 'a': first end (3, 1), second (3, 2)
    };
    EXPECT_EQ(bytes, expected);
    // An empty successor is written as a single length byte of 0.
    EXPECT_EQ(zlevc::EncodeLevelFile(r.levels[0], "")[0], 0) << "the last level names no successor";
}

TEST(ZlevcEncode, ASideOf256IsStoredAs255AndCarriedByTheGrid) {
    // Each row has 256 cells: "#@$." (4) + 251 spaces + "#". With an empty successor the header is
    // 6 bytes (name length 0, width, height, start x, start y, teleport count), each row packs
    // into 128 bytes, and the 3 rows are padded to 4, hence 6 + 128 * 4.
    std::string text(256, '#');
    text += "\n#@$." + std::string(251, ' ') + "#\n" + std::string(256, '#') + "\n";
    const zlevc::ParseResult r = ParseGroupText(text);
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<std::uint8_t> bytes = zlevc::EncodeLevelFile(r.levels[0], "");
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[1], 255) << "made even by the game, 255 reads as 256";
    EXPECT_EQ(bytes.size(), 6u + 128u * 4u);
    EXPECT_EQ(bytes[6 + 128 + 127], 0x20) << "the last byte of row 1: floor, then the wall in column 255";
}

struct Fault {
    const char* name;
    std::string text;
    std::string message;  // expected to appear in the error
};

TEST(ZlevcParse, RejectsFaultsWithTheirLine) {
    const std::vector<Fault> faults = {
        {"no player", "; x\n#####\n# $.#\n#####\n", "line 2: level 1: no player"},
        {"second player", "#####\n#@$.#\n#@  #\n#####\n",
         "line 3, column 2: level 1: a second player (the first stands at line 2, column 2)"},
        {"player on goal is a player too", "#####\n#@$+#\n#.  #\n#####\n",
         "line 2, column 4: level 1: a second"},
        {"fewer goals than boxes", "######\n#@$$.#\n######\n", "line 1: level 1: 2 boxes but only 1 goal"},
        {"no box", "####\n#@.#\n####\n", "no box"},
        {"every box on a goal", "####\n#@*#\n####\n", "every box stands on a goal already"},
        {"teleport letter once", "######\n#@$.a#\n######\n",
         "line 2, column 5: level 1: teleport letter 'a' used only once"},
        {"teleport letter three times", "#######\n#@$.b #\n#b  B #\n#######\n",
         "line 3, column 5: level 1: teleport letter 'b' used a third time"},
        {"row over 256 cells", "#@$." + std::string(253, ' ') + "#\n", "line 1: level 1: row of 258 cells"},
        {"over 256 rows",
         [] {
             std::string t = "#@$.#\n";
             for (int i = 0; i < 256; ++i) t += "#   #\n";
             return t;
         }(),
         "line 257: level 1: more than 256 rows"},
        {"unknown character", "#####\n#@$.#\n##?##\n", "line 3, column 3: unknown character '?'"},
        {"tab", "#####\n#@$.\t#\n#####\n", "line 2, column 5: unknown character a tab"},
        {"open outer wall", "#####\n#@$.#\n# ###\n", "level 1: the player can walk out of the level here"},
        {"empty group", "; only a comment\n\n", "no levels"},
        {"fault in the second level", "#####\n#@$.#\n#####\n\n#####\n#@$$#\n#####\n",
         "line 5: level 2: 2 boxes"},
    };
    for (const Fault& f : faults) {
        const zlevc::ParseResult r = ParseGroupText(f.text);
        EXPECT_FALSE(r.ok) << f.name;
        // The expected message is searched for inside the error, so a case needs to give only a
        // part of it, such as "no box".
        EXPECT_NE(r.error.find(f.message), std::string::npos) << f.name << ": got \"" << r.error << "\"";
    }
}

// The program: a faulty source fails the build step with the file named and leaves no level files.
class ZlevcTool : public ::testing::Test {
protected:
    // mkdtemp replaces the trailing XXXXXX in place and creates the directory; it needs a writable
    // buffer, which std::string::data gives since C++17. Each test gets its own directory.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zlevc_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal instead of throwing from TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    int Run(const std::string& text, std::string* stderrText) {
        const std::filesystem::path input = dir_ / "Gruppe.txt";
        // Binary mode writes the text byte for byte, so the tool sees exactly the line endings the
        // test gives. The temporary stream is flushed and closed at the end of the statement,
        // before the tool runs.
        std::ofstream(input, std::ios::binary) << text;
        // Every path is quoted so spaces in the temporary directory survive the shell; the tool's
        // standard error goes to stderr.txt, which is read back after it exits.
        const std::string command = std::string("\"") + ZLEVC_PATH + "\" \"" + input.string() + "\" \"" +
                                    group().string() + "\" 2>\"" + (dir_ / "stderr.txt").string() + "\"";
        // Only 0 has a fixed meaning, success; the encoding of other statuses depends on the
        // platform, so the tests compare only against 0.
        const int status = std::system(command.c_str());
        std::ifstream err(dir_ / "stderr.txt");
        stderrText->assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
        return status;
    }
    // The output directory handed to the tool, where it writes init.bin and the files after it.
    std::filesystem::path group() const { return dir_ / "Gruppe.lev"; }

    std::filesystem::path dir_;
};

TEST_F(ZlevcTool, WritesTheChainOfLevelFiles) {
    std::string err;
    ASSERT_EQ(Run("#####\n#@$.#\n#####\n\n#####\n#.$@#\n#####\n", &err), 0) << err;
    std::ifstream first(group() / "init.bin", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 12u);
    // init.bin starts with the length byte and then the 11 characters of "level02.bin" in bytes 1
    // to 11, so at least 12 bytes are needed.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 12), "level02.bin");
    std::ifstream second(group() / "level02.bin", std::ios::binary);
    EXPECT_EQ(second.get(), 0) << "the last level names no successor";
}

TEST_F(ZlevcTool, AFaultFailsWithFileLineAndWritesNothing) {
    std::string err;
    EXPECT_NE(Run("#####\n#@$.#\n#####\n\n#####\n#$.a#\n#####\n", &err), 0);
    EXPECT_NE(err.find("Gruppe.txt: line 5: level 2: no player"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(group() / "init.bin"));
}

}  // namespace
