// The game object: start-up sizes, deal, the removal with its stuck and cleared endings,
// undo, give-up, the options and the clock, driven the way the main window drives them.
#include "boardtext.h"
#include "outcomes.h"
#include "displaytext.h"
#include "colorpalette.h"
#include "removal.h"
#include "sizemode.h"
#include "tilegame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tiles {
namespace {

using test::noticeOf;
using test::pickResult;
using test::PickResult;
using test::soundsOf;

// How a removal settled: the board cleared, or stuck with its notice.
struct Settled {
    // Both flags can be false together: the removal went through and the game simply goes on.
    bool cleared = false;
    bool stuck = false;
    std::string notice;
};

// A notice in the outcome is what counts as stuck here, so a removal that put up a notice for
// another reason would also read as stuck. The tests that care about the wording compare the text
// as well.
Settled settled(const TileOutcome& out)
{
    return {hasEffect(out, Effect::Cleared), hasEffect(out, Effect::Notice), noticeOf(out)};
}

using test::boardRows;
using test::parseBoard;

// A settings file without a palette: every read comes back empty, so the built-in set is used.
const PaletteReader noSettings = [](int) { return std::string(); };

// The rows stand at the bottom-left corner of a board of the given side; everything else
// is empty, so the tiles rest on the bottom row and the columns are closed up to the left.
std::vector<std::string> bottomLeft(int side, const std::vector<std::string>& rows)
{
    // The empty rows come first, so the given rows end up at the bottom: two rows on a side of 11
    // get nine empty ones above them. There must be no more rows than the side, and no row longer
    // than it, because both subtractions are unsigned and would wrap round.
    std::vector<std::string> full(static_cast<size_t>(side) - rows.size(), std::string(static_cast<size_t>(side), '.'));
    for (const std::string& row : rows)
        full.push_back(row + std::string(static_cast<size_t>(side) - row.size(), '.'));
    return full;
}

class GameTest : public ::testing::Test {
protected:
    // Tests built on this fixture start inside a running Small game, with score and seconds at
    // zero and an empty history.
    void SetUp() override { newGame(Small); }

    // A game dealt and started the way the start button does it.
    void newGame(int sizeMode)
    {
        // Apart from the size, the options go back to their defaults, so toggles made earlier in a
        // test do not survive a second call.
        TileOptions options;
        options.sizeMode = sizeMode;
        game.setOptions(options);
        game.loadPalette(noSettings);
        game.beginDeal();
        game.deal(random);
        // The deal alone leaves the game waiting; this step starts play and sets the clock going.
        game.proceed();
    }

    // Swaps the board under the running game. Score, seconds, history and clock stay as they are,
    // so a layout can be played from the state the test has reached. The letters are turned into
    // colours of the palette loaded at that moment, which means a palette has to be loaded first.
    void layOut(const std::vector<std::string>& rows)
    {
        game.boardForTest() = parseBoard(bottomLeft(game.board().side(), rows), game.palette());
    }

    // Cell (row, column) of rows laid out with layOut.
    int cellOf(const std::vector<std::string>& rows, int row, int column) const
    {
        // Rows are counted from the top of the layout, not of the board: with two rows on a side
        // of 11, row 0 is board row 9. Only the number of rows matters, so the same list still
        // addresses the board after tiles have gone.
        const int side = game.board().side();
        return game.board().index(side - static_cast<int>(rows.size()) + row, column);
    }

    // Colours are turned back into letters through the current palette, so a comparison with
    // expected() checks palette positions and not raw colour values.
    std::vector<std::string> shown() const { return boardRows(game.board(), game.palette()); }
    std::vector<std::string> expected(const std::vector<std::string>& rows) const
    {
        return bottomLeft(game.board().side(), rows);
    }

    // A whole double-click on a group: start, settle, and the end after any notice.
    Settled removeAt(int cell)
    {
        // Three steps make up one move: the start takes the group, the first proceed settles the
        // board and reports how it ended, and the second closes the move and makes the game ready
        // again. Leaving out the last one would keep the game busy and have the next removal
        // refused.
        const TileOutcome start = game.beginRemoval(cell);
        // An EXPECT is needed because the ASSERT macros return without a value, which does not
        // compile in a function that returns a result.
        EXPECT_TRUE(start.taken);
        const Settled end = settled(game.proceed());
        game.proceed();
        return end;
    }

    // The result of the ticks is dropped, so a stopped clock goes unnoticed here; the tests check
    // the seconds afterwards.
    void tick(int times)
    {
        for (int t = 0; t < times; ++t)
            game.tick();
    }

    // The fixed seed gives each test the same sequence from its start, so a failing deal or a
    // failing choice of moves can be repeated.
    std::mt19937 random{20240611};
    TileGame game;
};

// --- Start-up -------------------------------------------------------------------------

struct StoredSizeCase {
    int stored;
    int read;
};

class StoredSize : public ::testing::TestWithParam<StoredSizeCase> {};

// The whole option set is compared, with the other three flags set by hand, so a correction of the
// size that reset or lost one of them would show up.
TEST_P(StoredSize, OutOfRangeReadsAsSmallOtherOptionsKept)
{
    TileOptions stored;
    stored.sizeMode = GetParam().stored;
    stored.nameView = true;
    stored.vivid = true;
    stored.sound = false;
    TileGame game;
    game.setOptions(stored);
    TileOptions read = stored;
    read.sizeMode = GetParam().read;
    EXPECT_EQ(game.options(), read);
}

// Besides the three valid sizes, the values cover the first one past the end, one below zero and
// one far outside.
INSTANTIATE_TEST_SUITE_P(Values, StoredSize,
                         ::testing::Values(StoredSizeCase{0, 0}, StoredSizeCase{1, 1}, StoredSizeCase{2, 2},
                                           StoredSizeCase{3, 0}, StoredSizeCase{-1, 0}, StoredSizeCase{100, 0}));

// The two flags say whether Medium and Large may be chosen at this width; Small is expected to be
// available at every width tried.
struct ScreenCase {
    double widthPx;
    int stored;
    bool medium;
    bool large;
    int sizeMode; // after the limits
};

class ScreenWidth : public ::testing::TestWithParam<ScreenCase> {};

// The stored size is set before the limits are applied, as the limits have to correct a size that
// is valid in itself but too large for the screen.
TEST_P(ScreenWidth, LimitsSizesAndFallsBackToSmall)
{
    const ScreenCase& c = GetParam();
    TileGame game;
    TileOptions options;
    options.sizeMode = c.stored;
    game.setOptions(options);
    game.limitSizes(c.widthPx);

    // The fallback goes straight to Small, not to the next size that fits: at 800 pixels a stored
    // Large becomes 0 although Medium is enabled.
    EXPECT_EQ(game.options().sizeMode, c.sizeMode);
    const bool allowed[] = {true, c.medium, c.large};
    for (int size = Small; size <= Large; ++size)
        EXPECT_EQ(game.sizeEnabled(size), allowed[size]) << "size " << size;
    EXPECT_FALSE(game.sizeEnabled(-1));
    EXPECT_FALSE(game.sizeEnabled(3));

    // The size menu accepts exactly the enabled sizes, and a refusal keeps the size.
    for (int size : {2, 1, 0, 3, -1}) {
        // Read afresh in each round, because an accepted size becomes the one the next refusal has
        // to keep. At 800 pixels 2 is refused, 1 and 0 are accepted, and 3 and -1 then leave 0 in
        // place.
        const int before = game.options().sizeMode;
        const bool accepted = game.chooseSize(size).taken;
        EXPECT_EQ(accepted, game.sizeEnabled(size)) << "size " << size;
        EXPECT_EQ(game.options().sizeMode, accepted ? size : before) << "size " << size;
    }
}

// The widths sit close around the two limits. Medium is allowed from 700, and 699.5 is still too
// narrow, so the width must not be rounded up before it is compared. Large is refused at 999 and
// allowed at 1000.
INSTANTIATE_TEST_SUITE_P(
    Widths, ScreenWidth,
    ::testing::Values(ScreenCase{640, 0, false, false, 0}, ScreenCase{640, 1, false, false, 0},
                      ScreenCase{640, 2, false, false, 0}, ScreenCase{699, 1, false, false, 0},
                      ScreenCase{699.5, 1, false, false, 0}, ScreenCase{700, 1, true, false, 1},
                      ScreenCase{700, 2, true, false, 0}, ScreenCase{800, 1, true, false, 1},
                      ScreenCase{800, 2, true, false, 0}, ScreenCase{999, 2, true, false, 0},
                      ScreenCase{1000, 2, true, true, 2}, ScreenCase{1024, 1, true, true, 1},
                      ScreenCase{1024, 2, true, true, 2}));

// --- Palette and deal -------------------------------------------------------------------

TEST(LoadPalette, IncompleteSetGivesTheBuiltInOfTheColourOption)
{
    // Both settings of the colour option are tried, since the replacement set has to follow the
    // option and not be one fixed palette.
    for (const bool vivid : {false, true}) {
        TileGame game;
        TileOptions options;
        options.vivid = vivid;
        game.setOptions(options);
        // Four good entries, then one without ";": the whole set is replaced.
        game.loadPalette([](int i) { return i < 4 ? "Name;" + std::to_string(i + 1) : std::string("Name"); });
        EXPECT_EQ(game.palette(), ColorPalette::builtIn(vivid)) << "vivid " << vivid;
    }
}

TEST(LoadPalette, CompleteSetIsUsed)
{
    TileGame game;
    // An entry is the name, a semicolon and the colour as a decimal number: entry 3 reads "C3;103"
    // and must come back as name C3 with colour 103.
    game.loadPalette([](int i) { return "C" + std::to_string(i) + ";" + std::to_string(100 + i); });
    for (int i = 0; i < ColorPalette::Size; ++i) {
        EXPECT_EQ(game.palette().color(i), 100 + i);
        EXPECT_EQ(game.palette().name(i), "C" + std::to_string(i));
    }
}

struct SizeCase {
    int sizeMode;
    int side;
};

class DealBySize : public GameTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    // Left empty to skip the deal of the base fixture, because the first test has to see the game
    // before any board exists. Tests of this class deal for themselves.
    void SetUp() override {}
};

// Follows a first deal step by step. The board is complete and in view as soon as it is dealt,
// while score, clock and history are checked after the step that starts the game.
TEST_P(DealBySize, BoardOfTheChosenSizeAndAFreshGame)
{
    TileOptions options;
    options.sizeMode = GetParam().sizeMode;
    game.setOptions(options);
    game.loadPalette(noSettings);
    EXPECT_FALSE(game.boardShown());
    ASSERT_TRUE(game.canDeal());
    game.beginDeal();
    game.deal(random);

    EXPECT_TRUE(game.boardShown());
    EXPECT_EQ(game.playState(), Ready);
    ASSERT_EQ(game.board().side(), GetParam().side);
    EXPECT_EQ(game.board().occupiedCount(), GetParam().side * GetParam().side);
    for (const std::string& row : shown())
        EXPECT_EQ(row.find_first_of(".?"), std::string::npos) << "every cell holds a tile of the pale set: " << row;

    game.proceed();
    EXPECT_EQ(game.score(), 0);
    EXPECT_EQ(game.seconds(), 0);
    EXPECT_TRUE(game.clockRunning());
    EXPECT_FALSE(game.clockStoppedByStuck());
    EXPECT_TRUE(game.running());
    EXPECT_TRUE(game.undoEnabled());
    EXPECT_TRUE(game.borrowEnabled());
    EXPECT_TRUE(game.history().empty());
    EXPECT_EQ(game.playState(), Ready);
}

// Plays a dozen random removals through the game and takes them back one by one, comparing board
// and score with copies made before each move.
TEST_P(DealBySize, RemovalsUndoneGiveBackTheDealtBoard)
{
    newGame(GetParam().sizeMode);
    const TileBoard dealt = game.board();
    // Used as a stack beside the game's own history: its last entry is the state the next undo
    // must bring back.
    std::vector<std::pair<TileBoard, int32_t>> before;
    for (int move = 0; move < 12; ++move) {
        const std::vector<int> candidates = test::removableCells(game.board());
        // An empty list has to end the test here, as the choice below takes a remainder by its
        // size.
        ASSERT_FALSE(candidates.empty());
        before.emplace_back(game.board(), game.score());
        const Settled end = removeAt(candidates[random() % candidates.size()]);
        // A cleared board drops the history, which would make the count below and the undo loop
        // meaningless. A stuck board is no problem, since play and undo go on.
        ASSERT_FALSE(end.cleared);
        ASSERT_EQ(game.history().size(), before.size()) << "one snapshot per removal";
    }
    ASSERT_GT(game.score(), 0);

    while (!before.empty()) {
        const TileOutcome outcome = game.undo();
        EXPECT_TRUE(outcome.taken);
        EXPECT_EQ(game.board(), before.back().first) << "undo " << before.size();
        EXPECT_EQ(game.score(), before.back().second);
        before.pop_back();
    }
    EXPECT_EQ(game.board(), dealt);
    EXPECT_EQ(game.score(), 0);
    // With the history used up, a further undo is refused and must leave the dealt board alone.
    EXPECT_FALSE(game.undo().taken);
    EXPECT_EQ(game.board(), dealt);
}

// A full board therefore holds 121, 225 or 361 tiles.
INSTANTIATE_TEST_SUITE_P(Sizes, DealBySize,
                         ::testing::Values(SizeCase{Small, 11}, SizeCase{Medium, 15}, SizeCase{Large, 19}));

TEST_F(GameTest, NewDealEndsTheOldGameAndStartsFromZero)
{
    // Taking the left pair leaves BBR. The single red has no partner, so the board is stuck and
    // the old game leaves behind a score, five seconds, a history entry and a stopped clock for
    // the new deal to wipe out.
    const std::vector<std::string> rows = {"RRBBR"};
    layOut(rows);
    tick(5);
    ASSERT_TRUE(removeAt(cellOf(rows, 0, 0)).stuck);
    ASSERT_TRUE(game.clockStoppedByStuck());
    ASSERT_NE(game.score(), 0);

    // A stuck game still takes a new size. It shows in the board at the next deal, checked below
    // as a side of 15.
    ASSERT_TRUE(game.chooseSize(Medium));
    game.beginDeal();
    EXPECT_FALSE(game.clockRunning());
    game.deal(random);
    EXPECT_EQ(game.board().side(), 15);
    game.proceed();
    EXPECT_EQ(game.score(), 0);
    EXPECT_EQ(game.seconds(), 0);
    EXPECT_TRUE(game.clockRunning());
    EXPECT_FALSE(game.clockStoppedByStuck());
    EXPECT_TRUE(game.history().empty());
    EXPECT_TRUE(game.running());
}

// --- One double-click -------------------------------------------------------------------

struct MoveCase {
    const char* name;
    std::vector<std::string> before;
    int clickRow;
    int clickColumn;
    bool removed;
    std::vector<std::string> after;
    int32_t score;
    // Stuck means that the board can no longer be cleared, not that no move is left: BBR still has
    // a blue pair to take.
    bool stuck;
    // Percentage expected in the notice; it is read for stuck cases only.
    int clearRate;
};

class Move : public GameTest, public ::testing::WithParamInterface<MoveCase> {};

// Walks one double-click through its stages and checks at each what has changed already and what
// has not. A refused click leaves the game ready at once; an accepted one keeps it in Removing
// until the second proceed.
TEST_P(Move, PlayStateHistoryClockAndScore)
{
    const MoveCase& c = GetParam();
    layOut(c.before);
    const TileBoard laidOut = game.board();

    const TileOutcome start = game.beginRemoval(cellOf(c.before, c.clickRow, c.clickColumn));
    ASSERT_EQ(start.taken, c.removed) << "a lone tile or an empty cell is refused";
    if (!c.removed) {
        EXPECT_EQ(game.playState(), Ready) << "the next double-click is accepted at once";
        EXPECT_EQ(game.board(), laidOut);
        EXPECT_EQ(game.score(), 0);
        // Even a window that settles every double-click records nothing for it.
        EXPECT_FALSE(game.proceed().taken);
        game.proceed();
        EXPECT_TRUE(game.history().empty());
        EXPECT_EQ(game.board(), laidOut);
        EXPECT_TRUE(game.clockRunning());
        return;
    }

    EXPECT_EQ(game.playState(), Removing);
    EXPECT_TRUE(game.history().empty()) << "the snapshot waits until the board has settled";
    const Settled end = settled(game.proceed());
    EXPECT_FALSE(end.cleared);
    EXPECT_EQ(end.stuck, c.stuck);
    if (c.stuck) {
        // The text is built by the same function the game's wording must match, so this pins the
        // clear rate and not the phrasing.
        EXPECT_EQ(end.notice, stuckNotice(c.clearRate));
    }
    EXPECT_EQ(shown(), expected(c.after));
    EXPECT_EQ(game.score(), c.score);
    EXPECT_EQ(game.history().size(), 1u);
    // The board has settled and the snapshot is stored, yet the move is still open, which keeps
    // other input out while a notice is being shown.
    EXPECT_EQ(game.playState(), Removing);
    // The stuck notice is on screen now; the clock still counts behind it.
    EXPECT_TRUE(game.clockRunning());
    EXPECT_TRUE(game.tick());

    game.proceed();
    EXPECT_EQ(game.playState(), Ready);
    // The clock is stopped by this second step and only for a stuck board, after the tick above
    // was still counted.
    EXPECT_EQ(game.clockRunning(), !c.stuck);
    EXPECT_EQ(game.clockStoppedByStuck(), c.stuck);
    EXPECT_EQ(game.tick(), !c.stuck);
    EXPECT_TRUE(game.running()) << "a stuck game stays open";
    EXPECT_TRUE(game.undoEnabled());
    EXPECT_EQ(game.history().size(), 1u);
}

// A pair pays 40. Emptying one column adds 1100 and emptying two in one move adds 2800, which is
// more than twice the single amount. In TilesAboveFall the two reds leave column 0 and the blue
// above them drops two rows; no column is emptied, so the score is 40.
INSTANTIATE_TEST_SUITE_P(
    Boards, Move,
    ::testing::Values(
        MoveCase{"LoneTile", {"RB", "BR"}, 0, 0, false, {"RB", "BR"}, 0, false, 0},
        MoveCase{"EmptyCell", {".R", "RR"}, 0, 0, false, {".R", "RR"}, 0, false, 0},
        MoveCase{"TilesAboveFall", {"BB", "RB", "RG", "GG"}, 1, 0, true, {".B", ".B", "BG", "GG"}, 40, false, 0},
        MoveCase{"EmptiedColumnsCloseUp", {"RRBB"}, 0, 1, true, {"BB"}, 40 + 2800, false, 0},
        // Three reds, two of them taken: the last red can never go. 118 of 121 cells are
        // empty, 97.5 %, shown as 98.
        MoveCase{"LastTileOfAColour", {"RRBBR"}, 0, 0, true, {"BBR"}, 40 + 2800, true, 98}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(GameTest, CellsOffTheBoardOrBeforeAnyDealAreRefused)
{
    const TileBoard dealt = game.board();
    // The Small board has cells 0 to 120, so 121 is the first index past its end.
    for (int cell : {-1, 121, 1000}) {
        const TileOutcome start = game.beginRemoval(cell);
        EXPECT_FALSE(start.taken) << cell;
        EXPECT_EQ(game.playState(), Ready) << cell;
    }
    EXPECT_EQ(game.board(), dealt);
    EXPECT_EQ(game.score(), 0);

    // Cell 0 exists on every dealt board, but this game has had no deal, so it must be refused
    // here too.
    TileGame fresh;
    EXPECT_FALSE(fresh.beginRemoval(0).taken);
    EXPECT_EQ(fresh.playState(), Ready);
}

TEST_F(GameTest, InputDuringARemovalIsRefused)
{
    // The pairs are taken from the top down, so nothing falls and no column empties. The lower
    // rows keep their places, and the same row numbers stay right for the later clicks.
    const std::vector<std::string> rows = {"YY", "RR", "BB"};
    layOut(rows);
    removeAt(cellOf(rows, 0, 0));
    ASSERT_EQ(game.history().size(), 1u);
    const TileBoard afterFirst = game.board();

    ASSERT_TRUE(game.beginRemoval(cellOf(rows, 1, 0)).taken);
    // Copied after the removal has begun, so the comparisons below show that the refused input did
    // not disturb the half-finished move.
    const TileBoard midMove = game.board();
    const int32_t midScore = game.score();
    ASSERT_EQ(game.playState(), Removing);

    EXPECT_FALSE(game.canDeal());
    EXPECT_FALSE(game.beginRemoval(cellOf(rows, 2, 0)).taken);
    EXPECT_FALSE(game.undo().taken);
    EXPECT_FALSE(game.chooseSize(Medium));
    EXPECT_EQ(game.options().sizeMode, Small);
    game.toggleBorrow();
    EXPECT_FALSE(game.options().borrow);
    EXPECT_EQ(game.board(), midMove);
    EXPECT_EQ(game.score(), midScore);
    EXPECT_EQ(game.playState(), Removing);

    game.proceed();
    EXPECT_FALSE(game.chooseSize(Medium)) << "still busy until the removal has ended";
    game.proceed();
    EXPECT_EQ(game.history().size(), 2u);

    // Ready again: the same input is taken.
    EXPECT_TRUE(game.canDeal());
    game.toggleBorrow();
    EXPECT_TRUE(game.options().borrow);
    EXPECT_TRUE(game.undo().taken);
    EXPECT_EQ(game.board(), afterFirst);
    // Undo takes back the red pair alone; the 40 points of the yellow pair remain.
    EXPECT_EQ(game.score(), 40);
    EXPECT_TRUE(game.chooseSize(Medium));
    EXPECT_EQ(game.options().sizeMode, Medium);
}

// --- End of game ------------------------------------------------------------------------

TEST_F(GameTest, ClearedBoardEndsTheGameAndDropsTheHistory)
{
    // Two columns of one colour each: either move empties a column, and the second clears the
    // board.
    const std::vector<std::string> rows = {"YB", "YB"};
    layOut(rows);
    ASSERT_FALSE(removeAt(cellOf(rows, 0, 0)).cleared);
    ASSERT_EQ(game.history().size(), 1u);
    tick(5);

    // Still column 0: the yellow column has gone and the blue one has closed up to the left.
    ASSERT_TRUE(game.beginRemoval(cellOf(rows, 1, 0)).taken);
    const Settled end = settled(game.proceed());
    // A clear ends the game in the first proceed, without waiting for a second one: the clock is
    // stopped, the history dropped and the state back to Ready.
    EXPECT_TRUE(end.cleared);
    EXPECT_FALSE(end.stuck);
    EXPECT_EQ(game.board().occupiedCount(), 0);
    EXPECT_FALSE(game.running());
    EXPECT_FALSE(game.undoEnabled());
    EXPECT_FALSE(game.clockRunning());
    EXPECT_FALSE(game.clockStoppedByStuck());
    EXPECT_TRUE(game.history().empty());
    EXPECT_TRUE(game.borrowEnabled());
    EXPECT_EQ(game.playState(), Ready) << "the ranking runs with the board ready";
    EXPECT_TRUE(game.boardShown()) << "a cleared board stays in view";
    // Both moves paid their group and one emptied column.
    EXPECT_EQ(game.score(), 2 * (40 + 1100));
    EXPECT_EQ(game.seconds(), 5);

    // The window may send this step after a clear as well; it must change nothing.
    game.proceed();
    EXPECT_EQ(game.playState(), Ready);
    EXPECT_FALSE(game.clockStoppedByStuck());
    EXPECT_FALSE(game.tick());
    EXPECT_FALSE(game.undo().taken);
    EXPECT_EQ(game.score(), 2 * (40 + 1100)) << "a result that enters no table stays";
    EXPECT_EQ(game.seconds(), 5);

    // The score and seconds proper go back to zero here, while the shown values are held
    // separately and keep 2280 points and 5 seconds.
    game.resultEntered();
    EXPECT_EQ(game.score(), 0);
    EXPECT_EQ(game.seconds(), 0);
    // The displays keep the result until the next game starts or is given up.
    EXPECT_EQ(game.shownScore(), 2 * (40 + 1100));
    EXPECT_EQ(game.shownSeconds(), 5);
    // An unrelated option change must not refresh the displays to the zeroed figures.
    ASSERT_TRUE(game.toggleSound());
    EXPECT_EQ(game.shownScore(), 2 * (40 + 1100));
    // Accepted although the game has already ended, because it is also the way to clear the
    // displayed result.
    ASSERT_TRUE(game.giveUp());
    EXPECT_EQ(game.shownScore(), 0);
    EXPECT_EQ(game.shownSeconds(), 0);
}

// Two red halves split by a column of other colours: one exchange by a queen joins them, worth
// far more than its cost. At a score of 0 the hint may only propose it on credit, as a pick may.
TEST_F(GameTest, TheHintBorrowsOnlyWhenAPickMay)
{
    const std::vector<std::string> rows = {"RRRBRRR", "RRRWRRR", "RRRBRRR", "RRRWRRR", "RRRBRRR", "RRRWRRR", "RRRBRRR"};
    layOut(rows);
    // With the same piece type in every cell, the piece under the hinted tile makes no difference
    // to the test.
    for (TileCell& cell : game.boardForTest().cells())
        cell.pieceType = 1;
    // At zero there is nothing to pay for an ability with, so it can come about on credit alone.
    ASSERT_EQ(game.score(), 0);
    EXPECT_EQ(game.hint().kind, Hint::Remove) << "the borrow item is not ticked";
    game.toggleBorrow();
    const Hint onCredit = game.hint();
    ASSERT_EQ(onCredit.kind, Hint::Ability);
    // The hinted cell is really picked, which ties the two rules together: a hint the game would
    // then refuse fails here.
    EXPECT_EQ(pickResult(game.pick(onCredit.cell)), PickResult::Picked);
    // The pick has opened a choice of target; it is closed again so that the last check sees the
    // effect of giving up.
    game.endTargetChoice();
    // During a choice, a removal or with no game running there is no hint at all.
    game.giveUp();
    EXPECT_EQ(game.hint().kind, Hint::None);
}

// The game counts its own events; the window only stores the figures when told they changed.
TEST_F(GameTest, StatisticsFollowTheGamesEvents)
{
    // Asking also clears the mark, which is why the same question two lines further down is
    // answered with false.
    ASSERT_TRUE(game.takeStatisticsChanged()) << "the deal started a game";
    EXPECT_EQ(game.statistics().of(Small).started, 1);
    EXPECT_FALSE(game.takeStatisticsChanged()) << "reported once";

    // Stuck: counted once, at the clear rate the board was first found at.
    const std::vector<std::string> stuckRows = {"RRBBRGG"};
    // Removing the reds on the left leaves BBRGG with a single red, so the first move is already
    // enough to get stuck.
    layOut(stuckRows);
    ASSERT_TRUE(removeAt(cellOf(stuckRows, 0, 0)).stuck);
    EXPECT_TRUE(game.takeStatisticsChanged());
    EXPECT_EQ(game.statistics().of(Small).stuck, 1);
    // Given up: the run ends; nothing more happens for a game no longer running.
    game.giveUp();
    EXPECT_TRUE(game.takeStatisticsChanged());
    game.giveUp();
    EXPECT_FALSE(game.takeStatisticsChanged());

    // Cleared: the score and the seconds of the board, before the table takes them.
    newGame(Small);
    const std::vector<std::string> rows = {"YB", "YB"};
    layOut(rows);
    tick(7);
    ASSERT_FALSE(removeAt(cellOf(rows, 0, 0)).cleared);
    ASSERT_TRUE(removeAt(cellOf(rows, 1, 0)).cleared);
    EXPECT_TRUE(game.takeStatisticsChanged());
    const SizeStatistics& small = game.statistics().of(Small);
    // One game from the fixture's start and one from newGame; setting the options again does not
    // reset the figures.
    EXPECT_EQ(small.started, 2);
    EXPECT_EQ(small.cleared, 1);
    EXPECT_EQ(small.bestPoints, 2 * (40 + 1100));
    EXPECT_EQ(small.bestSeconds, 7);
    // Giving up ended the earlier run, so this clear is the first of a new one.
    EXPECT_EQ(small.run, 1);
}

// Each deal keeps its bests: the score a game was given up with, the time of a clear, each
// marked when only a replay reached it.
TEST_F(GameTest, StatisticsKeepTheBestsOfTheDealPlayed)
{
    // Kept so that the same deal can be asked for again below. Laying out other tiles replaces the
    // board but not the number the bests are filed under.
    const uint32_t number = game.dealNumber().number;
    const std::vector<std::string> rows = {"YB", "YB"};
    layOut(rows);
    removeAt(cellOf(rows, 0, 0));
    const int32_t givenUpWith = game.score();
    ASSERT_GT(givenUpWith, 0);
    game.giveUp();
    // One pair and one emptied column give 1140 points. There is no clear, hence no time, and
    // neither best carries the replay mark.
    EXPECT_EQ(game.statistics().bestOf(Small, number), (DealBest{number, givenUpWith, false, std::nullopt, false}));

    game.beginDeal();
    game.deal(number, true);
    game.proceed();
    layOut(rows);
    tick(7);
    removeAt(cellOf(rows, 0, 0));
    ASSERT_TRUE(removeAt(cellOf(rows, 1, 0)).cleared);
    // The replay's 2280 points beat the earlier 1140 and replace them, now with the mark. The 7
    // seconds are the first time recorded for this deal, and as they too come from a replay they
    // are marked as well.
    EXPECT_EQ(game.statistics().bestOf(Small, number), (DealBest{number, 2 * (40 + 1100), true, 7, true}));
    EXPECT_EQ(game.statistics().deals(Medium).size(), 0u);
}

TEST_F(GameTest, StuckStopsTheClockAfterTheNoticeAndUndoStartsItAgain)
{
    const std::vector<std::string> rows = {"RRBBRGG"};
    layOut(rows);
    const TileBoard laidOut = game.board();
    tick(3);

    Settled end = removeAt(cellOf(rows, 0, 0));
    ASSERT_TRUE(end.stuck);
    const TileBoard firstStuck = game.board();
    const int32_t firstScore = game.score();
    ASSERT_EQ(shown(), expected({"BBRGG"}));
    EXPECT_FALSE(game.clockRunning());
    EXPECT_TRUE(game.clockStoppedByStuck());
    EXPECT_FALSE(game.tick());
    EXPECT_EQ(game.seconds(), 3);

    // Play goes on; every later removal reports the board stuck again.
    end = removeAt(cellOf(rows, 0, 3));
    EXPECT_TRUE(end.stuck);
    EXPECT_EQ(shown(), expected({"BBR"}));
    EXPECT_FALSE(game.clockRunning());
    EXPECT_TRUE(game.clockStoppedByStuck());
    EXPECT_TRUE(game.running());
    EXPECT_EQ(game.history().size(), 2u);

    TileOutcome outcome = game.undo();
    EXPECT_TRUE(outcome.taken);
    // The board brought back is itself a stuck one, but undo restarts the clock without judging it
    // again.
    EXPECT_TRUE(game.clockRunning());
    EXPECT_FALSE(game.clockStoppedByStuck());
    EXPECT_EQ(game.board(), firstStuck);
    EXPECT_EQ(game.score(), firstScore);
    EXPECT_TRUE(game.tick());
    EXPECT_EQ(game.seconds(), 4);

    tick(1);
    outcome = game.undo();
    EXPECT_TRUE(outcome.taken);
    EXPECT_TRUE(game.clockRunning()) << "the clock runs on, from where it was";
    // Undo restores board and score but not time: 3 seconds before the first notice, plus one tick
    // after each of the two steps back.
    EXPECT_EQ(game.seconds(), 5);
    EXPECT_EQ(game.board(), laidOut);
    EXPECT_EQ(game.score(), 0);
}

// The snapshot of the move is still in the history after giving up, so the refusal has to come
// from the game no longer running and not from an empty history.
TEST_F(GameTest, UndoAfterGiveUpDoesNothing)
{
    const std::vector<std::string> rows = {"RRBBR"};
    layOut(rows);
    ASSERT_TRUE(removeAt(cellOf(rows, 0, 0)).stuck);
    ASSERT_TRUE(game.clockStoppedByStuck());
    const TileBoard left = game.board();
    game.giveUp();

    const TileOutcome outcome = game.undo();
    EXPECT_FALSE(outcome.taken);
    EXPECT_EQ(game.board(), left);
    EXPECT_EQ(game.score(), 0);
    EXPECT_FALSE(game.clockRunning());
    EXPECT_FALSE(game.tick());
    EXPECT_EQ(game.seconds(), 0);
    EXPECT_FALSE(game.running());
}

TEST_F(GameTest, GiveUpReturnsToIdleAndKeepsTheBoard)
{
    const std::vector<std::string> rows = {"YY", "RR", "BB"};
    layOut(rows);
    removeAt(cellOf(rows, 0, 0));
    tick(7);
    const TileBoard board = game.board();
    const TileOptions options = game.options();
    ASSERT_NE(game.score(), 0);

    game.giveUp();
    EXPECT_FALSE(game.clockRunning());
    EXPECT_FALSE(game.tick());
    EXPECT_EQ(game.score(), 0);
    EXPECT_EQ(game.seconds(), 0);
    EXPECT_FALSE(game.running());
    EXPECT_FALSE(game.undoEnabled());
    // The board is out of view but its tiles are kept, as the comparison below shows.
    EXPECT_FALSE(game.boardShown());
    EXPECT_TRUE(game.borrowEnabled());
    EXPECT_EQ(game.playState(), Ready);
    EXPECT_EQ(game.board(), board);
    EXPECT_EQ(game.history().size(), 1u) << "the next deal clears the history";
    EXPECT_EQ(game.options(), options);
}

// --- Options and clock ------------------------------------------------------------------

TEST_F(GameTest, OptionTogglesFlipBackAndForth)
{
    // Compared with the starting value instead of a fixed one, so the test does not depend on the
    // defaults.
    const TileOptions start = game.options();
    game.toggleNameView();
    EXPECT_EQ(game.options().nameView, !start.nameView);
    game.toggleSound();
    EXPECT_EQ(game.options().sound, !start.sound);
    game.toggleBorrow();
    EXPECT_EQ(game.options().borrow, !start.borrow);
    game.toggleNameView();
    game.toggleSound();
    game.toggleBorrow();
    EXPECT_EQ(game.options(), start);
}

TEST_F(GameTest, PaletteSwitchRecoloursTheBoardIndexByIndex)
{
    const TileBoard dealt = game.board();
    const std::vector<std::string> dealtRows = shown();
    ASSERT_EQ(game.palette(), ColorPalette::pale());

    game.switchPalette(noSettings);
    EXPECT_TRUE(game.options().vivid);
    EXPECT_EQ(game.palette(), ColorPalette::vivid());
    // The letters are read through the new palette, so equal rows mean that each tile kept its
    // position in the set while its colour value changed.
    EXPECT_EQ(shown(), dealtRows);
    EXPECT_NE(game.board(), dealt) << "the squares now hold the vivid values";

    game.switchPalette(noSettings);
    EXPECT_FALSE(game.options().vivid);
    EXPECT_EQ(game.board(), dealt);
}

TEST_F(GameTest, PaletteSwitchReadsTheSetOfTheNewOption)
{
    // Two sets in the settings, picked by the colour option as it stands at each read.
    auto setValue = [this](int i) {
        // Entry 1 becomes 0x000200 in the pale set and 0x020000 in the vivid one, written into the
        // text as decimal numbers.
        const int32_t base = game.options().vivid ? 0x010000 : 0x000100;
        return "Set" + std::to_string(i) + ";" + std::to_string(base * (i + 1));
    };
    // The fixture's board was dealt in the built-in colours, so a new deal follows to get a board
    // in the colours of this set.
    game.loadPalette(setValue);
    game.beginDeal();
    game.deal(random);
    game.proceed();
    const std::vector<std::string> dealtRows = shown();
    ASSERT_EQ(game.palette().color(1), 0x000200);

    game.switchPalette(setValue);
    // The option has to be flipped before the entries are read; reading first would give 0x000200
    // again.
    EXPECT_EQ(game.palette().color(1), 0x020000);
    EXPECT_EQ(shown(), dealtRows);
}

TEST_F(GameTest, UndoAfterAPaletteSwitchShowsTheNewColours)
{
    const TileBoard dealt = game.board();
    const std::vector<int> candidates = test::removableCells(game.board());
    ASSERT_FALSE(candidates.empty());
    removeAt(candidates.front());

    game.switchPalette(noSettings);
    ASSERT_TRUE(game.undo().taken);
    // The two boards hold different colour values, so each is read through its own palette. Equal
    // letters show that the snapshot, taken in pale, came back in the vivid colours.
    EXPECT_EQ(boardRows(game.board(), ColorPalette::vivid()), boardRows(dealt, ColorPalette::pale()));
    EXPECT_EQ(game.score(), 0);
}

// Uses a game of its own instead of the fixture, because the first check needs a clock that has
// not been started.
TEST(Clock, CountsOnlyWhileRunningAndWrapsAfter9999)
{
    TileGame game;
    EXPECT_FALSE(game.tick()) << "no clock before the first deal";
    EXPECT_EQ(game.seconds(), 0);

    std::mt19937 random(5);
    game.loadPalette(noSettings);
    game.beginDeal();
    game.deal(random);
    game.proceed();
    for (int s = 1; s <= 9999; ++s)
        ASSERT_TRUE(game.tick());
    EXPECT_EQ(game.seconds(), 9999);
    EXPECT_TRUE(game.tick());
    // The count goes from 9999 to 1 and does not pass through zero, which is the value of a game
    // just started.
    EXPECT_EQ(game.seconds(), 1);

    // A deal stops the clock at once; the count stays until the game starts.
    game.beginDeal();
    EXPECT_FALSE(game.tick());
    EXPECT_EQ(game.seconds(), 1);
    game.deal(random);
    game.proceed();
    // Starting the game resets the count; neither beginDeal nor the deal itself does.
    EXPECT_EQ(game.seconds(), 0);
    EXPECT_TRUE(game.tick());
    EXPECT_EQ(game.seconds(), 1);
}

} // namespace
} // namespace tiles
