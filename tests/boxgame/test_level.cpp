// The level file reader: a well-formed file, odd sizes and the board it gives.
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

}  // namespace zarnet::test
