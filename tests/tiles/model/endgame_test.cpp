// Stuck test and clear rate.
#include "boardtext.h"
#include "colorpalette.h"
#include "endgame.h"
#include "tileboard.h"

#include <gtest/gtest.h>

namespace tiles {
namespace {

using test::parseBoard;

struct StuckCase {
    const char* name;
    // Rows run from top to bottom; a letter is a tile's colour and a dot an empty cell.
    std::vector<std::string> rows;
    bool stuck;
};

class StuckTable : public ::testing::TestWithParam<StuckCase> {};

TEST_P(StuckTable, Decides)
{
    EXPECT_EQ(isStuck(parseBoard(GetParam().rows), ColorPalette::vivid()), GetParam().stuck);
}

// A board is stuck as soon as one colour has exactly one tile; where tiles lie does not matter.
// The two reds of TwoFarApart do not touch, yet the board is not stuck. An empty board has no lone
// colour either.
INSTANTIATE_TEST_SUITE_P(
    Boards, StuckTable,
    ::testing::Values(StuckCase{"TwoFarApart", {"....", "....", "R...", "BBBR"}, false},
                      StuckCase{"SingleTileAmongGroups", {"....", "Y...", "BB..", "BBR."}, true},
                      StuckCase{"PairsAndTriples", {"....", "G...", "GRY.", "RRYY"}, false},
                      StuckCase{"EmptyBoard", {"...", "...", "..."}, false},
                      StuckCase{"OneTileLeft", {"...", "...", "C.."}, true}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return std::string(info.param.name); });

TEST(IsStuck, CountsByColourValueSoDoubledEntriesCountTogether)
{
    // Entries 0 and 5 hold the same value: two such tiles are one colour with two tiles.
    std::array<PaletteEntry, ColorPalette::Size> entries = ColorPalette::vivid().entries();
    entries[5].color = entries[0].color;
    const ColorPalette palette(entries);
    TileBoard board(2);
    board.cell(2) = TileCell{entries[0].color, 1, true, 0};
    board.cell(3) = TileCell{entries[5].color, 2, true, 0};
    // Counted by entry number, each tile would be alone and the board stuck.
    EXPECT_FALSE(isStuck(board, palette));
}

// A lone foreign tile gives entry 0 a count of one, which is stuck. Adding a tile of entry 0's own
// colour makes it two, although the two colours differ.
TEST(IsStuck, ForeignColoursCountAsEntryZero)
{
    const ColorPalette palette = ColorPalette::vivid();
    TileBoard board(2);
    board.cell(2) = TileCell{0x123456, 1, true, 0};
    EXPECT_TRUE(isStuck(board, palette));
    board.cell(3) = TileCell{palette.color(0), 1, true, 0};
    EXPECT_FALSE(isStuck(board, palette));
}

struct RateCase {
    int side;
    int hidden;
    int rate;
};

class ClearRateTable : public ::testing::TestWithParam<RateCase> {};

TEST_P(ClearRateTable, RoundsToNearest)
{
    TileBoard board(GetParam().side);
    // A new board starts with no tiles, so filling from this index on leaves exactly the first
    // hidden cells empty.
    for (int i = GetParam().hidden; i < board.size(); ++i)
        board.cell(i).occupied = true;
    EXPECT_EQ(clearRate(board), GetParam().rate);
}

// The rate is the share of empty cells: 60 of 121 is 49.6 and gives 50. A rate of 100 does not
// prove a cleared board, as 224 of 225 rounds up to it.
INSTANTIATE_TEST_SUITE_P(Boards, ClearRateTable,
                         ::testing::Values(RateCase{11, 60, 50}, RateCase{15, 224, 100}, RateCase{11, 120, 99},
                                           RateCase{11, 0, 0}, RateCase{19, 361, 100}, RateCase{2, 2, 50},
                                           // 12.5 and 37.5: halves go to the even neighbour
                                           RateCase{4, 2, 12}, RateCase{4, 6, 38}));

} // namespace
} // namespace tiles
