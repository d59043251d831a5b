// Special abilities: costs, refusal and the target cells of each piece type in frame order.
#include "ability.h"
#include "tileboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

namespace tiles {
namespace {

using Cells = std::vector<std::pair<int, int>>; // (row, column)

// One position for the target table: a piece type at a row and column of a side by side board, and
// the cells it may act on. The name becomes the last part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct TargetCase {
    const char* name;
    int side;
    int row;
    int column;
    int pieceType;
    Cells expected;
};

class TargetTable : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetTable, ListsCellsInOrder)
{
    // The board carries nothing but the one piece type that is set here, so the expected list
    // follows from geometry alone. Indices are turned back into row and column pairs to keep the
    // cases readable.
    const TargetCase& c = GetParam();
    TileBoard board(c.side);
    const int cell = board.index(c.row, c.column);
    board.cell(cell).pieceType = c.pieceType;
    Cells got;
    for (int i : abilityTargets(board, cell))
        got.emplace_back(board.row(i), board.column(i));
    // Vectors compare element by element, so the right cells in another order fail as well.
    EXPECT_EQ(got, c.expected);
}

// The cases pin the order as well as the edges. In RookRightEdgeDoesNotWrap the piece is at cell 1
// * 3 + 2 = 5; a step right taken on the bare index would give 6, which is row 2, column 0, so (2,
// 0) must not be listed. LanceRow1 has one cell above it and two below, because its reach of two
// rows up is cut off by the edge.
INSTANTIATE_TEST_SUITE_P(
    Pieces, TargetTable,
    ::testing::Values(
        TargetCase{"QueenNearCorner", 4, 1, 1, 1,
                   {{1, 0}, {1, 2}, {1, 3}, {0, 1}, {0, 2}, {0, 0}, {2, 1}, {2, 2}, {2, 0}, {3, 1}, {3, 3}}},
        TargetCase{"QueenInCorner", 3, 2, 2, 1, {{2, 1}, {2, 0}, {1, 2}, {1, 1}, {0, 2}, {0, 0}}},
        TargetCase{"DiagonalStepsMiddle", 11, 5, 5, 2, {{4, 4}, {4, 6}, {6, 4}, {6, 6}}},
        TargetCase{"DiagonalStepsCorner", 11, 0, 0, 2, {{1, 1}}},
        TargetCase{"OrthogonalStepsMiddle", 11, 5, 5, 3, {{4, 5}, {5, 4}, {5, 6}, {6, 5}}},
        TargetCase{"OrthogonalStepsCorner", 11, 10, 10, 3, {{9, 10}, {10, 9}}},
        TargetCase{"Rook", 4, 1, 2, 4, {{1, 1}, {1, 0}, {1, 3}, {0, 2}, {2, 2}, {3, 2}}},
        TargetCase{"RookRightEdgeDoesNotWrap", 3, 1, 2, 4, {{1, 1}, {1, 0}, {0, 2}, {2, 2}}},
        TargetCase{"BishopRow5Column6", 11, 5, 6, 5,
                   {{4, 7}, {4, 5}, {3, 8}, {3, 4}, {2, 9}, {2, 3}, {1, 10}, {1, 2}, {0, 1},
                    {6, 7}, {6, 5}, {7, 8}, {7, 4}, {8, 9}, {8, 3}, {9, 10}, {9, 2}, {10, 1}}},
        TargetCase{"KnightMiddle", 11, 5, 5, 6,
                   {{4, 3}, {4, 7}, {3, 4}, {3, 6}, {6, 3}, {6, 7}, {7, 4}, {7, 6}}},
        TargetCase{"KnightTopLeft", 11, 0, 0, 6, {{1, 2}, {2, 1}}},
        TargetCase{"KnightBottomRight", 11, 10, 10, 6, {{9, 8}, {8, 9}}},
        TargetCase{"LanceRow1", 11, 1, 0, 7, {{0, 0}, {2, 0}, {3, 0}}},
        TargetCase{"LanceRow0", 11, 0, 0, 7, {{1, 0}, {2, 0}}},
        TargetCase{"LanceMiddle", 11, 5, 3, 7, {{4, 3}, {3, 3}, {6, 3}, {7, 3}}}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// Cell 60 is row 5, column 5 of the 11 by 11 board, with five cells in each of eight directions,
// hence 8 * 5 = 40. The order starts with the left neighbour, 59, and ends at 60 + 55 - 5 = 110,
// the bottom left corner.
TEST(AbilityTargets, QueenInTheCentreReachesFortyCells)
{
    TileBoard board(11);
    board.cell(60).pieceType = 1;
    const std::vector<int> targets = abilityTargets(board, 60);
    EXPECT_EQ(targets.size(), 40u);
    EXPECT_EQ(targets.front(), 59);
    EXPECT_EQ(targets.back(), 60 + 5 * 11 - 5);
}

// Whatever the size and the cell: every target is on the board, once, never the piece
// itself, lies on the piece's own pattern, and the pattern is taken whole.
TEST(AbilityTargets, EveryCellOfEverySizeKeepsToThePattern)
{
    // States the patterns a second time, by row and column distance, as a check independent of how
    // the targets are walked. For types 1, 4, 5 and 7 it also answers true at distance zero, so
    // callers must leave out the piece's own cell themselves.
    auto reaches = [](int type, int dr, int dc) {
        const int ar = std::abs(dr), ac = std::abs(dc);
        switch (type) {
        case 1: return dr == 0 || dc == 0 || ar == ac;
        case 2: return ar == 1 && ac == 1;
        case 3: return ar + ac == 1;
        case 4: return dr == 0 || dc == 0;
        case 5: return ar == ac;
        case 6: return (ar == 1 && ac == 2) || (ar == 2 && ac == 1);
        default: return dc == 0 && ar <= 2;
        }
    };
    // These are the sides of the small, medium and large boards.
    for (int side : {11, 15, 19}) {
        TileBoard board(side);
        for (int cell = 0; cell < board.size(); ++cell) {
            for (int type = 1; type <= 7; ++type) {
                // Cells already visited keep type 7 when the loop moves on, so the counts also
                // come out right only if pieces elsewhere leave the targets alone.
                board.cell(cell).pieceType = type;
                const std::vector<int> targets = abilityTargets(board, cell);
                std::set<int> seen;
                for (int t : targets) {
                    ASSERT_TRUE(board.contains(t)) << side << " " << cell << " " << type;
                    ASSERT_NE(t, cell);
                    ASSERT_TRUE(seen.insert(t).second) << "twice: " << t;
                    ASSERT_TRUE(reaches(type, board.row(t) - board.row(cell), board.column(t) - board.column(cell)))
                        << side << " cell " << cell << " type " << type << " target " << t;
                }
                // Every cell of the pattern on the board is a target.
                int expected = 0;
                // Counting is enough here: the targets are already known to be distinct and on the
                // pattern, so an equal count means none is missing.
                for (int other = 0; other < board.size(); ++other)
                    if (other != cell &&
                        reaches(type, board.row(other) - board.row(cell), board.column(other) - board.column(cell)))
                        ++expected;
                ASSERT_EQ(static_cast<int>(targets.size()), expected) << side << " cell " << cell << " type " << type;
            }
        }
    }
}

TEST(AbilityCost, ByType)
{
    // Indexed by type - 1: types 2 and 3 cost nothing.
    const int costs[] = {4000, 0, 0, 2000, 2000, 200, 200};
    for (int type = 1; type <= 7; ++type)
        EXPECT_EQ(abilityCost(type), costs[type - 1]) << "type " << type;
}

// A score set against the price of a type's ability, with borrow telling whether the score may go
// below zero to pay for it.
struct RefusalCase {
    int type;
    int32_t score;
    bool borrow;
    bool refused;
};

class RefusalTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTable, Decides)
{
    const RefusalCase& c = GetParam();
    EXPECT_EQ(abilityRefused(c.type, c.score, c.borrow), c.refused);
}

// The price itself is enough, one point less is not: 3999 is refused for type 1 and 4000 passes.
// Borrowing lets 3999 through, and the free types 2 and 3 pass even at -5.
INSTANTIATE_TEST_SUITE_P(Scores, RefusalTable,
                         ::testing::Values(RefusalCase{1, 3999, false, true}, RefusalCase{1, 3999, true, false},
                                           RefusalCase{1, 4000, false, false}, RefusalCase{4, -1, false, true},
                                           RefusalCase{2, -5, false, false}, RefusalCase{3, -5, false, false},
                                           RefusalCase{6, 199, false, true}, RefusalCase{7, 200, false, false}));

// Only the colours change places; the piece types stay on their cells, and only the acting cell is
// marked as used. Payment does not look at the refusal rule: 3999 - 4000 leaves -1, so a caller
// that forbids borrowing has to ask abilityRefused first.
TEST(UseAbility, SwapsColoursSpendsAbilityAndPays)
{
    TileBoard board(3);
    board.cell(4) = TileCell{111, 1, true, 0};
    board.cell(0) = TileCell{222, 6, true, 0};
    int32_t score = 3999;
    useAbility(board, 4, 0, score);
    EXPECT_EQ(score, -1);
    EXPECT_EQ(board.cell(4), (TileCell{222, 1, true, 1}));
    EXPECT_EQ(board.cell(0), (TileCell{111, 6, true, 0}));
}

// Type 4 costs 2000 but the score is only 5 above the lowest int32_t, so the result must stop at
// that lowest value instead of overflowing.
TEST(UseAbility, CostNeverWrapsTheScore)
{
    TileBoard board(2);
    board.cell(0).pieceType = 4;
    int32_t score = std::numeric_limits<int32_t>::min() + 5;
    useAbility(board, 0, 1, score);
    EXPECT_EQ(score, std::numeric_limits<int32_t>::min());
}

} // namespace
} // namespace tiles
