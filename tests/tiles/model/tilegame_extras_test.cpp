// The game object's additions for the player: redo, numbered deals, the group preview and the
// keyboard cursor.
#include "boardtext.h"
#include "removal.h"
#include "sizemode.h"
#include "tilegame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tiles {
namespace {

using test::removableCells;

const PaletteReader noSettings = [](int) { return std::string(); };

class ExtrasGame : public ::testing::Test {
protected:
    void SetUp() override { start(Small, 12345u); }
    void start(int size, uint32_t number, bool replay = false)
    {
        TileOptions o;
        o.sizeMode = size;
        game.setOptions(o);
        game.loadPalette(noSettings);
        game.beginDeal();
        game.deal(number, replay);
        game.startGame();
    }
    void removeAt(int cell)
    {
        ASSERT_TRUE(game.beginRemoval(cell).removed);
        game.settleRemoval();
        game.endRemoval();
    }
    TileGame game;
};

TEST_F(ExtrasGame, RedoTakesAgainWhatUndoTookBackUntilANewMove)
{
    std::vector<TileBoard> boards{game.board()};
    std::vector<int32_t> scores{game.score()};
    for (int k = 0; k < 4; ++k) {
        const auto cells = removableCells(game.board());
        ASSERT_FALSE(cells.empty());
        removeAt(cells.front());
        boards.push_back(game.board());
        scores.push_back(game.score());
    }
    EXPECT_FALSE(game.redoEnabled());
    for (int k = 3; k >= 1; --k) {
        ASSERT_TRUE(game.undo().undone);
        EXPECT_EQ(game.board(), boards[k]);
    }
    for (int k = 2; k <= 4; ++k) {
        ASSERT_TRUE(game.redo().redone) << k;
        EXPECT_EQ(game.board(), boards[k]) << k;
        EXPECT_EQ(game.score(), scores[k]) << k;
    }
    EXPECT_FALSE(game.redo().redone);
    // A new move after an undo ends what could be taken again.
    ASSERT_TRUE(game.undo().undone);
    ASSERT_TRUE(game.redoEnabled());
    const auto cells = removableCells(game.board());
    ASSERT_FALSE(cells.empty());
    removeAt(cells.back());
    EXPECT_FALSE(game.redoEnabled());
    EXPECT_FALSE(game.redo().redone);
    // Nothing to redo after a give-up or a new deal.
    ASSERT_TRUE(game.undo().undone);
    game.giveUp();
    EXPECT_FALSE(game.redo().redone);
}

TEST_F(ExtrasGame, RedoIntoAStuckBoardStopsTheClockAgain)
{
    TileBoard& b = game.boardForTest();
    std::vector<std::string> full(10, std::string(11, '.'));
    full.push_back("RRBBR......");
    b = test::parseBoard(full, game.palette());
    removeAt(b.index(10, 0));
    ASSERT_FALSE(game.clockRunning());
    ASSERT_TRUE(game.undo().clockRestarted);
    const RedoOutcome again = game.redo();
    EXPECT_TRUE(again.redone);
    EXPECT_TRUE(again.clockStopped);
    EXPECT_FALSE(game.clockRunning());
    EXPECT_TRUE(game.undo().clockRestarted);
}

TEST_F(ExtrasGame, TheSameNumberDealsTheSameBoard)
{
    for (int size : {Small, Medium, Large}) {
        start(size, 424242u);
        const TileBoard first = game.board();
        EXPECT_EQ(game.dealNumber(), 424242u);
        EXPECT_FALSE(game.replayed());
        start(size, 424242u, true);
        EXPECT_EQ(game.board(), first) << size;
        EXPECT_TRUE(game.replayed());
        start(size, 424243u);
        EXPECT_NE(game.board(), first) << size;
    }
}

TEST_F(ExtrasGame, PreviewNamesTheGroupAndItsPointsWithTheColumnBonus)
{
    std::vector<std::string> full(9, std::string(11, '.'));
    full.push_back("RB.........");
    full.push_back("RBB........");
    game.boardForTest() = test::parseBoard(full, game.palette());
    const TileBoard& b = game.board();
    // Two reds empty column 0: 40 for the pair, 1100 for the column.
    const auto red = game.previewAt(b.index(10, 0));
    ASSERT_TRUE(red);
    EXPECT_EQ(red->cells, (std::vector<int>{b.index(9, 0), b.index(10, 0)}));
    EXPECT_EQ(red->points, 40 + 1100);
    // Three blues: 80, and columns 1 and 2 emptied: 2800.
    const auto blue = game.previewAt(b.index(10, 2));
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->cells.size(), 3u);
    EXPECT_EQ(blue->points, 80 + 2800);
    // The preview changes nothing.
    EXPECT_EQ(game.score(), 0);
    // Nothing for empty cells, and nothing while a removal runs.
    EXPECT_FALSE(game.previewAt(0));
    ASSERT_TRUE(game.beginRemoval(b.index(10, 2)).removed);
    EXPECT_FALSE(game.previewAt(b.index(10, 0)));
    game.settleRemoval();
    game.endRemoval();
}

TEST_F(ExtrasGame, CursorStepsOverTheBoardAndAmongTheFramedTiles)
{
    const TileBoard& b = game.board();
    const int corner = b.index(10, 0);
    EXPECT_EQ(game.cursorStep(-1, 0, 1), corner);   // no cursor yet: the bottom-left tile
    EXPECT_EQ(game.cursorStep(corner, 0, -1), corner);
    EXPECT_EQ(game.cursorStep(corner, 1, 0), corner);
    EXPECT_EQ(game.cursorStep(corner, -1, 0), b.index(9, 0));
    EXPECT_EQ(game.cursorStep(b.index(0, 10), 0, 1), b.index(0, 10));   // never across a row end

    // A rook in the middle: the arrows go from it to its nearest target that way and on.
    TileBoard& mb = game.boardForTest();
    const int rook = mb.index(5, 5);
    mb[rook].pieceType = 4;
    mb[rook].abilityUsed = 0;
    game.toggleBorrow();
    ASSERT_EQ(game.pick(rook).result, PickOutcome::Picked);
    EXPECT_EQ(game.cursorStep(rook, 0, 1), mb.index(5, 6));
    EXPECT_EQ(game.cursorStep(mb.index(5, 6), 0, -1), rook);
    EXPECT_EQ(game.cursorStep(rook, -1, 0), mb.index(4, 5));
    EXPECT_EQ(game.cursorStep(mb.index(0, 5), -1, 0), mb.index(0, 5));   // the end of the line
    // From a target, a step sideways goes to the nearest framed tile that way, not off the frames.
    const int step = game.cursorStep(mb.index(0, 5), 0, 1);
    EXPECT_TRUE(step == mb.index(0, 5) || game.targetChoice()->isTarget(step) || step == rook);
}

} // namespace
} // namespace tiles
