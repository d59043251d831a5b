// The game object's additions for the player: redo, numbered deals, the group preview and the
// keyboard cursor, and the hint during a target choice.
#include "boardcursor.h"
#include "boardtext.h"
#include "dailydeal.h"
#include "displaytext.h"
#include "removal.h"
#include "sizemode.h"
#include "tilegame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tiles {
namespace {

using test::noticeOf;
using test::pickResult;
using test::PickResult;
using test::soundsOf;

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
        game.proceed();
    }
    void removeAt(int cell)
    {
        ASSERT_TRUE(game.beginRemoval(cell).taken);
        game.proceed();
        game.proceed();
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
        ASSERT_TRUE(game.undo().taken);
        EXPECT_EQ(game.board(), boards[k]);
    }
    for (int k = 2; k <= 4; ++k) {
        ASSERT_TRUE(game.redo().taken) << k;
        EXPECT_EQ(game.board(), boards[k]) << k;
        EXPECT_EQ(game.score(), scores[k]) << k;
    }
    EXPECT_FALSE(game.redo().taken);
    // A new move after an undo ends what could be taken again.
    ASSERT_TRUE(game.undo().taken);
    ASSERT_TRUE(game.redoEnabled());
    const auto cells = removableCells(game.board());
    ASSERT_FALSE(cells.empty());
    removeAt(cells.back());
    EXPECT_FALSE(game.redoEnabled());
    EXPECT_FALSE(game.redo().taken);
    // Nothing to redo after a give-up or a new deal.
    ASSERT_TRUE(game.undo().taken);
    game.giveUp();
    EXPECT_FALSE(game.redo().taken);
}

TEST_F(ExtrasGame, RedoIntoAStuckBoardStopsTheClockAgain)
{
    TileBoard& b = game.boardForTest();
    std::vector<std::string> full(10, std::string(11, '.'));
    full.push_back("RRBBR......");
    b = test::parseBoard(full, game.palette());
    removeAt(b.index(10, 0));
    ASSERT_FALSE(game.clockRunning());
    ASSERT_TRUE(game.undo().taken);
    ASSERT_TRUE(game.clockRunning());
    const TileOutcome again = game.redo();
    EXPECT_TRUE(again.taken);
    EXPECT_FALSE(game.clockRunning());
    EXPECT_TRUE(game.clockStoppedByStuck());
    EXPECT_TRUE(game.undo().taken);
    EXPECT_TRUE(game.clockRunning());
}

TEST_F(ExtrasGame, TheSameNumberDealsTheSameBoard)
{
    for (int size : {Small, Medium, Large}) {
        start(size, 424242u);
        const TileBoard first = game.board();
        EXPECT_EQ(game.dealNumber(), (DealNumber{424242u, size}));
        EXPECT_FALSE(game.replayed());
        start(size, 424242u, true);
        EXPECT_EQ(game.board(), first) << size;
        EXPECT_TRUE(game.replayed());
        start(size, 424243u);
        EXPECT_NE(game.board(), first) << size;
    }
}

// The replay dialog's reading of a number: the size it names, or for a number of the earlier
// form the size the statistics show it was dealt at; what it notes and what it refuses.
TEST_F(ExtrasGame, AReplayNumberDealsAtTheSizeItNamesOrWasPlayedAt)
{
    const TileBoard smallBoard = game.board();   // 12345 dealt at small in SetUp
    const auto playAgain = [&](int size, uint32_t number, bool replay) {
        ASSERT_TRUE(game.chooseSize(size));
        game.beginDeal();
        game.deal(number, replay);
        game.proceed();
        game.giveUp();
    };
    game.giveUp();
    playAgain(Medium, 12345u, true);   // by its number at the wrong size, as before sizes were named
    playAgain(Large, 777u, false);
    ASSERT_TRUE(game.chooseSize(Medium));

    struct Case {
        const char* typed;
        std::optional<DealNumber> deal;
        std::string note;
        std::string problem;
    };
    const std::string none = "この配置の記録はまだありません";
    const Case wide[] = {
        {"12345", DealNumber{12345u, Small}, "11×11　この配置の最高得点：0 点　最短時間：-", ""},
        {"10000012345", DealNumber{12345u, Small}, "11×11　この配置の最高得点：0 点　最短時間：-", ""},
        {"20000012345", DealNumber{12345u, Medium}, "15×15　この配置の最高得点：0 点 (再挑戦)　最短時間：-", ""},
        {"30000012345", DealNumber{12345u, Large}, "19×19　" + none, ""},
        {"777", DealNumber{777u, Large}, "19×19　この配置の最高得点：0 点　最短時間：-", ""},
        {"99", DealNumber{99u, Medium}, "15×15　" + none, ""},   // never played: the selected size
        {"abc", std::nullopt, "", replayNumberProblem()},
        {"40000012345", std::nullopt, "", replayNumberProblem()},
    };
    // Below 1000 pixels no large board: a number naming it is refused, one of the earlier form
    // played only there is dealt at the selected size.
    const Case narrow[] = {
        {"30000012345", std::nullopt, "19×19　" + none, replaySizeRefused(Large)},
        {"777", DealNumber{777u, Medium}, "15×15　" + none, ""},
        {"12345", DealNumber{12345u, Small}, "11×11　この配置の最高得点：0 点　最短時間：-", ""},
    };
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.typed);
        const ReplayEntry entry = game.replayEntry(c.typed);
        EXPECT_EQ(entry.deal, c.deal);
        EXPECT_EQ(entry.note, c.note);
        EXPECT_EQ(entry.problem, c.problem);
    };
    for (const Case& c : wide)
        check(c);
    game.limitSizes(800);
    ASSERT_EQ(game.options().sizeMode, Medium);
    for (const Case& c : narrow)
        check(c);

    // Dealt as the window deals it, the number of the earlier form gives the board it gave.
    const DealNumber again = *game.replayEntry("12345").deal;
    ASSERT_TRUE(game.chooseSize(again.sizeMode));
    game.beginDeal();
    game.deal(again.number, true);
    EXPECT_EQ(game.board(), smallBoard);
    EXPECT_EQ(game.dealNumber(), again);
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
    ASSERT_TRUE(game.beginRemoval(b.index(10, 2)).taken);
    EXPECT_FALSE(game.previewAt(b.index(10, 0)));
    game.proceed();
    game.proceed();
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
    const int rook = test::middleRook(mb);
    game.toggleBorrow();
    ASSERT_EQ(pickResult(game.pick(rook)), PickResult::Picked);
    EXPECT_EQ(game.cursorStep(rook, 0, 1), mb.index(5, 6));
    EXPECT_EQ(game.cursorStep(mb.index(5, 6), 0, -1), rook);
    EXPECT_EQ(game.cursorStep(rook, -1, 0), mb.index(4, 5));
    EXPECT_EQ(game.cursorStep(mb.index(0, 5), -1, 0), mb.index(0, 5));   // the end of the line
    // From a target, a step sideways goes to the nearest framed tile that way, not off the frames.
    const int step = game.cursorStep(mb.index(0, 5), 0, 1);
    EXPECT_TRUE(step == mb.index(0, 5) || game.targetChoice()->isTarget(step) || step == rook);
}

TEST_F(ExtrasGame, KeysAskForCommandsAtTheCursor)
{
    const TileBoard& b = game.board();
    const int corner = b.index(10, 0);
    using C = CursorCommand;
    BoardCursor cursor;
    EXPECT_EQ(cursor.shownCell(), -1);
    // The first key only shows the cursor, whatever the key.
    EXPECT_EQ(cursor.key(game, BoardKey::Act), C{});
    EXPECT_EQ(cursor.shownCell(), corner);
    EXPECT_EQ(cursor.key(game, BoardKey::Up), C{});
    EXPECT_EQ(cursor.shownCell(), b.index(9, 0));
    const struct {
        BoardKey key;
        C command;
    } ready[] = {
        {BoardKey::Act, {C::Remove, b.index(9, 0)}},
        {BoardKey::Pick, {C::PressOther, b.index(9, 0)}},
        {BoardKey::Cancel, {}},   // nothing to cancel
    };
    for (const auto& c : ready)
        EXPECT_EQ(cursor.key(game, c.key), c.command) << static_cast<int>(c.key);

    // During a choice: Act presses the target under the cursor, Cancel ends the choice of the
    // acting piece wherever the cursor stands.
    TileBoard& mb = game.boardForTest();
    const int rook = test::middleRook(mb);
    game.toggleBorrow();
    ASSERT_EQ(pickResult(game.pick(rook)), PickResult::Picked);
    cursor.showAt(rook);
    EXPECT_EQ(cursor.key(game, BoardKey::Right), C{});
    EXPECT_EQ(cursor.shownCell(), mb.index(5, 6));
    EXPECT_EQ(cursor.key(game, BoardKey::Act), (C{C::PressLeft, mb.index(5, 6)}));
    EXPECT_EQ(cursor.key(game, BoardKey::Cancel), (C{C::CancelChoice, rook}));

    // No board on screen: no command, no cursor moved.
    game.endTargetChoice();
    game.giveUp();
    EXPECT_EQ(cursor.key(game, BoardKey::Act), C{});
    EXPECT_EQ(cursor.shownCell(), mb.index(5, 6));
    cursor.hide();
    EXPECT_EQ(cursor.shownCell(), -1);
}

TEST_F(ExtrasGame, HintDuringAChoiceProposesATargetOrSaysThereIsNone)
{
    // A rook in the middle of a dealt board reaches tiles of other colours: the hint is one of
    // its exchanges, and the cursor goes to the target.
    TileBoard& mb = game.boardForTest();
    const int rook = test::middleRook(mb);
    game.toggleBorrow();
    ASSERT_EQ(pickResult(game.pick(rook)), PickResult::Picked);
    const Hint hint = game.hint();
    ASSERT_EQ(hint.kind, Hint::Ability);
    EXPECT_EQ(hint.cell, rook);
    EXPECT_TRUE(game.targetChoice()->isTarget(hint.target));
    EXPECT_NE(game.board()[hint.target].color, game.board()[rook].color);
    const TileGame::HintView view = game.hintView();
    EXPECT_TRUE(view.asked);
    EXPECT_EQ(view.cursor, hint.target);
    EXPECT_EQ(view.outline, (std::vector<int>{rook, hint.target}));
    EXPECT_EQ(view.text, hintTargetText());
    game.endTargetChoice();

    // Every square the rook reaches holds its own colour: nothing to exchange, said so.
    const TileBoard rows = test::parseBoard({"RRR", "RRR", "RRB"});
    TileBoard& small = game.boardForTest();
    small = rows;
    small[small.index(1, 1)].pieceType = 4;
    small[small.index(1, 1)].abilityUsed = 0;
    ASSERT_EQ(pickResult(game.pick(small.index(1, 1))), PickResult::Picked);
    EXPECT_EQ(game.hint().kind, Hint::None);
    EXPECT_EQ(game.hintView().text, hintNoTargetText());
    EXPECT_TRUE(game.hintView().outline.empty());
}

// A colour down to one tile stays so whatever is exchanged: on a stuck board the hint proposes
// no paid ability, only taking moves back, or says there is no way out.
TEST_F(ExtrasGame, OnAStuckBoardTheHintProposesUndoOrNothing)
{
    TileBoard& board = game.boardForTest();
    board = test::parseBoard({"RRG", "RRG", "RRB"}, game.palette());
    board[board.index(1, 1)].pieceType = 1;   // a queen that could still exchange
    board[board.index(1, 1)].abilityUsed = 0;
    game.historyForTest().reset();
    TileGame::HintView view = game.hintView();
    EXPECT_EQ(view.text, hintNoWayOutText());
    EXPECT_TRUE(view.outline.empty());
    EXPECT_EQ(view.cursor, -1);

    // A step back to a board as stuck as this one does not help either.
    game.historyForTest().push(takeSnapshot(board, game.palette(), game.score()));
    EXPECT_EQ(game.hintView().text, hintNoWayOutText());

    // One back to a board with no lone colour does.
    TileBoard before = test::parseBoard({"RRG", "RRG", "RBB"}, game.palette());
    game.historyForTest().reset();
    game.historyForTest().push(takeSnapshot(before, game.palette(), game.score()));
    view = game.hintView();
    EXPECT_EQ(view.text, hintUndoText());
    EXPECT_TRUE(view.outline.empty());
}

TEST_F(ExtrasGame, TheDaysDealCountsForItsDayAndEveryEndedGameIsKept)
{
    CivilDate today{2026, 12, 31};
    game.setCalendar([&today] { return today; });
    const std::uint32_t number = dailyDealNumber(today, Small);
    // The game running since SetUp is left for the day's deal.
    game.beginDeal();
    game.deal(number, true, today);
    game.proceed();
    ASSERT_EQ(game.dealDay(), today);
    const std::string saved = game.savedText();
    today = {2027, 1, 1};
    game.giveUp();

    const Statistics& stats = game.statistics();
    ASSERT_EQ(stats.history(Small).size(), 2u);
    EXPECT_EQ(stats.history(Small)[0], (GameRecord{{2026, 12, 31}, 0, 0, GameEnd::GaveUp, false, 12345u}));
    EXPECT_EQ(stats.history(Small)[1], (GameRecord{today, 0, 0, GameEnd::GaveUp, true, number}));
    // The game ended after midnight, and still counts for the day whose deal it played.
    EXPECT_EQ(stats.dayBest(Small, {2026, 12, 31}), (DayBest{{2026, 12, 31}, 0, std::nullopt}));
    EXPECT_FALSE(stats.dayBest(Small, today));
    EXPECT_EQ(stats.dayRun(Small, today), 1);

    // Kept on disk and continued the next day, or later: the day is known again while it is
    // today or yesterday.
    TileGame next;
    next.setCalendar([] { return CivilDate{2027, 1, 1}; });
    ASSERT_TRUE(next.restoreSaved(saved));
    EXPECT_EQ(next.dealDay(), (CivilDate{2026, 12, 31}));
    TileGame later;
    later.setCalendar([] { return CivilDate{2027, 1, 2}; });
    ASSERT_TRUE(later.restoreSaved(saved));
    EXPECT_FALSE(later.dealDay());
}

} // namespace
} // namespace tiles
