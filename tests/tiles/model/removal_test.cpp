// Group removal: group search, gravity, close-up, scores and sounds of one double-click.
#include "boardtext.h"
#include "colorpalette.h"
#include "deal.h"
#include "removal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace tiles {
namespace {

using test::boardRows;
using test::parseBoard;

// Short names for the sounds column of the table below. They have nothing to do with the letters
// in the board rows, where R is a red tile.
constexpr int R = SoundRemove;
constexpr int F = SoundFall;
constexpr int C = SoundCloseUp;

// One double-click on a small board. Rows are written from the top down with a dot for an empty
// cell, and click positions count from 0. When nothing is removed, all result fields are zero or
// empty and the score stays put.
struct RemovalCase {
    const char* name;
    std::vector<std::string> before;
    int clickRow;
    int clickColumn;
    int32_t startScore;
    std::vector<std::string> after;
    bool removed;
    int n;
    int32_t gain;
    // Counts only columns emptied by this move; a column that was already empty pays nothing.
    int32_t bonus;
    // Each column in which a tile dropped, once and in ascending order, however many holes it had.
    std::vector<int> fallenColumns;
    // Each step reads source column, target column, tiles moved: {3, 1, 2} brings the two tiles of
    // column 3 to column 1.
    std::vector<CloseUpStep> closeUp;
    // Played in this order: one removal sound, one fall sound for each fallen column, one close-up
    // sound for each step.
    std::vector<int> sounds;
    bool cleared;
};

class RemovalTable : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemovalTable, BoardScoreAndSounds)
{
    const RemovalCase& c = GetParam();
    TileBoard board = parseBoard(c.before);
    int32_t score = c.startScore;
    const RemovalResult result = removeGroup(board, board.index(c.clickRow, c.clickColumn), score);

    EXPECT_EQ(boardRows(board), c.after);
    EXPECT_EQ(result.removed, c.removed);
    EXPECT_EQ(result.n, c.n);
    EXPECT_EQ(result.gain, c.gain);
    EXPECT_EQ(result.columnBonus, c.bonus);
    EXPECT_EQ(score, c.startScore + c.gain + c.bonus);
    EXPECT_EQ(result.fallenColumns, c.fallenColumns);
    EXPECT_EQ(result.closeUp, c.closeUp);
    EXPECT_EQ(result.sounds, c.sounds);
    EXPECT_EQ(result.cleared, c.cleared);

    const std::vector<RemovalFrame> frames = removalFrames(result);
    if (result.removed) {
        // The window draws the frames one by one and plays their sounds: together they are
        // the whole move, ending on the settled board, one frame per close-up step.
        TileBoard replay = result.afterFall;
        for (const CloseUpStep& step : result.closeUp)
            applyCloseUpStep(replay, step);
        EXPECT_EQ(replay, board);
        // A move without close-up steps still needs one frame to show the removal and the fall,
        // hence the minimum of 1.
        ASSERT_EQ(frames.size(), std::max<std::size_t>(1, result.closeUp.size()));
        std::vector<int> played;
        for (const RemovalFrame& frame : frames)
            played.insert(played.end(), frame.sounds.begin(), frame.sounds.end());
        EXPECT_EQ(played, result.sounds);
        EXPECT_EQ(frames.back().board, board);
        if (result.closeUp.empty())
            EXPECT_EQ(frames.front().board, result.afterFall);
    } else {
        EXPECT_TRUE(frames.empty());
        EXPECT_EQ(board, parseBoard(c.before)) << "a lone tile must leave every field alone";
    }
}

// Steps start at the first occupied column right of the gap and run on to the right edge, empty
// columns included. In SeparatedEmptiedColumnsAndEmptySourceColumn column 2 goes to 1, then empty
// column 3 goes to 2 with 0 tiles, which leaves 2 free, so column 4 goes to 2 as well. With no
// tile right of the gap there are no steps and no close-up sounds, as in BoardClearedPaysBonus.
INSTANTIATE_TEST_SUITE_P(
    Moves, RemovalTable,
    ::testing::Values(
        RemovalCase{"LoneTile",
                    {"...", "R..", "BR."}, 2, 1, 500,
                    {"...", "R..", "BR."}, false, 0, 0, 0, {}, {}, {}, false},
        RemovalCase{"CornerContactIsNoGroup",
                    {"....", "....", "R...", "BR.."}, 2, 0, 0,
                    {"....", "....", "R...", "BR.."}, false, 0, 0, 0, {}, {}, {}, false},
        RemovalCase{"PairFallsInTwoColumns",
                    {"BY..", "RR..", "GB..", "WW.."}, 1, 1, 0,
                    {"....", "BY..", "GB..", "WW.."}, true, 2, 40, 0, {0, 1}, {}, {R, F, F}, false},
        RemovalCase{"ColumnWithTwoHolesKeepsOrderOneFallSound",
                    {"Y...", "RR..", "BR..", "RR.."}, 3, 0, 0,
                    {"....", "....", "Y...", "B..."}, true, 5, 320, 1100, {0}, {}, {R, F}, false},
        RemovalCase{"TwoColumnsEmptiedCloseUp",
                    {".....", ".....", "B....", "BRRG.", "BRRGY"}, 4, 1, 0,
                    {".....", ".....", "B....", "BG...", "BGY.."}, true, 4, 160, 2800, {},
                    {{3, 1, 2}, {4, 2, 1}}, {R, C, C}, false},
        RemovalCase{"SeparatedEmptiedColumnsAndEmptySourceColumn",
                    {".....", ".....", ".RRR.", "GRYRB", "GRYRB"}, 2, 1, 0,
                    {".....", ".....", ".....", "GYB..", "GYB.."}, true, 7, 1630, 2800, {},
                    {{2, 1, 2}, {3, 2, 0}, {4, 2, 2}}, {R, C, C, C}, false},
        RemovalCase{"RightmostColumnEmptiedMovesNothing",
                    {"....", "...R", "BY.R", "GYBR"}, 1, 3, 0,
                    {"....", "....", "BY..", "GYB."}, true, 3, 80, 1100, {}, {}, {R}, false},
        RemovalCase{"ColumnsEmptyBeforeEarnNoBonus",
                    {"....", "....", "RB..", "RBY."}, 2, 1, 1000,
                    {"....", "....", "R...", "RY.."}, true, 2, 40, 1100, {},
                    {{2, 1, 1}, {3, 2, 0}}, {R, C, C}, false},
        RemovalCase{"NoColumnEmptiedNoBonus",
                    {"....", "..B.", "RBB.", "RYY."}, 2, 1, 0,
                    {"....", "....", "R...", "RYY."}, true, 3, 80, 0, {}, {}, {R}, false},
        RemovalCase{"BoardClearedPaysBonus",
                    {"RR", "RR"}, 0, 0, 100,
                    {"..", ".."}, true, 4, 160, 2800, {}, {}, {R}, true}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

// Up to 20 tiles the gain is 10 times 2 to the n, plus n times 50 from 6 tiles, 100 from 11 and
// 150 from 16: 6 tiles give 640 + 300 = 940. From 21 on the power starts again on top of 10 *
// 2^20, with 200 a tile: 21 tiles give 10485760 + 20 + 4200 = 10489980.
struct GainCase {
    int n;
    int32_t gain;
};

class GainTable : public ::testing::TestWithParam<GainCase> {};

TEST_P(GainTable, FormulaAndRealGroup)
{
    const GainCase& c = GetParam();
    EXPECT_EQ(groupGain(c.n), c.gain);

    // The same group size removed from a real board: n red tiles stacked column by
    // column from the bottom, so the move also clears whole columns.
    const ColorPalette palette = ColorPalette::vivid();
    TileBoard board(7);
    // k = 8 lands in row 5, column 1. A side of 7 has room for 49 tiles, so larger sizes in the
    // table need a larger board.
    for (int k = 0; k < c.n; ++k) {
        TileCell& cell = board.cell(board.index(6 - k % 7, k / 7));
        cell.occupied = true;
        cell.color = palette.color(0);
    }
    int32_t score = 0;
    const RemovalResult result = removeGroup(board, board.index(6, 0), score);
    EXPECT_EQ(result.n, c.n);
    EXPECT_EQ(result.gain, c.gain);
    EXPECT_EQ(score, c.gain + result.columnBonus);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GainTable,
                         ::testing::Values(GainCase{2, 40}, GainCase{3, 80}, GainCase{5, 320}, GainCase{6, 940},
                                           GainCase{10, 10740}, GainCase{11, 21580}, GainCase{15, 329180},
                                           GainCase{16, 657760}, GainCase{20, 10488760}, GainCase{21, 10489980},
                                           GainCase{25, 10491080}, GainCase{41, 31465480}),
                         [](const ::testing::TestParamInfo<GainCase>& info) {
                             // gtest wants unique names of letters, digits and underscores, so a
                             // size may appear only once in the table.
                             return "n" + std::to_string(info.param.n);
                         });

// The values follow 100 * h^3 + 1000 * h; for h = 3 that is 2700 + 3000 = 5700.
TEST(ColumnBonus, GrowsWithTheCubeOfEmptiedColumns)
{
    const int32_t expected[] = {0, 1100, 2800, 5700, 10400, 17500};
    for (int h = 0; h <= 5; ++h)
        EXPECT_EQ(columnBonus(h), expected[h]) << "h=" << h;
}

// 47 tiles give 1352672440, which still fits 32 bits. For 48 the power part alone is 10 * 2^28 =
// 2684354560, above the limit of 2147483647. At 361 the power fits no built-in integer, so the cap
// can't wait for an integer result.
TEST(GroupGain, HugeGroupsSaturate)
{
    EXPECT_EQ(groupGain(47), int64_t{10} * (1 << 20) + int64_t{10} * (1 << 27) + 47 * 200);
    EXPECT_EQ(groupGain(48), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(groupGain(361), std::numeric_limits<int32_t>::max());
}

TEST(RemoveGroup, CompactGroupOf41OnLargeBoardIsRemovedWhole)
{
    const ColorPalette palette = ColorPalette::vivid();
    TileBoard board(19);
    for (int i = 0; i < board.size(); ++i) {
        const int r = board.row(i);
        const int c = board.column(i);
        TileCell& cell = board.cell(i);
        cell.occupied = true;
        cell.pieceType = 2;
        // Rows 12 to 18 by columns 0 to 5 make 42 cells, and leaving out one corner makes 41.
        const bool inBlock = r >= 12 && c <= 5 && !(r == 12 && c == 5);
        // Outside the block the colours alternate between entries 1 and 3 like a chessboard, so no
        // neighbour there matches and the red group can't grow past the block.
        cell.color = palette.color(inBlock ? 0 : 1 + (r + c) % 2 * 2);
    }
    int32_t score = 0;
    const RemovalResult result = removeGroup(board, board.index(18, 0), score);
    EXPECT_EQ(result.n, 41);
    EXPECT_EQ(result.gain, 31465480);
    EXPECT_EQ(result.columnBonus, 0);
    EXPECT_EQ(score, 31465480);
    EXPECT_EQ(board.occupiedCount(), 361 - 41);
    // Twelve or more tiles stand above the block in each of its columns, so all six fall and none
    // is emptied.
    EXPECT_EQ(result.fallenColumns, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// The two red tiles at the bottom of column 0 go, so B drops from row 0 to row 2 and Y from row 1
// to row 3. Whole cells must move, since copying the colour alone would leave piece and ability
// behind.
TEST(RemoveGroup, MovedTilesKeepPieceAndSpentAbility)
{
    TileBoard board = parseBoard({"B...", "Y...", "R...", "RG.."});
    board.cell(board.index(0, 0)).abilityUsed = 1;
    board.cell(board.index(0, 0)).pieceType = 4;
    board.cell(board.index(1, 0)).pieceType = 6;
    int32_t score = 0;
    removeGroup(board, board.index(3, 0), score);
    ASSERT_EQ(boardRows(board), (std::vector<std::string>{"....", "....", "B...", "YG.."}));
    const TileCell& moved = board.cell(board.index(2, 0));
    EXPECT_EQ(moved.pieceType, 4);
    EXPECT_EQ(moved.abilityUsed, 1);
    EXPECT_EQ(pictureIndex(moved), 7);
    EXPECT_EQ(board.cell(board.index(3, 0)).pieceType, 6);
    EXPECT_EQ(board.cell(board.index(3, 0)).abilityUsed, 0);
}

// The sideways move needs the same care as the fall: column 1 becomes column 0 with all its
// fields.
TEST(RemoveGroup, ClosedUpTilesKeepTheirFields)
{
    TileBoard board = parseBoard({"...", "RB.", "RY."});
    board.cell(board.index(1, 1)).abilityUsed = 1;
    board.cell(board.index(1, 1)).pieceType = 5;
    int32_t score = 0;
    removeGroup(board, board.index(2, 0), score);
    ASSERT_EQ(boardRows(board), (std::vector<std::string>{"...", "B..", "Y.."}));
    EXPECT_EQ(board.cell(board.index(1, 0)).pieceType, 5);
    EXPECT_EQ(board.cell(board.index(1, 0)).abilityUsed, 1);
}

TEST(RemoveGroup, HugeGroupOfDoubledColourSaturatesScore)
{
    // A palette that holds one colour nine times deals a board of one colour.
    std::array<PaletteEntry, ColorPalette::Size> entries;
    entries.fill(PaletteEntry{"same", 0x00FF00});
    const ColorPalette palette(entries);
    TileBoard board;
    std::mt19937 random(7);
    deal(board, 2, palette, random);
    int32_t score = 12345;
    // On this board of side 19, cell 180 is the centre, row 9 and column 9. The group gain is
    // already at the limit, so adding the column bonus or the starting score must not wrap it.
    const RemovalResult result = removeGroup(board, 180, score);
    EXPECT_EQ(result.n, 361);
    EXPECT_TRUE(result.cleared);
    EXPECT_EQ(score, std::numeric_limits<int32_t>::max());
}

TEST(RemoveGroup, ScoreNearTheLimitSaturatesInsteadOfWrapping)
{
    TileBoard board = parseBoard({"..", "RR"});
    // Only 10 points are left, while the move earns 40 for the pair and 2800 for the two emptied
    // columns.
    int32_t score = std::numeric_limits<int32_t>::max() - 10;
    removeGroup(board, board.index(1, 0), score);
    EXPECT_EQ(score, std::numeric_limits<int32_t>::max());
}

TEST(RemoveGroup, EmptyCellIsNoMove)
{
    TileBoard board = parseBoard({"..", "RR"});
    int32_t score = 0;
    EXPECT_FALSE(removeGroup(board, 0, score).removed);
    EXPECT_EQ(score, 0);
}

// Cells 9 and 10 are both red and follow each other by number, but one ends row 1 and the other
// starts row 2, so they belong to different groups. Cell 9 is reached only upwards from 14, so the
// search has to go in all four directions. Results come in ascending order, not in the order
// found.
TEST(FindGroup, FollowsWindingPathsButNotCorners)
{
    const TileBoard board = parseBoard({"RRRB.", "BBRBR", "RBRRR", "RBBBB", "RRRRB"});
    // The top snake reaches the right edge; the left hook is a separate group.
    EXPECT_EQ(findGroup(board, 0), (std::vector<int>{0, 1, 2, 7, 9, 12, 13, 14}));
    EXPECT_EQ(findGroup(board, 10), (std::vector<int>{10, 15, 20, 21, 22, 23}));
    EXPECT_EQ(findGroup(board, 3), (std::vector<int>{3, 8}));
}

// Every move on real dealt boards leaves a settled board: no hole under a tile, no empty
// column left of an occupied one, the tile count down by the group, the score up by the gain.
TEST(RemoveGroup, RandomPlayKeepsBoardSettled)
{
    const ColorPalette palette = ColorPalette::pale();
    for (int sizeMode = 0; sizeMode <= 2; ++sizeMode) {
        for (unsigned seed : {1u, 2u, 3u}) {
            // Gives each of the nine runs its own fixed seed, from 100 to 302, so a failure can be
            // repeated.
            std::mt19937 random(seed * 100 + static_cast<unsigned>(sizeMode));
            TileBoard board;
            deal(board, sizeMode, palette, random);
            int32_t score = 0;
            // Each move takes at least two tiles, so a board of 361 tiles ends after 180 moves at
            // most; the bound only stops a removal that makes no progress.
            for (int move = 0; move < 200; ++move) {
                const std::vector<int> candidates = test::removableCells(board);
                if (candidates.empty())
                    break;
                // The break above keeps the remainder from dividing by zero.
                const int clicked = candidates[random() % candidates.size()];
                const int before = board.occupiedCount();
                const int32_t scoreBefore = score;
                const RemovalResult result = removeGroup(board, clicked, score);
                ASSERT_TRUE(result.removed);
                EXPECT_EQ(board.occupiedCount(), before - result.n);
                EXPECT_EQ(score, scoreBefore + result.gain + result.columnBonus);
                TileBoard replay = result.afterFall;
                for (const CloseUpStep& step : result.closeUp)
                    applyCloseUpStep(replay, step);
                ASSERT_EQ(replay, board);
                // Going from left to right, one empty column means all later ones must be empty
                // too.
                bool seenEmptyColumn = false;
                for (int c = 0; c < board.side(); ++c) {
                    if (board.columnEmpty(c))
                        seenEmptyColumn = true;
                    else
                        ASSERT_FALSE(seenEmptyColumn) << "empty column left of column " << c;
                    // Starts at row 1 because each cell is compared with the one above it.
                    for (int r = 1; r < board.side(); ++r) {
                        ASSERT_FALSE(board.cell(board.index(r - 1, c)).occupied
                                     && !board.cell(board.index(r, c)).occupied)
                            << "hole under a tile at row " << r << " column " << c;
                    }
                }
                if (result.cleared)
                    break;
            }
        }
    }
}

} // namespace
} // namespace tiles
