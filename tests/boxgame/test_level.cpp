// The level file reader: a well-formed file, odd sizes, every way a file is unusable, and the solved test.
#include <functional>

#include "fixture.h"
#include "level.h"
#include "teleport.h"

namespace zarnet::test {

using Level = ZarnetTest;

TEST_F(Level, ReadsSuccessorStartBoardAndTeleports) {
    const TBoard stored = BoardFrom({"####", "#.$#", "#o_#", "####"});
    WriteBytes("init.bin", LevelBytes("next.bin", stored, 1, 2, {{1, 1, 2, 2}, {1, 2, 2, 1}}));
    String successor;
    int sx = -1, sy = -1;
    TBoard board;
    LoadLevel(u"init.bin", successor, sx, sy, board);
    EXPECT_EQ(successor, u"next.bin");
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 2);
    EXPECT_EQ(RowsOf(board), RowsOf(stored));
    ASSERT_EQ(Teleports.size(), 2u);
    EXPECT_EQ(Teleports[1].src_x, 1);
    EXPECT_EQ(Teleports[1].dst_y, 1);
}

TEST_F(Level, OddSizesReadTheExtraColumnAndRowFromTheFileWithBitThreeCarried) {
    // Stored as 3 x 3: two bytes a row, four rows. The low nibble of each row's last byte is column 3,
    // the fourth row is row 3; 0xB is a goal with bit 3, 0xF a box on a goal with bit 3.
    WriteBytes("init.bin", {0, 3, 3, 1, 1, 0,  //
                            0x00, 0x0B,        // row 0
                            0x02, 0x6F,        // row 1
                            0x23, 0x1A,        // row 2
                            0xBF, 0xE5});      // row 3
    String successor = u"old.bin";
    int sx = 0, sy = 0;
    TBoard board;
    LoadLevel(u"init.bin", successor, sx, sy, board);
    ASSERT_EQ(board.width, 4);
    ASSERT_EQ(board.height, 4);
    const std::uint8_t expected[4][4] = {{0, 0, 0, 11}, {0, 2, 6, 15}, {2, 3, 1, 10}, {11, 15, 14, 5}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(board(x, y), expected[y][x]) << "cell " << x << "," << y;
    }
    // A name length of 0 means no successor, whatever the previous level named.
    EXPECT_EQ(successor, u"");
    // Bit 3 changes nothing: the box on goal+8 counts as placed, the boxes on floor+8 (14) and walkway (5)
    // and floor (6) do not.
    EXPECT_EQ(LevelSolved(board), 0);
    for (auto [x, y] : {std::pair{2, 1}, std::pair{2, 3}, std::pair{3, 3}}) board(x, y) &= ~BoxFlag;
    EXPECT_EQ(LevelSolved(board), 1);
}

TEST_F(Level, DuplicateTeleportsAllEnterInFileOrderAndTrailingBytesAreIgnored) {
    const TBoard stored = BoardFrom({"....", "...."});
    std::vector<std::uint8_t> bytes =
        LevelBytes("", stored, 0, 0, {{0, 0, 3, 1}, {0, 0, 3, 1}, {1, 0, 2, 1}});
    bytes.insert(bytes.end(), {9, 9, 9});
    WriteBytes("init.bin", bytes);
    String successor;
    int sx = -1, sy = -1;
    TBoard board;
    LoadLevel(u"init.bin", successor, sx, sy, board);
    EXPECT_FALSE(board.Empty());
    ASSERT_EQ(Teleports.size(), 3u);
    EXPECT_EQ(Teleports[0].dst_x, 3);
    EXPECT_EQ(Teleports[1].dst_x, 3);
    EXPECT_EQ(Teleports[2].src_x, 1);
}

TEST_F(Level, AGridEndingAtTheEndOfTheFileIsCompleteWithoutTeleports) {
    WriteBytes("init.bin", LevelBytes("", BoardFrom({"..", ".."}), 1, 1));
    String successor;
    int sx = 0, sy = 0;
    TBoard board;
    LoadLevel(u"init.bin", successor, sx, sy, board);
    EXPECT_EQ(board.width, 2);
    EXPECT_EQ(sx, 1);
}

TEST_F(Level, EveryUnusableFileGivesTheEmptyBoardAndNoTeleports) {
    const TBoard grid = BoardFrom({"#..#", "#.$#"});
    const std::vector<std::uint8_t> good = LevelBytes("b.bin", grid, 1, 1, {{1, 0, 2, 1}});
    const std::size_t headerEnd = 1 + 5 + 5;  // name length, "b.bin", five header bytes
    const std::size_t gridEnd = headerEnd + 4;
    auto cut = [&good](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    auto with = [&good](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"a directory", [this] { MakeDir("init.bin"); }},
        {"4 bytes", [&, this] { WriteBytes("init.bin", cut(4)); }},
        {"exactly 5 bytes",
         [&, this] {
             WriteBytes("init.bin", {0, 2, 2, 0, 0});
         }},
        {"cut in the name",
         [&, this] {
             WriteBytes("init.bin", {9, 'a', 'b', 'c', 'd', 'e', 'f'});
         }},
        {"cut in the header", [&, this] { WriteBytes("init.bin", cut(headerEnd - 1)); }},
        {"cut in the grid", [&, this] { WriteBytes("init.bin", cut(gridEnd - 1)); }},
        {"cut in the teleports", [&, this] { WriteBytes("init.bin", cut(gridEnd + 3)); }},
        {"no teleport records", [&, this] { WriteBytes("init.bin", cut(gridEnd)); }},
        {"width 0", [&, this] { WriteBytes("init.bin", with(6, 0)); }},
        {"height 0", [&, this] { WriteBytes("init.bin", with(7, 0)); }},
        {"start x off the board", [&, this] { WriteBytes("init.bin", with(8, 4)); }},
        {"start y off the board", [&, this] { WriteBytes("init.bin", with(9, 2)); }},
        {"teleport src_x off", [&, this] { WriteBytes("init.bin", with(gridEnd, 4)); }},
        {"teleport src_y off", [&, this] { WriteBytes("init.bin", with(gridEnd + 1, 2)); }},
        {"teleport dst_x off", [&, this] { WriteBytes("init.bin", with(gridEnd + 2, 255)); }},
        {"teleport dst_y off", [&, this] { WriteBytes("init.bin", with(gridEnd + 3, 2)); }},
    };
    // The good file itself loads, so each case fails for its own reason.
    WriteBytes("init.bin", good);
    String successor;
    int sx = 0, sy = 0;
    TBoard board;
    LoadLevel(u"init.bin", successor, sx, sy, board);
    ASSERT_FALSE(board.Empty());
    ASSERT_EQ(Teleports.size(), 1u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "init.bin");
        c.make();
        board = BoardFrom({"..", ".."});
        TTeleport::Create(0, 0, 1, 1);
        LoadLevel(u"init.bin", successor, sx, sy, board);
        EXPECT_TRUE(board.Empty());
        EXPECT_EQ(board.width * board.height, 0);
        EXPECT_TRUE(Teleports.empty());
    }
}

TEST_F(Level, AFileThatIsNoRegularFileOrTooShortLeavesSuccessorAndStartAlone) {
    WriteBytes("short.bin", {3, 'a', 'b', 'c'});
    for (const char16_t* name : {u"missing.bin", u"short.bin"}) {
        String successor = u"kept.bin";
        int sx = 7, sy = 8;
        TBoard board = BoardFrom({".."});
        LoadLevel(name, successor, sx, sy, board);
        EXPECT_TRUE(board.Empty());
        EXPECT_EQ(successor, u"kept.bin");
        EXPECT_EQ(sx, 7);
        EXPECT_EQ(sy, 8);
    }
}

TEST_F(Level, PathIsTheGroupPathFollowedByTheName) {
    MakeDir("g.lev");
    WriteBytes("g.lev/init.bin", LevelBytes("", BoardFrom({"..", ".."}), 0, 0, {}, 2, 1));
    GroupPath = u"g.lev/";
    String successor;
    int sx = -1, sy = -1;
    TBoard board;
    LoadLevel(u"init.bin", successor, sx, sy, board);
    EXPECT_EQ(board.width, 2);
    EXPECT_EQ(board.height, 2);  // a height of 1 is made even
}

TEST_F(Level, SolvedWhenNoBoxStandsOffAGoal) {
    struct Case {
        std::vector<std::string> rows;
        int solved;
    };
    const Case cases[] = {
        {{"#..#"}, 1},  // no boxes
        {{"#**#"}, 1},  // every box on a goal
        {{"*$oo"}, 0},  // a box on floor
        {{"*W.o"}, 0},  // a box on a walkway
        {{"B..*"}, 0},  // a box on a wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0]);
        EXPECT_EQ(LevelSolved(BoardFrom(c.rows)), c.solved);
    }
    EXPECT_EQ(LevelSolved(TBoard()), 1);
}

}  // namespace zarnet::test
