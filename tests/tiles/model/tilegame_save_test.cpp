// A game in progress saved as text and taken back: every phase where it is saved gives back an
// equal game, and a damaged or foreign text is refused whole.
#include "ability.h"
#include "boardtext.h"
#include "displaytext.h"
#include "sizemode.h"
#include "tilegame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tiles {
namespace {

using test::noticeOf;
using test::pickResult;
using test::PickResult;
using test::soundsOf;

using test::removableCells;

using test::middleRook;

TileGame started(int size, uint32_t number, bool replay = false) { return test::startedGame(size, number, replay); }

// ASSERT_TRUE returns only from this helper, so after a failure the caller goes on with its next
// line.
void removeAt(TileGame& game, int cell) { ASSERT_TRUE(test::removeAndSettle(game, cell)); }

// A free piece of the board with a target of another colour, or -1.
int freePieceWithTarget(const TileGame& game)
{
    // Gives the first fitting cell in index order. Such a piece can be picked at a score of 0,
    // without borrowing.
    const TileBoard& b = game.board();
    for (int i = 0; i < b.size(); ++i) {
        if (!b[i].occupied || b[i].abilityUsed != 0 || abilityCost(b[i].pieceType) != 0)
            continue;
        // The target is checked to be on the board before its cell is read. An empty cell or one
        // of the piece's own colour does not count, as exchanging equal colours gains nothing.
        for (int t : abilityTargets(b, i))
            if (b.contains(t) && b[t].occupied && b[t].color != b[i].color)
                return i;
    }
    return -1;
}

// Everything the game's play depends on, compared field by field.
void expectSameGame(const TileGame& a, const TileGame& b)
{
    // EXPECT rather than ASSERT, so that one run reports each field that differs.
    EXPECT_EQ(a.board(), b.board());
    EXPECT_EQ(a.palette(), b.palette());
    EXPECT_EQ(a.options().sizeMode, b.options().sizeMode);
    EXPECT_EQ(a.score(), b.score());
    EXPECT_EQ(a.seconds(), b.seconds());
    EXPECT_EQ(a.playState(), b.playState());
    EXPECT_EQ(a.running(), b.running());
    EXPECT_EQ(a.boardShown(), b.boardShown());
    EXPECT_EQ(a.clockRunning(), b.clockRunning());
    EXPECT_EQ(a.clockStoppedByStuck(), b.clockStoppedByStuck());
    EXPECT_EQ(a.borrowEnabled(), b.borrowEnabled());
    EXPECT_EQ(a.dealNumber(), b.dealNumber());
    EXPECT_EQ(a.replayed(), b.replayed());
    EXPECT_EQ(a.history().snapshots(), b.history().snapshots());
    // Only whether a redo is possible is compared here. What it gives back shows in SavedAt, which
    // plays undo and redo on both games.
    EXPECT_EQ(a.redoEnabled(), b.redoEnabled());
    // Has to stop the comparison on a mismatch: the block below looks at a's choice alone and then
    // reads through both.
    ASSERT_EQ(a.targetChoice().has_value(), b.targetChoice().has_value());
    if (a.targetChoice()) {
        EXPECT_EQ(a.targetChoice()->actingCell, b.targetChoice()->actingCell);
        EXPECT_EQ(a.targetChoice()->targets, b.targetChoice()->targets);
    }
    EXPECT_EQ(a.clearedBoard().ranked, b.clearedBoard().ranked);
}

// One state to save: play brings a freshly dealt game of this size to it. The name becomes part of
// the test's name, so it must be unique and hold only letters and digits.
struct Phase {
    const char* name;
    int size;
    bool replay;
    std::function<void(TileGame&)> play;
};

// Found by GoogleTest through the namespace. Without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const Phase& p, std::ostream* os) { *os << p.name; }

class SavedAt : public ::testing::TestWithParam<Phase> {};

TEST_P(SavedAt, ComesBackAsTheSameGame)
{
    // The deal number is fixed, so the cells that the phases look up on the board are the same in
    // each run.
    TileGame game = started(GetParam().size, 3121399798u, GetParam().replay);
    GetParam().play(game);
    const std::string text = game.savedText();
    ASSERT_FALSE(text.empty());

    TileGame back;
    // The options are left at their defaults. The phases use all three sizes, so for at least two
    // of them the right size can only come from the text.
    back.setOptions(TileOptions{});
    ASSERT_TRUE(back.restoreSaved(text));
    expectSameGame(game, back);
    // Saving again catches a difference in saved state that expectSameGame does not ask about.
    EXPECT_EQ(back.savedText(), text);
    EXPECT_EQ(back.statistics().of(GetParam().size).started, 0) << "a continued game is no new game";
    EXPECT_EQ(back.statistics().playingSize(), GetParam().size) << "its end is counted";

    // Both play on alike: undo, redo and a move give the same boards.
    if (game.playState() == ChoosingTarget) {
        // The open choice is ended on both games first, so that undo and redo start from the plain
        // board.
        EXPECT_EQ(game.cancelChoice(game.targetChoice()->actingCell).taken,
                  back.cancelChoice(back.targetChoice()->actingCell).taken);
    }
    // The two results are compared with each other, not with true, so a phase need not have a step
    // to take back.
    EXPECT_EQ(game.undo().taken, back.undo().taken);
    EXPECT_EQ(game.board(), back.board());
    EXPECT_EQ(game.redo().taken, back.redo().taken);
    EXPECT_EQ(game.board(), back.board());
    EXPECT_EQ(game.tick(), back.tick());
    EXPECT_EQ(game.seconds(), back.seconds());
}

INSTANTIATE_TEST_SUITE_P(
    Phases, SavedAt,
    ::testing::Values(
        Phase{"JustDealt", Small, false, [](TileGame&) {}},
        Phase{"AfterMovesWithTheClockOn", Medium, false,
              [](TileGame& g) {
                  for (int k = 0; k < 5; ++k) {
                      const auto cells = removableCells(g.board());
                      ASSERT_FALSE(cells.empty());
                      removeAt(g, cells.back());
                      g.tick();
                  }
              }},
        Phase{"WithMovesToRedo", Large, false,
              [](TileGame& g) {
                  // Four moves less two taken back leave steps on both sides of the current board,
                  // so the text has to carry the undo and the redo steps.
                  for (int k = 0; k < 4; ++k) removeAt(g, removableCells(g.board()).front());
                  g.undo();
                  g.undo();
              }},
        Phase{"ReplayedDealIsStillUnranked", Small, true, [](TileGame& g) { removeAt(g, removableCells(g.board()).front()); }},
        Phase{"DuringATargetChoice", Small, false,
              [](TileGame& g) {
                  const int piece = freePieceWithTarget(g);
                  ASSERT_GE(piece, 0);
                  ASSERT_EQ(pickResult(g.pick(piece)), PickResult::Picked);
              }},
        Phase{"AfterAnAbilityOnCredit", Small, false,
              [](TileGame& g) {
                  // A rook paid on credit below zero: spent, the borrow item disabled.
                  TileBoard& b = g.boardForTest();
                  const int rook = middleRook(b);
                  // Borrowing is switched on before the pick, because a fresh game has a score of
                  // 0 to pay with.
                  g.toggleBorrow();
                  ASSERT_EQ(pickResult(g.pick(rook)), PickResult::Picked);
                  int target = -1;
                  // The last target of another colour wins; target stays -1 if there is none,
                  // which the check below reports.
                  for (int t : g.targetChoice()->targets)
                      if (b[t].occupied && b[t].color != b[rook].color) target = t;
                  ASSERT_GE(target, 0);
                  ASSERT_TRUE(g.exchange(target).taken);
              }},
        Phase{"StuckWithTheClockStopped", Small, false,
              [](TileGame& g) {
                  // The bottom row two red, one blue, two green; the red pair goes and leaves one blue.
                  TileBoard& b = g.boardForTest();
                  for (TileCell& c : b.cells()) c.occupied = false;
                  // Palette entries for columns 0 to 4. Once the pair of entry 0 is gone, entry 1
                  // is down to a single tile that can no longer be removed, so the board is stuck
                  // although the pair of entry 2 remains.
                  const int colours[] = {0, 0, 1, 2, 2};
                  for (int col = 0; col < 5; ++col) {
                      TileCell& c = b[b.index(10, col)];
                      c.occupied = true;
                      // The colour is taken from the game's own palette, since a saved board with
                      // a colour outside it is refused on restoring.
                      c.color = g.palette().entry(colours[col]).color;
                  }
                  // The stuck state is reached by a real move, so the game itself stops the clock
                  // and records a step to undo.
                  removeAt(g, b.index(10, 0));
                  ASSERT_TRUE(g.clockStoppedByStuck());
              }}),
    [](const ::testing::TestParamInfo<Phase>& info) { return std::string(info.param.name); });

TEST(SavedGame, AContinuedGameCountsForTheBestsOfItsDeal)
{
    // Dealt as a replay, so pointsOnReplay below shows that this mark survives the text.
    TileGame game = started(Small, 4242, true);
    removeAt(game, removableCells(game.board()).front());
    TileGame back;
    ASSERT_TRUE(back.restoreSaved(game.savedText()));
    // Read before giving up, so that the best is compared with the score the continued game ended
    // on.
    const int32_t score = back.score();
    back.giveUp();
    const auto best = back.statistics().bestOf(Small, 4242);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->points, score);
    EXPECT_TRUE(best->pointsOnReplay);
    EXPECT_EQ(back.statistics().of(Small).started, 0);
}

TEST(SavedGame, OnlyARunningGameThatTakesCommandsHasOne)
{
    TileGame idle;
    EXPECT_TRUE(idle.savedText().empty());
    TileGame game = started(Small, 7);
    ASSERT_TRUE(game.beginRemoval(removableCells(game.board()).front()).taken);
    EXPECT_TRUE(game.savedText().empty()) << "a removal is being drawn";
    // A removal takes two proceed calls to settle; only then can the game be saved again.
    game.proceed();
    game.proceed();
    EXPECT_FALSE(game.savedText().empty());
    game.giveUp();
    EXPECT_TRUE(game.savedText().empty());
}

// Replaces the first occurrence of what in text, which must be there.
std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    // The helper returns a value, so ASSERT cannot be used in it. Without this test, replace would
    // throw when the text is not found.
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST(SavedGame, DamagedOrForeignTextIsRefusedWhole)
{
    TileGame source = started(Small, 99);
    // One move is made so that the text holds "undo 1", which a case below changes.
    removeAt(source, removableCells(source.board()).front());
    const std::string text = source.savedText();
    // The first cell's text: from the 9 characters of "board 11 " up to the next space. In "board
    // 11 A B" the start is 9 and the space is at 10, so the length is 10 - 0 - 9 = 1, giving "A".
    const std::string firstCell = text.substr(text.find("board 11 ") + 9, text.find(' ', text.find("board 11 ") + 9) - text.find("board 11 ") - 9);

    // Each case spoils one thing in a text that is otherwise accepted. The NUL case passes the
    // length 6, because a string built from the literal alone would end before the NUL.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"another format", replaced(text, "mavrin-tiles 1", "mavrin-tiles 2")},
        {"a size that does not exist", replaced(text, "size 0", "size 3")},
        {"board of another size", replaced(text, "size 0", "size 1")},
        {"a colour the palette lacks", replaced(text, " " + firstCell, " 1:123:1:0")},
        {"a piece that does not exist", replaced(text, " " + firstCell, " 1:" + std::to_string(source.board()[0].color) + ":8:0")},
        {"a second past the clock", replaced(text, "seconds " + std::to_string(source.seconds()), "seconds 10000")},
        {"a choice off the board", replaced(text, "choice -1", "choice 999")},
        {"more undo steps than listed", replaced(text, "undo 1", "undo 2")},
        {"a line after the end", text + "end\n"},
        {"no line feed at the end", text.substr(0, text.size() - 1)},
        {"text instead of a number", replaced(text, "score ", "score x")},
        {"two spaces", replaced(text, "score ", "score  ")},
        {"a NUL byte", replaced(text, "deal ", std::string("deal \0", 6))},
    };
    for (const auto& [what, bad] : damaged) {
        TileGame target = started(Small, 5);
        // The target gets a move of its own, so that it also has a score and an undo step to lose
        // if a refused text were partly taken.
        removeAt(target, removableCells(target.board()).front());
        const std::string before = target.savedText();
        EXPECT_FALSE(target.restoreSaved(bad)) << what;
        EXPECT_EQ(target.savedText(), before) << what << ": the game changed";
    }

    // Cut short anywhere: never half taken.
    TileGame target = started(Small, 5);
    const std::string before = target.savedText();
    // The cuts run from the empty text to the one lacking only its last line feed. All go to the
    // same target, so a change left by one of them would still show in the comparison afterwards.
    for (std::size_t n = 0; n < text.size(); ++n)
        ASSERT_FALSE(target.restoreSaved(std::string_view(text).substr(0, n))) << "cut at " << n;
    EXPECT_EQ(target.savedText(), before);
    // The same target takes the whole text, so it was the cutting that got the others refused.
    EXPECT_TRUE(target.restoreSaved(text));
}

TEST(SavedGame, ASizeTheScreenCannotShowIsRefused)
{
    const std::string text = started(Large, 11).savedText();
    TileGame narrow;
    // The limit is set before restoring, as the size in the text is checked against it.
    narrow.limitSizes(800);   // no large board on this screen
    EXPECT_FALSE(narrow.restoreSaved(text));
    TileGame wide;
    wide.limitSizes(1280);
    EXPECT_TRUE(wide.restoreSaved(text));
    EXPECT_EQ(wide.options().sizeMode, Large);
}

} // namespace
} // namespace tiles
