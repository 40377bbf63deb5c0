// The highscore file of a group: its 56-byte layout, load, save, the default table and reset.
#include "fixture.h"
#include "highscore.h"
#include "platform/stream.h"

namespace zarnet::test {

using HighscoreFile = ZarnetTest;

namespace {

// Builds one 14-byte record: the ten name bytes exactly as given, then the score's 32 bits low
// byte first. For example, 0x01020304 appends 04 03 02 01, and -2 appends FE FF FF FF. Nothing
// pads or cuts the name, so callers pass exactly ten bytes.
std::vector<std::uint8_t> Record(const std::string& name10, std::int32_t score) {
    std::vector<std::uint8_t> bytes(name10.begin(), name10.end());
    const auto bits = static_cast<std::uint32_t>(score);
    // Shifts of 0, 8, 16 and 24 take the bytes from least to most significant, which gives the
    // little-endian order the file uses.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    return bytes;
}

// Joins the records in the order given, so four 14-byte records make the 56-byte table.
std::vector<std::uint8_t> Table(const std::vector<std::vector<std::uint8_t>>& records) {
    std::vector<std::uint8_t> bytes;
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

// A single 14-byte record; four copies of it form the table that every replace or reset is
// expected to write.
const std::vector<std::uint8_t> kDefaultRecord = {0x55, 0x4E, 0x42, 0x45, 0x4B, 0x41, 0x4E,
                                                  0x4E, 0x54, 0x20, 0xFF, 0xFF, 0xFF, 0x7F};
const std::vector<std::uint8_t> kDefaultTable =
    Table({kDefaultRecord, kDefaultRecord, kDefaultRecord, kDefaultRecord});

}  // namespace

// With no file, the first load clears the stale vectors and returns them empty, but it writes the
// default file. Only the second load reads that file back. The directory listing shows that no
// temporary or other file is left beside it.
TEST_F(HighscoreFile, AMissingFileIsWrittenAsTheDefaultAndLoadsEmptyThenAsTheDefault) {
    MakeDir("g.lev");
    TNames names = {u"stale"};
    TScores scores = {1};
    LoadHighscore(u"g.lev", names, scores);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(scores.empty());
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), kDefaultTable);
    EXPECT_EQ(ListDir("g.lev"), (std::vector<std::string>{"highscore.bin"}));

    LoadHighscore(u"g.lev", names, scores);
    EXPECT_EQ(names, TNames(4, u"UNBEKANNT "));
    EXPECT_EQ(scores, TScores(4, 2147483647));
}

TEST_F(HighscoreFile, AFileOfAnyOtherSizeIsReplacedByTheDefault) {
    MakeDir("g.lev");
    const std::vector<std::uint8_t> full = Table(
        {Record("AAAAAAAAAA", 1), Record("BBBBBBBBBB", 2), Record("CCCCCCCCCC", 3), Record("DDDDDDDDDD", 4)});
    // The sizes are 0, one byte short, one byte over and twice 56; each must be replaced. The
    // resize cuts the full table or pads it with 'x'.
    for (std::size_t size : {std::size_t{0}, std::size_t{55}, std::size_t{57}, std::size_t{112}}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> bytes = full;
        bytes.resize(size, 'x');
        WriteBytes("g.lev/highscore.bin", bytes);
        TNames names;
        TScores scores;
        LoadHighscore(u"g.lev", names, scores);
        EXPECT_TRUE(names.empty());
        EXPECT_TRUE(scores.empty());
        EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), kDefaultTable);
    }
}

// Each stored name byte becomes one char16_t of the same value, so 0x01 and 0xFF come back as
// U+0001 and U+00FF.
TEST_F(HighscoreFile, FiftySixBytesLoadInFileOrderUnvalidated) {
    MakeDir("g.lev");
    // Unsorted, negative, and name bytes outside the printable range: all kept as they stand.
    WriteBytes("g.lev/highscore.bin", Table({Record("ZED       ", 500),
                                             Record("A\x01\xff"
                                                    "B     x",
                                                    -2),
                                             Record("          ", 0x01020304), Record("0123456789", 7)}));
    TNames names;
    TScores scores;
    LoadHighscore(u"g.lev", names, scores);
    EXPECT_EQ(names, (TNames{u"ZED       ", u"A\u0001\u00ffB     x", u"          ", u"0123456789"}));
    EXPECT_EQ(scores, (TScores{500, -2, 0x01020304, 7}));
}

TEST_F(HighscoreFile, SaveWritesNamesPaddedToTenAndScoresLittleEndian) {
    MakeDir("g.lev");
    // Short names are padded with spaces to ten. Each char16_t is stored as its low eight bits, so
    // U+00E4 becomes 0xE4 and U+0141 becomes 0x41, and the extreme and negative scores keep their
    // bit patterns.
    SaveHighscore(u"g.lev", {u"ABC", u"", u"ABCDEFGHIJ", u"\u00e4\u0141"}, {0x01020304, -2, 0, 2147483647});
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"),
              Table({Record("ABC       ", 0x01020304), Record("          ", -2), Record("ABCDEFGHIJ", 0),
                     Record("\xe4\x41        ", 2147483647)}));
    TNames names;
    TScores scores;
    LoadHighscore(u"g.lev", names, scores);
    EXPECT_EQ(names[0], u"ABC       ");
    // A loaded name keeps its padding, so it compares equal only with the ten-character form.
    EXPECT_EQ(names[0].size(), 10u);
}

TEST_F(HighscoreFile, SaveWritesOnlyTheFirstFourAndKeepsEveryRecordFourteenBytes) {
    MakeDir("g.lev");
    // Only the first four entries are written, and the twelve-character name is cut to its first
    // ten characters.
    SaveHighscore(u"g.lev", {u"A", u"TWELVECHARSX", u"C", u"D", u"E"}, {1, 2, 3, 4, 5});
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), Table({Record("A         ", 1), Record("TWELVECHAR", 2),
                                                       Record("C         ", 3), Record("D         ", 4)}));
}

TEST_F(HighscoreFile, TheGroupPathFormWithItsSlashNamesTheSameFile) {
    MakeDir("g.lev");
    // The trailing slash must not produce a second or differently named file.
    SaveHighscore(u"g.lev/", {u"A", u"B", u"C", u"D"}, {1, 2, 3, 4});
    TNames names;
    TScores scores;
    LoadHighscore(u"g.lev", names, scores);
    EXPECT_EQ(scores, (TScores{1, 2, 3, 4}));
    EXPECT_EQ(ListDir("g.lev"), (std::vector<std::string>{"highscore.bin"}));
}

TEST_F(HighscoreFile, ResetReplacesAFileByTheDefault) {
    MakeDir("g.lev");
    SaveHighscore(u"g.lev", {u"A", u"B", u"C", u"D"}, {1, 2, 3, 4});
    ResetHighscore(u"g.lev");
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), kDefaultTable);
    // A missing file is created.
    std::filesystem::remove(dir / "g.lev/highscore.bin");
    ResetHighscore(u"g.lev");
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), kDefaultTable);
    EXPECT_EQ(ListDir("g.lev"), (std::vector<std::string>{"highscore.bin"}));
}

// A directory standing where the file belongs is left in place by reset and save, with its
// contents intact, and a load then gives empty vectors.
TEST_F(HighscoreFile, ADirectoryAtThePathIsLeftAndGivesAnEmptyTable) {
    MakeDir("g.lev/highscore.bin/inner");
    ResetHighscore(u"g.lev");
    TNames names;
    TScores scores;
    LoadHighscore(u"g.lev", names, scores);
    EXPECT_TRUE(names.empty());
    SaveHighscore(u"g.lev", {u"A", u"B", u"C", u"D"}, {1, 2, 3, 4});
    EXPECT_EQ(platform::FileType(u"g.lev/highscore.bin"), 2);
    EXPECT_EQ(ListDir("g.lev"), (std::vector<std::string>{"highscore.bin"}));
    EXPECT_EQ(ListDir("g.lev/highscore.bin"), (std::vector<std::string>{"inner"}));
}

// Both calls fail under the limit, and the old bytes must survive with no leftover file. A save
// therefore cannot cut the old file down before the new table is written whole.
TEST_F(HighscoreFile, AWriteThatFailsKeepsTheOldTable) {
    MakeDir("g.lev");
    SaveHighscore(u"g.lev", {u"A", u"B", u"C", u"D"}, {1, 2, 3, 4});
    const std::vector<std::uint8_t> old = ReadBytes("g.lev/highscore.bin");
    // Room for 20 bytes only: the new table cannot be written whole.
    WithFileSizeLimit(20, [] {
        SaveHighscore(u"g.lev", {u"W", u"X", u"Y", u"Z"}, {5, 6, 7, 8});
        ResetHighscore(u"g.lev");
    });
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), old);
    EXPECT_EQ(ListDir("g.lev"), (std::vector<std::string>{"highscore.bin"}));
}

TEST_F(HighscoreFile, AReadOnlyGroupDirectoryKeepsTheOldTable) {
    MakeDir("g.lev");
    MakeDir("new.lev");
    SaveHighscore(u"g.lev", {u"A", u"B", u"C", u"D"}, {1, 2, 3, 4});
    const std::vector<std::uint8_t> old = ReadBytes("g.lev/highscore.bin");
    // Inside the read-only directory, save, reset and the load's own replacement of the table all
    // leave the old file untouched.
    WithReadOnlyDirectory("g.lev", [] {
        SaveHighscore(u"g.lev", {u"W", u"X", u"Y", u"Z"}, {5, 6, 7, 8});
        ResetHighscore(u"g.lev");
        TNames names;
        TScores scores;
        LoadHighscore(u"g.lev", names, scores);
    });
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), old);
    EXPECT_EQ(ListDir("g.lev"), (std::vector<std::string>{"highscore.bin"}));
    // No table can be created there: the load gives an empty table and nothing appears.
    WithReadOnlyDirectory("new.lev", [] {
        TNames names;
        TScores scores;
        LoadHighscore(u"new.lev", names, scores);
        // A non-empty result ends the process with status 1 instead of using an EXPECT.
        if (!names.empty()) _exit(1);
    });
    EXPECT_TRUE(ListDir("new.lev").empty());
}

// With no group directory, load gives an empty table, and save and reset return without creating
// anything. ListDir() with no argument lists the fixture root, which must stay empty.
TEST_F(HighscoreFile, AMissingGroupDirectoryIsNoCrashAndCreatesNothing) {
    TNames names;
    TScores scores;
    LoadHighscore(u"gone.lev", names, scores);
    EXPECT_TRUE(names.empty());
    SaveHighscore(u"gone.lev", {u"A", u"B", u"C", u"D"}, {1, 2, 3, 4});
    ResetHighscore(u"gone.lev");
    EXPECT_TRUE(ListDir().empty());
}

}  // namespace zarnet::test
