// The map compiler: text to cell values, the column-by-column level file, rejection of bad maps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "map_text.h"

namespace {

// '.' gives 255, '#' gives 1, 'X' gives 2, and each digit gives its own value. Any other
// character, including lower-case x, space and tab, gives -1.
TEST(MapText, LegendGivesTheGameCellValues) {
    struct Case {
        char c;
        int value;
    };
    const Case cases[] = {{'.', 255}, {'#', 1},  {'X', 2},  {'0', 0},  {'1', 1},  {'7', 7},
                          {'9', 9},   {' ', -1}, {'x', -1}, {'+', -1}, {'\t', -1}};
    for (const Case& c : cases) EXPECT_EQ(mapc::CellValueOf(c.c), c.value) << "character '" << c.c << "'";
}

// A 3x2 map whose six cells all differ, so any mix-up of rows, columns or order shows.
//   row 0:  . # X
//   row 1:  0 3 .
TEST(MapText, LevelFileIsSizeThenColumnsTopDown) {
    // The leading ';' line is skipped. At takes the column first, so At(1, 0) is '#' and At(0, 1)
    // is '0'.
    const mapc::ParseResult parsed = mapc::ParseMapText("; fixture\n.#X\n03.\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.map.width, 3);
    EXPECT_EQ(parsed.map.height, 2);
    EXPECT_EQ(parsed.map.At(1, 0), 1);
    EXPECT_EQ(parsed.map.At(0, 1), 0);

    const std::vector<std::uint8_t> bytes = mapc::EncodeLevelFile(parsed.map);
    const std::vector<std::uint8_t> expected = {
        3, 0, 0, 0,  // width, little-endian
        2, 0, 0, 0,  // height
        0, 1,        // column 0: '.' (255 + 1 wraps to 0), '0' (0 + 1)
        2, 4,        // column 1: '#' (1 + 1), '3' (3 + 1)
        3, 0,        // column 2: 'X' (2 + 1), '.'
    };
    EXPECT_EQ(bytes, expected);
    // The game reads cell (x, y) at offset 8 + x * height + y and takes one off.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[8 + x * 2 + y] - 1), parsed.map.At(x, y))
                << x << "," << y;
}

// A 300-cell row needs two width bytes: 300 & 0xff = 44 and 300 >> 8 = 1. Two rows give 600 cells
// after the 8-byte header.
TEST(MapText, LargeSizesAreLittleEndian) {
    std::string row(300, '.');
    std::string text;
    for (int i = 0; i < 2; ++i) text += row + "\n";
    const mapc::ParseResult parsed = mapc::ParseMapText(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const std::vector<std::uint8_t> bytes = mapc::EncodeLevelFile(parsed.map);
    ASSERT_EQ(bytes.size(), 8u + 600u);
    EXPECT_EQ(bytes[0], 300 & 0xff);
    EXPECT_EQ(bytes[1], 300 >> 8);
    EXPECT_EQ(bytes[4], 2);
}

// Comment lines may sit between rows, and blank lines before or after the grid are dropped. The
// next test shows a blank line inside the grid is an error.
TEST(MapText, CommentsCarriageReturnsAndOuterBlankLinesAreIgnored) {
    const mapc::ParseResult parsed =
        mapc::ParseMapText("\r\n; a comment\r\n\r\n#.\r\n; between rows\r\n.#\r\n\r\n\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.map.width, 2);
    EXPECT_EQ(parsed.map.height, 2);
    EXPECT_EQ(parsed.map.At(0, 0), 1);
    EXPECT_EQ(parsed.map.At(1, 1), 1);
    EXPECT_EQ(parsed.map.At(1, 0), 255);
}

// Lines and columns count from 1 over the raw text. For example, the trailing space in "### " sits
// at column 4.
TEST(MapText, BadMapsAreRejectedWithTheLineThatIsWrong) {
    struct Case {
        const char* name;
        const char* text;
        const char* messagePart;
    };
    const Case cases[] = {
        {"empty file", "", "empty map"},
        {"only comments", "; nothing\n;\n", "empty map"},
        {"ragged row", "###\n#.\n###\n", "line 2: row has 2 cells"},
        {"longer row", "##\n###\n", "line 2: row has 3 cells"},
        {"unknown character", "###\n#?#\n", "line 2, column 2: unknown character '?'"},
        {"space inside a row", "# #\n", "line 1, column 2: unknown character a space"},
        {"trailing space", "###\n### \n", "line 2, column 4"},
        {"blank line inside", "###\n\n###\n", "line 2: blank line inside the grid"},
        {"lower-case x", "x\n", "unknown character 'x'"},
    };
    for (const Case& c : cases) {
        const mapc::ParseResult parsed = mapc::ParseMapText(c.text);
        EXPECT_FALSE(parsed.ok) << c.name;
        EXPECT_NE(parsed.error.find(c.messagePart), std::string::npos) << c.name << ": " << parsed.error;
    }
}

// One cell past kMaxSide in either direction fails. Only the tall case checks the message text.
TEST(MapText, OversizedMapIsRejected) {
    const mapc::ParseResult wide = mapc::ParseMapText(std::string(mapc::kMaxSide + 1, '.') + "\n");
    EXPECT_FALSE(wide.ok);
    std::string tall;
    for (int i = 0; i <= mapc::kMaxSide; ++i) tall += ".\n";
    const mapc::ParseResult high = mapc::ParseMapText(tall);
    EXPECT_FALSE(high.ok);
    EXPECT_NE(high.error.find("larger than"), std::string::npos) << high.error;
}

// The command-line tool: exit status, message and no output file for a bad map.
class MapcTool : public ::testing::Test {
protected:
    // The folder name joins the random seed and the test name, so each test writes its own files.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("mapc_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Removes the input, the output and the captured stderr together.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Quotes each path so spaces survive the shell. Returns std::system's raw status, which the
    // tests compare only with 0.
    int Run(const std::string& text, std::string* stderrText) {
        const auto input = dir_ / "map.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool runs.
        std::ofstream(input, std::ios::binary) << text;
        const std::string command = std::string("\"") + MAPC_PATH + "\" \"" + input.string() + "\" \"" +
                                    output().string() + "\" 2>\"" + (dir_ / "stderr.txt").string() + "\"";
        const int status = std::system(command.c_str());
        std::ifstream err(dir_ / "stderr.txt");
        stderrText->assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
        return status;
    }
    // The tool is told to write here, and the tests check this path.
    std::filesystem::path output() const { return dir_ / "map0"; }

    std::filesystem::path dir_;
};

// The same 3x2 fixture as LevelFileIsSizeThenColumnsTopDown. The explicit length 14 keeps the
// embedded zero bytes in the string.
TEST_F(MapcTool, WritesTheLevelFile) {
    std::string err;
    ASSERT_EQ(Run(".#X\n03.\n", &err), 0) << err;
    EXPECT_TRUE(err.empty()) << err;
    std::ifstream in(output(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\x03\0\0\0\x02\0\0\0\x00\x01\x02\x04\x03\x00", 14));
}

TEST_F(MapcTool, BadMapFailsWithMessageAndNoOutput) {
    std::string err;
    EXPECT_NE(Run("###\n#.\n", &err), 0);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(output()));
}

}  // namespace
