// Dealing: fixed pieces, bag-drawn common pieces and colours, and the resulting counts.
#include "colorpalette.h"
#include "deal.h"
#include "sizemode.h"
#include "tileboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace tiles {
namespace {

// A board size, 0 to 2, and the seed of the generator that deals it.
struct DealCase {
    int sizeMode;
    unsigned seed;
};

// Deals a board before each test body runs. GoogleTest builds a new fixture for every test, so no
// test sees another's board.
class DealTest : public ::testing::TestWithParam<DealCase> {
protected:
    void SetUp() override
    {
        std::mt19937 random(GetParam().seed);
        deal(board, GetParam().sizeMode, palette, random);
    }

    const ColorPalette palette = ColorPalette::vivid();
    TileBoard board;
};

TEST_P(DealTest, FixedCellsHoldTheirTypes)
{
    const DealTable& table = dealTable(GetParam().sizeMode);
    // Stops the test here on a mismatch, because the lists below index cells that a smaller board
    // would not have.
    ASSERT_EQ(board.side(), table.side);
    for (int i : table.listA)
        EXPECT_EQ(board.cell(i).pieceType, 1) << "cell " << i;
    for (int i : table.listB)
        EXPECT_EQ(board.cell(i).pieceType, 4) << "cell " << i;
    for (int i : table.listC)
        EXPECT_EQ(board.cell(i).pieceType, 5) << "cell " << i;
    for (const TileCell& cell : board.cells()) {
        EXPECT_TRUE(cell.occupied);
        EXPECT_EQ(cell.abilityUsed, 0);
    }
}

// Types 2, 3, 6 and 7 fill the cells that the fixed lists leave free, drawn from a bag that is
// refilled after four. Leaving out types 1, 4 and 5 therefore gives the draws in board order, and
// each block of four must hold the four types once. The large board has 325 common cells, so its
// last one stands alone and is not checked.
TEST_P(DealTest, EachRunOfFourCommonCellsHoldsEveryCommonType)
{
    std::vector<int> common;
    for (const TileCell& cell : board.cells()) {
        if (cell.pieceType != 1 && cell.pieceType != 4 && cell.pieceType != 5)
            common.push_back(cell.pieceType);
    }
    for (size_t start = 0; start + 4 <= common.size(); start += 4) {
        std::set<int> run(common.begin() + static_cast<long>(start), common.begin() + static_cast<long>(start) + 4);
        EXPECT_EQ(run, (std::set<int>{2, 3, 6, 7})) << "run starting at common cell " << start;
    }
}

// Colours come from a bag of nine that runs over the whole board, fixed pieces included. A short
// run at the end is skipped: 121 cells leave 4 over, 361 leave 1, and 225 divide evenly.
TEST_P(DealTest, EachRunOfNineCellsHoldsEveryColour)
{
    for (int start = 0; start + 9 <= board.size(); start += 9) {
        std::set<int> run;
        for (int i = start; i < start + 9; ++i) {
            // Makes sure the palette holds the colour before its index is taken in the next line.
            ASSERT_TRUE(palette.find(board.cell(i).color).has_value());
            run.insert(palette.col(board.cell(i).color));
        }
        EXPECT_EQ(run.size(), 9u) << "run starting at cell " << start;
    }
}

TEST_P(DealTest, CountsMatchTheTable)
{
    std::map<int, int> types;
    std::map<int, int> colours;
    for (const TileCell& cell : board.cells()) {
        ++types[cell.pieceType];
        ++colours[palette.col(cell.color)];
    }
    // Which type or colour gets the extra tile depends on the draw, so the counts are compared as
    // multisets, without saying whose they are.
    std::multiset<int> commonCounts{types[2], types[3], types[6], types[7]};
    std::multiset<int> colourCounts;
    // Going through the nine indices rather than the map's entries makes a colour that was never
    // dealt count as 0 instead of being passed over.
    for (int i = 0; i < 9; ++i)
        colourCounts.insert(colours[i]);
    switch (GetParam().sizeMode) {
    case 0:
        EXPECT_EQ(types[1], 1);
        EXPECT_EQ(types[4], 4);
        EXPECT_EQ(types[5], 4);
        // 121 cells less 9 fixed ones leave 112, or 28 of each common type. The colours fill 13
        // whole bags and 4 cells more, so four colours come to 14.
        EXPECT_EQ(commonCounts, (std::multiset<int>{28, 28, 28, 28}));
        EXPECT_EQ(colourCounts, (std::multiset<int>{13, 13, 13, 13, 13, 14, 14, 14, 14}));
        break;
    case 1:
        EXPECT_EQ(types[1], 5);
        EXPECT_EQ(types[4], 12);
        EXPECT_EQ(types[5], 12);
        // 225 - 29 = 196 is four times 49, and 225 is nine times 25, so both bags come out even.
        EXPECT_EQ(commonCounts, (std::multiset<int>{49, 49, 49, 49}));
        EXPECT_EQ(colourCounts, (std::multiset<int>{25, 25, 25, 25, 25, 25, 25, 25, 25}));
        break;
    default:
        EXPECT_EQ(types[1], 7);
        EXPECT_EQ(types[4], 15);
        EXPECT_EQ(types[5], 14);
        EXPECT_EQ(board.cell(81).pieceType, 5);
        // 361 - 36 = 325 is 81 whole bags and one cell, so one type has 82. In the same way 361 =
        // 40 * 9 + 1 gives one colour 41.
        EXPECT_EQ(commonCounts, (std::multiset<int>{81, 81, 81, 82}));
        EXPECT_EQ(colourCounts, (std::multiset<int>{40, 40, 40, 40, 40, 40, 40, 40, 41}));
        break;
    }
}

// SetUp has already drawn from its own generator, so a new one with the same seed is needed to
// repeat the deal from the start.
TEST_P(DealTest, SameSeedSameBoard)
{
    std::mt19937 random(GetParam().seed);
    TileBoard again;
    deal(again, GetParam().sizeMode, palette, random);
    EXPECT_EQ(again, board);
}

INSTANTIATE_TEST_SUITE_P(SizesAndSeeds, DealTest,
                         ::testing::Values(DealCase{0, 1}, DealCase{0, 42}, DealCase{0, 2024}, DealCase{1, 1},
                                           DealCase{1, 42}, DealCase{1, 2024}, DealCase{2, 1}, DealCase{2, 42},
                                           DealCase{2, 2024}),
                         [](const ::testing::TestParamInfo<DealCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and size and seed together keep them distinct.
                             return "size" + std::to_string(info.param.sizeMode) + "_seed"
                                 + std::to_string(info.param.seed);
                         });

TEST(Deal, DrawsDependOnTheGenerator)
{
    const ColorPalette palette = ColorPalette::pale();
    std::mt19937 first(1);
    std::mt19937 second(2);
    TileBoard a;
    TileBoard b;
    deal(a, 1, palette, first);
    deal(b, 1, palette, second);
    EXPECT_NE(a, b);
}

// Goes from 361 cells to 121 after marking two cells that both boards have. A deal that only
// resized the board would leave the spent ability on cell 3 or the gap at cell 4.
TEST(Deal, ReplacesTheWholePreviousBoard)
{
    const ColorPalette palette = ColorPalette::vivid();
    std::mt19937 random(5);
    TileBoard board;
    deal(board, 2, palette, random);
    board.cell(3).abilityUsed = 1;
    board.cell(4).occupied = false;
    deal(board, 0, palette, random);
    EXPECT_EQ(board.size(), 121);
    EXPECT_EQ(board.occupiedCount(), 121);
    EXPECT_EQ(board.cell(3).abilityUsed, 0);
}

// The set keeps an index once, so a cell that stands in two lists would bring the total below the
// fixed count, such as 1 + 4 + 4 = 9 for the small board.
TEST(DealTable, ListsAreDisjointAndOnTheBoard)
{
    const int fixedCounts[] = {9, 29, 36};
    for (int sizeMode = 0; sizeMode <= 2; ++sizeMode) {
        const DealTable& table = dealTable(sizeMode);
        std::set<int> all;
        for (const auto* list : {&table.listA, &table.listB, &table.listC}) {
            for (int i : *list) {
                EXPECT_TRUE(i >= 0 && i < table.side * table.side);
                all.insert(i);
            }
        }
        EXPECT_EQ(static_cast<int>(all.size()), fixedCounts[sizeMode]);
    }
}

// The large board is left out because its lists cannot pass: a quarter turn moves cells in rings
// of four and keeps only the centre, so a list that survives has 4n or 4n + 1 cells, and the large
// ones have 7, 15 and 14.
TEST(DealTable, SmallAndMediumListsSurviveAQuarterTurn)
{
    for (int sizeMode = 0; sizeMode <= 1; ++sizeMode) {
        const DealTable& table = dealTable(sizeMode);
        const int side = table.side;
        for (const auto* list : {&table.listA, &table.listB, &table.listC}) {
            const std::set<int> cells(list->begin(), list->end());
            for (int i : cells) {
                // Row r, column c goes to row c, column side - 1 - r. On a side of 11, cell 1 at
                // row 0, column 1 turns to row 1, column 10, which is 21.
                const int turned = (i % side) * side + (side - 1 - i / side);
                EXPECT_TRUE(cells.count(turned)) << "size " << sizeMode << " cell " << i;
            }
        }
    }
}

} // namespace
} // namespace tiles
