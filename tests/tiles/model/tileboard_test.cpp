// Cell numbering, neighbours and size table of the colour-tile board.
#include "sizemode.h"
#include "tileboard.h"

#include <gtest/gtest.h>

#include <string>

namespace tiles {
namespace {

TEST(TileBoard, EmptyBeforeTheFirstDeal)
{
    const TileBoard board;
    EXPECT_EQ(board.side(), 0);
    EXPECT_EQ(board.size(), 0);
    EXPECT_TRUE(board.allColumnsEmpty());
}

TEST(TileBoard, SmallBoardNeighbours)
{
    const TileBoard board(11);
    // Stops the test here on a wrong size, since the checks below use cell numbers up to 120.
    ASSERT_EQ(board.size(), 121);
    // Cells count from 0 along each row: 5 * 11 + 5 = 60.
    EXPECT_EQ(board.row(60), 5);
    EXPECT_EQ(board.column(60), 5);
    EXPECT_EQ(board.index(5, 5), 60);
    EXPECT_TRUE(board.hasUp(60) && board.hasDown(60) && board.hasLeft(60) && board.hasRight(60));

    // Cells 10 and 11 are consecutive numbers but sit on different rows, so neither may count the
    // other as a neighbour.
    EXPECT_FALSE(board.hasRight(10));
    EXPECT_TRUE(board.hasLeft(10));
    EXPECT_FALSE(board.hasUp(10));
    EXPECT_FALSE(board.hasLeft(11));
    EXPECT_TRUE(board.hasRight(11));
    EXPECT_TRUE(board.hasUp(11));

    EXPECT_FALSE(board.hasRight(120));
    EXPECT_FALSE(board.hasDown(120));
    EXPECT_TRUE(board.hasLeft(120));
    EXPECT_TRUE(board.hasUp(120));
    // 110 = 10 * 11 starts the bottom row, while 109 ends the row above it.
    EXPECT_FALSE(board.hasDown(110));
    EXPECT_TRUE(board.hasDown(109));
}

TEST(TileBoard, ColumnEmptyLooksAtTheBottomCell)
{
    TileBoard board(3);
    // A tile in the top row alone leaves the column counted as empty; only row 2 decides.
    board.cell(board.index(0, 1)).occupied = true;
    EXPECT_TRUE(board.columnEmpty(1));
    board.cell(board.index(2, 1)).occupied = true;
    EXPECT_FALSE(board.columnEmpty(1));
    EXPECT_FALSE(board.allColumnsEmpty());
}

TEST(TileCell, PictureFollowsTypeAndSpentFlag)
{
    // The expected values fit (type - 1) * 2 + spent: type 4 spent gives 3 * 2 + 1 = 7.
    EXPECT_EQ(pictureIndex(TileCell{0, 1, true, 0}), 0);
    EXPECT_EQ(pictureIndex(TileCell{0, 4, true, 1}), 7);
    EXPECT_EQ(pictureIndex(TileCell{0, 7, true, 1}), 13);
}

TEST(SizeMode, SidesTagsAndDivisors)
{
    EXPECT_EQ(sideOf(0), 11);
    EXPECT_EQ(sideOf(1), 15);
    EXPECT_EQ(sideOf(2), 19);
    EXPECT_EQ(std::string(sizeTag(0)), " [小]");
    EXPECT_EQ(std::string(sizeTag(1)), " [中]");
    EXPECT_EQ(std::string(sizeTag(2)), " [大]");
    // Halves are exact in binary floating point, so plain equality works.
    EXPECT_EQ(dealTable(0).divisor, 11.5);
    EXPECT_EQ(dealTable(1).divisor, 15.5);
    EXPECT_EQ(dealTable(2).divisor, 19.5);
    EXPECT_EQ(sideOf(7), 11) << "a size the program never stores reads as small";
}

} // namespace
} // namespace tiles
