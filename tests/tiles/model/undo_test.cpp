// Undo snapshots: taking, pushing, popping and restoring, also across a palette switch.
#include "boardtext.h"
#include "colorpalette.h"
#include "deal.h"
#include "removal.h"
#include "undohistory.h"

#include <gtest/gtest.h>

#include <random>

namespace tiles {
namespace {

// The snapshots carry no cells, and the differing scores alone tell which one was popped.
TEST(UndoHistory, PopsNewestFirstAndNothingWhenEmpty)
{
    UndoHistory history;
    EXPECT_TRUE(history.empty());
    EXPECT_FALSE(history.pop().has_value());
    history.push(Snapshot{{}, 1});
    history.push(Snapshot{{}, 2});
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(history.pop()->score, 2);
    EXPECT_EQ(history.pop()->score, 1);
    EXPECT_TRUE(history.empty());
    history.push(Snapshot{{}, 3});
    history.reset();
    EXPECT_TRUE(history.empty());
}

TEST(Snapshot, RecordsPaletteIndexesAndTextForm)
{
    const ColorPalette palette = ColorPalette::pale();
    TileBoard board(2);
    // Two of the four cells are filled, but the snapshot must hold a record for the empty ones as
    // well.
    board.cell(0) = TileCell{palette.color(5), 3, true, 0};
    board.cell(1) = TileCell{palette.color(8), 7, false, 1};
    const Snapshot snapshot = takeSnapshot(board, palette, -3900);
    ASSERT_EQ(snapshot.cells.size(), 4u);
    // The record keeps the palette position, 5, in place of the colour value and puts it last,
    // after the piece type 3. The text form follows the same order.
    EXPECT_EQ(snapshot.cells[0], (CellRecord{true, 0, 3, 5}));
    EXPECT_EQ(historyText(snapshot.cells[0]), "1,0,3,5;");
    EXPECT_EQ(historyText(snapshot.cells[1]), "0,1,7,8;");
    EXPECT_EQ(historyText(snapshot.score), "-3900;");
}

struct UndoCase {
    int sizeMode;
    unsigned seed;
};

class UndoAll : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoAll, RandomMovesUndoneGiveBackTheDealtBoard)
{
    const ColorPalette palette = ColorPalette::vivid();
    std::mt19937 random(GetParam().seed);
    TileBoard board;
    deal(board, GetParam().sizeMode, palette, random);
    int32_t score = 0;
    UndoHistory history;
    // Starts with the dealt board, so it stays one entry longer than the history.
    std::vector<std::pair<TileBoard, int32_t>> seen{{board, score}};
    for (int move = 0; move < 30; ++move) {
        const std::vector<int> candidates = test::removableCells(board);
        if (candidates.empty())
            break;
        // Has to be taken before the removal, which changes board and score in place.
        Snapshot snapshot = takeSnapshot(board, palette, score);
        const RemovalResult result = removeGroup(board, candidates[random() % candidates.size()], score);
        ASSERT_TRUE(result.removed);
        // A clearing move is not pushed, so it cannot be undone. The first restore below then
        // starts from the empty board and must still rebuild the state before the last pushed
        // move.
        if (result.cleared)
            break;
        history.push(std::move(snapshot));
        seen.emplace_back(board, score);
    }
    // Makes sure that enough moves were played for the undo loop to prove something.
    ASSERT_GE(history.size(), 3u);
    ASSERT_EQ(history.size() + 1, seen.size());
    // After three moves there are four states, so back runs 3, 2, 1 and the board is compared with
    // states 2, 1 and 0.
    for (size_t back = seen.size() - 1; back > 0; --back) {
        const std::optional<Snapshot> snapshot = history.pop();
        ASSERT_TRUE(snapshot.has_value());
        restore(board, *snapshot, palette);
        // restore sets the cells alone; the score has to be taken over from the snapshot
        // separately.
        score = snapshot->score;
        ASSERT_EQ(board, seen[back - 1].first) << "after undoing move " << back;
        ASSERT_EQ(score, seen[back - 1].second);
    }
    EXPECT_EQ(score, 0);
    EXPECT_TRUE(history.empty());
}

INSTANTIATE_TEST_SUITE_P(SizesAndSeeds, UndoAll,
                         ::testing::Values(UndoCase{0, 3}, UndoCase{0, 17}, UndoCase{1, 3}, UndoCase{1, 17},
                                           UndoCase{2, 3}, UndoCase{2, 17}));

TEST(Restore, AfterPaletteSwitchUsesTheNewColours)
{
    const ColorPalette pale = ColorPalette::pale();
    const ColorPalette vivid = ColorPalette::vivid();
    std::mt19937 random(11);
    TileBoard board;
    deal(board, 0, pale, random);
    // The expected result: the dealt board, recoloured without any move or undo.
    TileBoard dealtInVivid = board;
    remapColours(dealtInVivid, pale, vivid);

    const Snapshot snapshot = takeSnapshot(board, pale, 0);
    int32_t score = 0;
    // Tries the cells in order until one belongs to a removable group; refused cells leave the
    // score at zero, so the check after the loop tells whether a group was found.
    for (int i = 0; i < board.size(); ++i) {
        if (removeGroup(board, i, score).removed)
            break;
    }
    ASSERT_GT(score, 0);
    remapColours(board, pale, vivid);
    restore(board, snapshot, vivid);
    EXPECT_EQ(board, dealtInVivid);
}

TEST(Restore, SnapshotOfAnotherSizeIsIgnored)
{
    const ColorPalette palette = ColorPalette::vivid();
    TileBoard board = test::parseBoard({"RB", "BR"});
    const TileBoard before = board;
    // Nine records do not fit the four cells of this board, so nothing may be written.
    restore(board, Snapshot{std::vector<CellRecord>(9), 5}, palette);
    EXPECT_EQ(board, before);
}

} // namespace
} // namespace tiles
