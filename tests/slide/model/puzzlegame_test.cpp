// The game object: start, moves with their progress checks, completion, clearing, the clock
// and the texts it shows.
#include "puzzlegame.h"
#include "outcomes.h"
#include "puzzletext.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>
#include <set>

namespace {

using slide::Effect;
using slide::PuzzleBoard;
using slide::PuzzleGame;
namespace f = slide::sndflag;

// Drives the game object through its commands and compares what they hand back: whether the
// command was taken, and an ordered list of effects for the window to carry out. Boards are
// arranged by hand so that a single move reaches a chosen number of pieces at home, which is what
// sets off the milestones and the completion. A finished game stays in place until gameClear, and
// a new start resets clock, milestones, peek, hint and par. The saving tests go through savedText,
// readSaved and continueSaved, the last of which needs the game's picture open beforehand.
Effect play(const char* name, unsigned flags) { return {Effect::Play, {name, flags}, {}, {}}; }

// What a taken move plays once its piece is drawn: the effects after the Moved that comes first.
std::vector<Effect> afterTheMove(const slide::PuzzleOutcome& out) {
    EXPECT_TRUE(out.taken);
    // The list is checked before its first entry is skipped, so an empty one is reported as a
    // failure and the range below never starts past its end.
    if (out.effects.empty() || out.effects.front().kind != Effect::Moved) {
        ADD_FAILURE() << "the move is not drawn first";
        return out.effects;
    }
    return {out.effects.begin() + 1, out.effects.end()};
}

// A 4 × 4 board: the given positions hold the given pieces, the positions in `homes` hold
// their own piece, and every other position a wrong one.
PuzzleBoard arranged(const std::vector<std::pair<int, int>>& fixed, const std::set<int>& homes) {
    // -1 marks a position still to be filled, which is how the free positions are found further
    // down.
    std::vector<int> pieces(16, -1);
    std::set<int> used;
    for (auto [pos, piece] : fixed) {
        pieces[static_cast<std::size_t>(pos)] = piece;
        used.insert(piece);
    }
    for (int h : homes) {
        pieces[static_cast<std::size_t>(h)] = h;
        used.insert(h);
    }
    // Both lists come out equally long as long as `fixed` and `homes` name no position or piece
    // twice. If they cover the whole board, as in twoAway, both are empty and the rotation loop
    // does not run.
    std::vector<int> freePos, freePieces;
    for (int p = 0; p < 16; ++p) {
        if (pieces[static_cast<std::size_t>(p)] < 0) freePos.push_back(p);
        if (!used.count(p)) freePieces.push_back(p);
    }
    // The first rotation of the left pieces that puts none at home.
    for (std::size_t shift = 1; shift <= freePieces.size(); ++shift) {
        bool ok = true;
        for (std::size_t i = 0; i < freePos.size(); ++i)
            ok = ok && freePieces[(i + shift) % freePieces.size()] != freePos[i];
        // With blank at 1, piece 1 at 2 and no homes, the free positions are 0, 3, 4 and on, the
        // free pieces 0, 2, 3 and on. A shift of 1 would give position 3 its own piece 3, so it is
        // dropped; a shift of 2 gives it piece 4 and puts none at home.
        if (!ok) continue;
        for (std::size_t i = 0; i < freePos.size(); ++i)
            pieces[static_cast<std::size_t>(freePos[i])] = freePieces[(i + shift) % freePieces.size()];
        break;
    }
    // The caller must leave a rotation that works. Otherwise positions still hold -1 and there is
    // no board to take out of the result.
    return *PuzzleBoard::fromPieces(4, pieces);
}

class Game : public ::testing::Test {
protected:
    // The count is checked first, so a badly arranged board shows up here and not as a puzzling
    // sound later. An ASSERT leaves only this helper; the calling test goes on after it.
    void startOn(const PuzzleBoard& b, int homeCount) {
        ASSERT_EQ(b.homeCount(), homeCount);
        ASSERT_TRUE(game.startOn(b));
    }
    PuzzleGame game{4};
};

TEST_F(Game, StartShufflesUntilNothingIsHomeAndPlaysTheStartSound) {
    std::mt19937 random(42);
    const slide::PuzzleOutcome out = game.startGame(random);
    EXPECT_TRUE(out.taken);
    EXPECT_EQ(out.effects, (std::vector<Effect>{play("SystemStart", f::Alias | f::Async)}));
    EXPECT_TRUE(game.running());
    EXPECT_EQ(game.board().homeCount(), 0);
    EXPECT_EQ(game.board().moveCount(), 0);
    EXPECT_EQ(game.seconds(), 0);
    // With a file in the slot the start plays that path, and the Alias flag is gone because the
    // name is no longer a system sound.
    game.setSound(slide::StartSound, "/snd/start.wav");
    EXPECT_EQ(game.startGame(random).effects, (std::vector<Effect>{play("/snd/start.wav", f::Async)}));
    EXPECT_EQ(game.board().homeCount(), 0);
}

TEST_F(Game, MovesCountAndOnlyWhileRunning) {
    // blank at 1, piece 1 at 2: a click on piece 1 brings it home
    const PuzzleBoard b = arranged({{1, 15}, {2, 1}}, {});
    EXPECT_FALSE(game.requestMove(1).taken);   // no game yet
    startOn(b, 0);
    EXPECT_FALSE(game.requestMove(15).taken);   // the blank itself
    EXPECT_EQ(game.board().moveCount(), 0);
    const slide::PuzzleOutcome out = game.requestMove(1);
    EXPECT_TRUE(out.taken);
    EXPECT_EQ(game.board().moveCount(), 1);
    // The blank has taken the place piece 1 left, so a second click on piece 1 would carry it
    // back.
    EXPECT_EQ(game.board().blankPos(), 2);
    // An ordinary move is silent: only its drawing, with the piece's old place and the blank's.
    ASSERT_EQ(out.effects.size(), 1u);
    EXPECT_EQ(out.effects[0].kind, Effect::Moved);
    EXPECT_EQ(out.effects[0].exchange.from, 2);
    EXPECT_EQ(out.effects[0].exchange.to, 1);
}

TEST_F(Game, FourAtHomePlaysOncePerGame) {
    game.setSound(slide::FourHomeSound, "four.wav");
    // Pieces 12, 13 and 14 are at home, and the click on piece 1 brings the fourth, so the count
    // goes from 3 to exactly 4.
    startOn(arranged({{1, 15}, {2, 1}}, {12, 13, 14}), 3);
    // A milestone is two effects: the stop of whatever sounds, then the file. The file carries
    // NoStop and Async, so it neither cuts off another sound nor holds up the game.
    const std::vector<Effect> four{play("", f::Sync), play("four.wav", f::NoStop | f::Async)};
    EXPECT_EQ(afterTheMove(game.requestMove(1)), four);
    EXPECT_TRUE(game.milestoneDone(0));
    EXPECT_TRUE(afterTheMove(game.requestMove(1)).empty());   // back to 3
    EXPECT_TRUE(afterTheMove(game.requestMove(1)).empty());   // 4 again: not a second time
    // A new game may play it again.
    startOn(arranged({{1, 15}, {2, 1}}, {12, 13, 14}), 3);
    EXPECT_FALSE(game.milestoneDone(0));
    EXPECT_EQ(afterTheMove(game.requestMove(1)), four);
}

TEST_F(Game, AMilestoneSteppedOverIsNotPlayed) {
    game.setSound(slide::FourHomeSound, "four.wav");
    // blank at 11, piece 11 at 15: one move brings both home, 3 → 5
    startOn(arranged({{11, 15}, {15, 11}}, {0, 1, 2}), 3);
    // The blank counts as a piece at home as well, so one move settles positions 11 and 15
    // together. A milestone needs its exact count after a move, and 4 is never seen.
    const slide::PuzzleOutcome out = game.requestMove(11);
    EXPECT_TRUE(out.taken);
    EXPECT_EQ(game.board().homeCount(), 5);
    EXPECT_TRUE(afterTheMove(out).empty());
    EXPECT_FALSE(game.milestoneDone(0));
}

TEST_F(Game, AMilestoneWithoutAFileCountsSilently) {
    startOn(arranged({{1, 15}, {2, 1}}, {12, 13, 14}), 3);
    EXPECT_TRUE(afterTheMove(game.requestMove(1)).empty());
    // Reaching the count marks the milestone as done even with nothing to play. A file set
    // afterwards therefore stays silent for the rest of the game, although the two moves below go
    // back to 3 and up to 4 again.
    EXPECT_TRUE(game.milestoneDone(0));
    game.setSound(slide::FourHomeSound, "four.wav");
    game.requestMove(1);
    EXPECT_TRUE(afterTheMove(game.requestMove(1)).empty());
}

TEST_F(Game, AnEmptyMilestoneSlotPlaysTheProgramsOwnSound) {
    // Four at home, then (on a board two moves from the end) three left; the player's file
    // wins over the one that comes with the program.
    const struct {
        const char* player;
        const char* theme;
        const char* played;   // nothing when empty
    } cases[] = {
        {"", "theme/four.wav", "theme/four.wav"},
        {"mine.wav", "theme/four.wav", "mine.wav"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        game.setSound(slide::FourHomeSound, c.player);
        game.setThemeSound(slide::FourHomeSound, c.theme);
        // Starting again in each round clears the milestone; without that only the first row could
        // play anything.
        startOn(arranged({{1, 15}, {2, 1}}, {12, 13, 14}), 3);
        const std::vector<Effect> effects = afterTheMove(game.requestMove(1));
        if (*c.played == 0)
            EXPECT_TRUE(effects.empty()) << c.player << "|" << c.theme;
        else
            EXPECT_EQ(effects, (std::vector<Effect>{play("", f::Sync), play(c.played, f::NoStop | f::Async)}))
                << c.player << "|" << c.theme;
    }
    // Only the milestones have a sound of the program's own: start and completion keep theirs.
    game.setSound(slide::StartSound, "");
    // A theme sound is accepted for the start slot but not used by startGame, which still falls
    // back to the system sound.
    game.setThemeSound(slide::StartSound, "theme/start.wav");
    std::mt19937 rng(3);
    EXPECT_EQ(game.startGame(rng).effects, (std::vector<Effect>{play(slide::kSystemStart, f::Alias | f::Async)}));
}

TEST_F(Game, ThreeNotAtHomeReachedExactly) {
    game.setSound(slide::LastThreeSound, "last.wav");
    std::set<int> homes;
    for (int p = 3; p <= 14; ++p) homes.insert(p);
    // positions 0, 1, 2, 15 are wrong: blank at 1, piece 1 at 2 → 13 at home after the move
    startOn(arranged({{1, 15}, {2, 1}, {0, 2}, {15, 0}}, homes), 12);
    const slide::PuzzleOutcome out = game.requestMove(1);
    // After the move only positions 0, 2 and 15 are wrong, so 16 - 3 = 13 are at home. This is the
    // second milestone, index 1.
    EXPECT_EQ(game.board().homeCount(), 13);
    EXPECT_EQ(afterTheMove(out), (std::vector<Effect>{play("", f::Sync), play("last.wav", f::NoStop | f::Async)}));
    EXPECT_TRUE(game.milestoneDone(1));
}

// The completion: the stop, the whole picture, the completion sound, the notice with the moves,
// then the cleared game; the face stays the playing one until then.
TEST_F(Game, CompletionFromTwoAwayPlaysOnlyTheCompletionSound) {
    game.setSound(slide::FourHomeSound, "four.wav");
    game.setSound(slide::LastThreeSound, "last.wav");
    std::set<int> homes;
    for (int p = 0; p <= 13; ++p) homes.insert(p);
    // Only 14 and 15 are exchanged, so one move takes the count from 14 to 16. It passes neither 4
    // nor 13, and the files set for those two slots must not appear among the effects.
    startOn(arranged({{14, 15}, {15, 14}}, homes), 14);
    for (int i = 0; i < 5; ++i) game.tick();
    const slide::PuzzleOutcome out = game.requestMove(14);
    EXPECT_TRUE(out.taken);
    EXPECT_TRUE(game.finished());
    EXPECT_EQ(game.board().moveCount(), 1);
    // The finishing move has no Moved effect, unlike an ordinary one: showing the whole picture
    // takes its place. That is why the list is compared directly and not through afterTheMove.
    EXPECT_EQ(out.effects, (std::vector<Effect>{play("", f::Sync),
                                                {Effect::ShowWhole, {}, {}, {}},
                                                play("SystemStart", f::Alias | f::NoStop | f::Async),
                                                {Effect::Notice, {}, "Great！( Move: 1 )", {}},
                                                {Effect::Clear, {}, {}, {}}}));
    // Between the last move and gameClear the game is finished: it no longer runs, yet still shows
    // its playing face and final time. Code that asks only running() cannot tell this state from
    // having no game.
    EXPECT_FALSE(game.running());
    EXPECT_TRUE(game.playingFace());
    EXPECT_EQ(game.seconds(), 5);       // the final time stays until the game is cleared
    EXPECT_FALSE(game.tick());          // the clock stands
    EXPECT_EQ(game.seconds(), 5);
    EXPECT_TRUE(game.board().solved());
    EXPECT_TRUE(game.gameClear().taken);
    EXPECT_FALSE(game.finished());
    EXPECT_EQ(game.seconds(), 0);
    EXPECT_FALSE(game.playingFace());
    EXPECT_EQ(game.board().moveCount(), 1);   // kept, only not shown
}

TEST_F(Game, CompletionPlaysTheFileOfItsSlot) {
    game.setSound(slide::CompleteSound, "done.wav");
    std::set<int> homes;
    for (int p = 0; p <= 13; ++p) homes.insert(p);
    startOn(arranged({{14, 15}, {15, 14}}, homes), 14);
    // Index 2 follows the stop and the whole picture. Reading it with at() makes a shorter list
    // fail the test instead of reading past its end.
    EXPECT_EQ(game.requestMove(14).effects.at(2), play("done.wav", f::NoStop | f::Async));
}

TEST_F(Game, ClockCountsToNineThousandNineHundredNinetyNineThenOne) {
    EXPECT_FALSE(game.tick());
    std::mt19937 random(1);
    game.startGame(random);
    EXPECT_TRUE(game.tick());
    EXPECT_EQ(game.seconds(), 1);
    // One tick is already counted, so the loop adds 9998 to arrive at 9999.
    for (int i = 1; i < 9999; ++i) game.tick();
    EXPECT_EQ(game.seconds(), 9999);
    game.tick();
    // The clock goes round to 1 and not to 0, so a running game does not show the time of one just
    // started.
    EXPECT_EQ(game.seconds(), 1);
    game.gameClear();
    EXPECT_FALSE(game.running());
    EXPECT_EQ(game.seconds(), 0);
    EXPECT_TRUE(game.board().solved());
}

TEST_F(Game, SizeChangeEndsTheGameWithANewBoard) {
    std::mt19937 random(1);
    game.startGame(random);
    game.setSide(6);
    EXPECT_FALSE(game.running());
    EXPECT_EQ(game.board().lastIndex(), 35);
    EXPECT_TRUE(game.board().solved());
    // 9 is outside the sides a board can have, and the game falls back to 4 instead of keeping the
    // 6 it had.
    game.setSide(9);
    EXPECT_EQ(game.side(), 4);
    // The board must have the game's own side; one of 5 is refused while the game is set to 4.
    EXPECT_FALSE(game.startOn(PuzzleBoard(5)));
}

TEST(PuzzleText, TimeCompletionAndIndex) {
    EXPECT_EQ(slide::timeText(0), "00000");
    EXPECT_EQ(slide::timeText(42), "00042");
    EXPECT_EQ(slide::timeText(9999), "09999");
    EXPECT_EQ(slide::nextClockValue(9999), 1);
    EXPECT_EQ(slide::nextClockValue(41), 42);
    EXPECT_EQ(slide::completionText(132), "Great！( Move: 132 )");
    // The index is counted from 0 inside and from 1 in the text, so 6 is shown as 7.
    EXPECT_EQ(slide::indexText(6, true), "Index: 7\r\n\r\n同じです。");
    EXPECT_EQ(slide::indexText(0, false), "Index: 1\r\n\r\n違います。");
    EXPECT_EQ(slide::soundKey(3), "Snd2_3");
}

// The completion message with the par beside the player's count, in the message's own form.
struct CompletionCase {
    int32_t moves;
    std::optional<int> par;
    const char* text;
};

class CompletionText : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionText, ShowsTheParOnlyWhenKnown) {
    EXPECT_EQ(slide::completionText(GetParam().moves, GetParam().par), GetParam().text);
}

// The row with 0 and 0 shows that a par counts as known when it has a value, not when it is above
// zero. Only nullopt leaves the par out of the message.
INSTANTIATE_TEST_SUITE_P(Table, CompletionText,
                         ::testing::Values(CompletionCase{132, std::nullopt, "Great！( Move: 132 )"},
                                           CompletionCase{52, 48, "Great！( Move: 52 / Par: 48 )"},
                                           CompletionCase{48, 48, "Great！( Move: 48 / Par: 48 )"},
                                           CompletionCase{1, 1, "Great！( Move: 1 / Par: 1 )"},
                                           CompletionCase{0, 0, "Great！( Move: 0 / Par: 0 )"},
                                           CompletionCase{1234, 62, "Great！( Move: 1234 / Par: 62 )"}));

struct StoredCase {
    const char* text;
    int side;
    int zoom;
};

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, ReadBackWithDefaults) {
    EXPECT_EQ(slide::sideFromSetting(GetParam().text), GetParam().side) << GetParam().text;
    EXPECT_EQ(slide::zoomFromSetting(GetParam().text), GetParam().zoom) << GetParam().text;
}

// The same text goes through both readers because their limits differ. A side outside 4 to 7
// becomes 4, while the zoom takes the number as it stands, so "8" gives 4 and 8, and "-5" gives 4
// and -5. Text without a number gives the defaults, 4 and 100, and a leading space does no harm.
INSTANTIATE_TEST_SUITE_P(Table, StoredValues,
                         ::testing::Values(StoredCase{"4", 4, 4}, StoredCase{"7", 7, 7}, StoredCase{"5", 5, 5},
                                           StoredCase{"8", 4, 8}, StoredCase{"3", 4, 3}, StoredCase{"", 4, 100},
                                           StoredCase{"abc", 4, 100}, StoredCase{" 6", 6, 6},
                                           StoredCase{"-5", 4, -5}, StoredCase{"250", 4, 250}));

// The peek and the hint mark: state of the game that every move, start and end lets go.
PuzzleBoard blankAt5() {
    std::vector<int> pieces(16);
    std::iota(pieces.begin(), pieces.end(), 0);
    // Piece 15 is the blank, so it now stands at 5 and piece 5 in the last corner.
    std::swap(pieces[5], pieces[15]);
    return *PuzzleBoard::fromPieces(4, pieces);
}

TEST(PuzzleGamePeek, RefusesMovesWhileHeldAndOnlyDuringAGame) {
    PuzzleGame g;
    EXPECT_FALSE(g.setPeek(true));   // no game
    EXPECT_FALSE(g.peeking());
    ASSERT_TRUE(g.startOn(blankAt5()));
    EXPECT_TRUE(g.setPeek(true));
    EXPECT_FALSE(g.setPeek(true));   // already held
    // Position 6 is beside the blank at 5, so the peek is the only ground for refusal. The same
    // move is taken at the end, once the peek is let go.
    const auto refused = g.requestMove(g.board().pieceAt(6));
    EXPECT_FALSE(refused.taken);
    EXPECT_EQ(g.board().moveCount(), 0);
    EXPECT_TRUE(g.tick());           // the clock goes on
    EXPECT_EQ(g.seconds(), 1);
    EXPECT_TRUE(g.setPeek(false));
    EXPECT_TRUE(g.requestMove(g.board().pieceAt(6)).taken);
}

TEST(PuzzleGamePeek, EveryEndOrStartOfAGameLetsItGo) {
    std::mt19937 random(5);
    // The ways a game ends or is replaced. The last two start over a running game, which needs no
    // clearing first.
    const std::vector<std::function<void(PuzzleGame&)>> ends = {
        [](PuzzleGame& g) { g.gameClear(); },
        [](PuzzleGame& g) { g.setSide(5); },
        [&random](PuzzleGame& g) { g.startGame(random); },
        [](PuzzleGame& g) { g.startOn(blankAt5()); },
    };
    for (std::size_t i = 0; i < ends.size(); ++i) {
        // A new game for each way, with peek and hint both set, so that nothing let go in one
        // round can hide a failure in the next.
        PuzzleGame g;
        ASSERT_TRUE(g.startOn(blankAt5()));
        ASSERT_TRUE(g.setPeek(true));
        ASSERT_TRUE(g.setHint(g.board().pieceAt(1)));
        ends[i](g);
        EXPECT_FALSE(g.peeking()) << i;
        EXPECT_EQ(g.hintPiece(), -1) << i;
    }
}

TEST(PuzzleGameHint, MarksOnlyAPieceThatCanMoveAndAMoveTakesTheMarkAway) {
    PuzzleGame g;
    EXPECT_FALSE(g.setHint(4));   // no game
    ASSERT_TRUE(g.startOn(blankAt5()));
    // Next to the blank at 5: positions 1, 4, 6, 9; not 0 or 10; the blank itself never.
    for (const int p : {0, 10, 5}) EXPECT_FALSE(g.setHint(g.board().pieceAt(p))) << p;
    EXPECT_EQ(g.hintPiece(), -1);
    for (const int p : {1, 4, 6, 9}) {
        // Setting a mark replaces the one before it, so after the loop the piece at 9 is the
        // marked one.
        EXPECT_TRUE(g.setHint(g.board().pieceAt(p))) << p;
        EXPECT_EQ(g.hintPiece(), g.board().pieceAt(p));
    }
    // A refused click keeps it; a move takes it away.
    EXPECT_FALSE(g.requestMove(g.board().pieceAt(0)).taken);
    EXPECT_NE(g.hintPiece(), -1);
    // This moves the marked piece itself. The mark has to go because the blank is elsewhere now
    // and the hint was for the old board.
    EXPECT_TRUE(g.requestMove(g.board().pieceAt(9)).taken);
    EXPECT_EQ(g.hintPiece(), -1);
}

// The hint is sought on the running game's board only; what the search finds is marked by its
// position, and a position off the board marks nothing. A drag starts on the blank, in a game.
TEST(PuzzleGameHint, IsSoughtDuringAGameAndFoundByPosition) {
    PuzzleGame g;
    EXPECT_FALSE(g.hintWanted());
    // The blank has the last piece number, so lastIndex names the piece a drag has to begin on.
    // Without a game even that one is refused.
    EXPECT_FALSE(g.dragStarts(g.board().lastIndex()));
    ASSERT_TRUE(g.startOn(blankAt5()));
    ASSERT_TRUE(g.hintWanted());
    EXPECT_EQ(g.hintWanted()->pieces(), g.board().pieces());
    EXPECT_TRUE(g.dragStarts(g.board().lastIndex()));
    EXPECT_FALSE(g.dragStarts(g.board().pieceAt(4)));
    for (const int p : {-1, 16, 1000}) EXPECT_FALSE(g.hintFoundAt(p)) << p;
    EXPECT_EQ(g.hintPiece(), -1);
    // The search reports a position, and the game turns it into the piece standing there, which is
    // what hintPiece returns.
    ASSERT_TRUE(g.hintFoundAt(9));
    EXPECT_EQ(g.hintPiece(), g.board().pieceAt(9));
    g.gameClear();
    EXPECT_FALSE(g.hintWanted());
}

// The par: sought for the starting board of a 4 × 4 game, told later with the game's number,
// shown in the completion message of that game only.
PuzzleBoard twoAway() {
    std::set<int> homes;
    for (int p = 0; p <= 13; ++p) homes.insert(p);
    return arranged({{14, 15}, {15, 14}}, homes);
}

std::string completionNotice(const slide::PuzzleOutcome& out) {
    const std::vector<Effect> notices = effectsOf(out, Effect::Notice);
    // The stand-by text keeps front() from being called on an empty list and makes a failed
    // comparison readable.
    return notices.empty() ? "(no notice)" : notices.front().text;
}

TEST(PuzzleGamePar, ATold4x4ParIsShownBesideTheMoves) {
    PuzzleGame g;
    ASSERT_TRUE(g.startOn(twoAway()));
    ASSERT_TRUE(g.parWanted().has_value());
    EXPECT_EQ(g.parWanted()->pieces(), twoAway().pieces());
    // A move does not change the board whose par is wanted: the start's.
    ASSERT_TRUE(g.requestMove(g.board().pieceAt(10)).taken);
    ASSERT_TRUE(g.parWanted().has_value());
    // The starting board is kept apart from the one being played, so a search begun late still
    // finds the par of the whole game.
    EXPECT_EQ(g.parWanted()->pieces(), twoAway().pieces());
    // The game's number goes with the par, so that a result arriving late can be matched to the
    // game it was sought for.
    EXPECT_TRUE(g.setPar(g.gameNumber(), 1));
    EXPECT_EQ(g.par(), 1);
    EXPECT_FALSE(g.parWanted().has_value());   // known: nothing more to seek
    ASSERT_TRUE(g.requestMove(g.board().pieceAt(14)).taken);   // back where it was
    const slide::PuzzleOutcome out = g.requestMove(g.board().pieceAt(15));
    ASSERT_TRUE(g.finished());
    EXPECT_EQ(completionNotice(out), "Great！( Move: 3 / Par: 1 )");
    // The cleared game keeps no par.
    g.gameClear();
    EXPECT_FALSE(g.par().has_value());
}

TEST(PuzzleGamePar, OnlyAStarted4x4BoardTrueMovesSolveWantsAPar) {
    std::mt19937 random(11);
    PuzzleGame none;
    EXPECT_FALSE(none.parWanted().has_value());   // no game
    for (const int side : {4, 5, 6, 7}) {
        PuzzleGame g(side);
        g.startGame(random);
        // The larger boards ask for no par, whatever their arrangement.
        EXPECT_EQ(g.parWanted().has_value(), side == 4) << side;
        if (side == 4) EXPECT_EQ(g.parWanted()->pieces(), g.board().pieces());
    }
    // Two pieces exchanged (as a click across a row end leaves it): true moves never solve it.
    std::vector<int> odd(16);
    std::iota(odd.begin(), odd.end(), 0);
    // One exchange with the blank at home is an odd arrangement. Sliding moves that bring the
    // blank back to its corner make only even ones, so no search could ever end in a solution.
    std::swap(odd[0], odd[1]);
    PuzzleGame g;
    ASSERT_TRUE(g.startOn(*PuzzleBoard::fromPieces(4, odd)));
    EXPECT_FALSE(g.parWanted().has_value());
}

// A par told for another game than the running one is never taken: the game finished without it.
TEST(PuzzleGamePar, AParForAnotherGameIsIgnored) {
    std::mt19937 random(5);
    struct Case {
        const char* what;
        std::function<unsigned(PuzzleGame&)> since;   // what happens after the search began; the number told
    };
    // The first two rows tell the number of a game since replaced. The give-up and the size change
    // tell the current number and are refused all the same, and the last tells a number not given
    // out yet. Matching the board alone would wrongly accept the first row, where it is identical.
    const std::vector<Case> cases = {
        // A new game on the very same board is another game all the same.
        {"a new start", [](PuzzleGame& g) { const unsigned old = g.gameNumber(); g.startOn(twoAway()); return old; }},
        {"a shuffled start", [&random](PuzzleGame& g) { const unsigned old = g.gameNumber(); g.startGame(random); return old; }},
        {"a give-up", [](PuzzleGame& g) { g.gameClear(); return g.gameNumber(); }},
        {"a size change", [](PuzzleGame& g) { g.setSide(4); return g.gameNumber(); }},
        {"a later game's number", [](PuzzleGame& g) { return g.gameNumber() + 1; }},
    };
    for (const Case& c : cases) {
        PuzzleGame g;
        ASSERT_TRUE(g.startOn(twoAway()));
        const unsigned told = c.since(g);
        EXPECT_FALSE(g.setPar(told, 1)) << c.what;
        EXPECT_FALSE(g.par().has_value()) << c.what;
        // The game running when the par came finishes without one.
        if (g.running() && g.board().pieces() == twoAway().pieces()) {
            // From this board one move finishes the game. Its notice must have the form without a
            // par, which shows that the refused value was not kept anywhere.
            EXPECT_EQ(completionNotice(g.requestMove(g.board().pieceAt(15))), "Great！( Move: 1 )") << c.what;
        }
    }
}

// The buttons as the rules tell them apart, on the face and on a piece.
TEST(PuzzleGameButtons, TheFaceStartsOnlyOverAPictureAndAnyOtherButtonGivesUp) {
    std::mt19937 random(9);
    PuzzleGame g;
    EXPECT_FALSE(g.releaseFace(slide::Button::Left, random).taken);   // nothing to cut
    EXPECT_FALSE(g.running());
    EXPECT_FALSE(g.releaseFace(slide::Button::Other, random).taken);   // nothing to give up
    g.openPicture("p.png", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
    // Middle is tried as well as Other: on the face both give the game up. The second round also
    // shows that a new game can start after a give-up.
    for (const slide::Button giveUp : {slide::Button::Other, slide::Button::Middle}) {
        const slide::PuzzleOutcome start = g.releaseFace(slide::Button::Left, random);
        EXPECT_TRUE(start.taken);
        EXPECT_EQ(effectsOf(start, Effect::Play), (std::vector<Effect>{play("SystemStart", f::Alias | f::Async)}));
        ASSERT_TRUE(g.running());
        // Takes the clock to 1, so that the 0 after the give-up is really the result of clearing.
        g.tick();
        EXPECT_TRUE(g.releaseFace(giveUp, random).taken);
        EXPECT_FALSE(g.running());
        EXPECT_EQ(g.seconds(), 0);
        EXPECT_TRUE(g.board().solved());
    }
}

TEST(PuzzleGameButtons, AReleaseOnAPieceMovesAsksOrEndsThePeek) {
    using slide::Button;
    // `kinds` holds only the sort of each effect, in order, and `peekingAfter` tells whether the
    // peek outlasts the release.
    const struct Case {
        const char* what;
        bool game, peeking;
        Button button;
        bool taken;
        std::vector<Effect::Kind> kinds;
        bool peekingAfter;
    } cases[] = {
        {"left beside the blank", true, false, Button::Left, true, {Effect::Moved}, false},
        {"left while peeking", true, true, Button::Left, false, {}, true},
        {"middle ending the peek", true, true, Button::Middle, true, {}, false},
        {"middle without a peek", true, false, Button::Middle, true, {Effect::Notice}, false},
        {"another button", true, false, Button::Other, true, {Effect::Notice}, false},
        {"another button while peeking", true, true, Button::Other, true, {Effect::Notice}, true},
        {"another button without a game", false, false, Button::Other, false, {}, false},
    };
    for (const Case& c : cases) {
        PuzzleGame g;
        if (c.game) {
            ASSERT_TRUE(g.startOn(blankAt5()));
        }
        if (c.peeking) {
            ASSERT_TRUE(g.setPeek(true));
        }
        // Piece 6 is both movable and at home. One piece thus serves for the move and for the
        // question, whose text is then the one for a piece in its right place.
        const int piece = g.board().pieceAt(6);   // beside the blank at 5, at its home
        const slide::PuzzleOutcome out = g.releasePiece(piece, c.button);
        EXPECT_EQ(out.taken, c.taken) << c.what;
        std::vector<Effect::Kind> kinds;
        for (const Effect& e : out.effects) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
        if (hasEffect(out, Effect::Notice)) {
            EXPECT_EQ(effectsOf(out, Effect::Notice)[0].text, slide::indexText(piece, true)) << c.what;
        }
        EXPECT_EQ(g.peeking(), c.peekingAfter) << c.what;
        // A question or the end of a peek must not count as a move; only an outcome with Moved
        // raises the count.
        EXPECT_EQ(g.board().moveCount(), hasEffect(out, Effect::Moved) ? 1 : 0) << c.what;
    }
}

// A command the game refuses changes nothing in it.
struct GameLook {
    std::vector<int16_t> pieces;
    int32_t moves;
    int side, seconds, zoomBar, percent, hint;
    bool running, finished, peeking;
    unsigned game;
    // Compares member by member, so a new piece of game state is covered by the refusal test only
    // once it has a field here and a value in lookAt.
    bool operator==(const GameLook&) const = default;
};

GameLook lookAt(const PuzzleGame& g) {
    // The values are matched to the fields by place alone. Several neighbours are plain ints, so
    // two exchanged here would still compile and make the comparison misleading.
    return {g.board().pieces(), g.board().moveCount(), g.side(), g.seconds(), g.zoomBar(), g.zoomPercent(),
            g.hintPiece(), g.running(), g.finished(), g.peeking(), g.gameNumber()};
}

TEST(PuzzleGameRefusal, ARefusedCommandChangesNothing) {
    std::mt19937 random(2);
    const auto idle = [](PuzzleGame& g) { g.openPicture("p.png", 6000, 4800, 15000, 11000, slide::ZoomBounds{}); };
    const auto playing = [](PuzzleGame& g) {
        g.openPicture("p.png", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
        ASSERT_TRUE(g.startOn(blankAt5()));
        // Moves the clock off 0, so a refused command that quietly restarted the game would show
        // in the comparison.
        g.tick();
    };
    const auto peeking = [&playing](PuzzleGame& g) {
        playing(g);
        ASSERT_TRUE(g.setPeek(true));
    };
    slide::SavedPuzzle otherPicture;
    otherPicture.picture.file = "other.png";
    // The kept board is a good one for a side of 4, which leaves the picture's name as the only
    // reason to refuse it.
    otherPicture.board = blankAt5();
    const struct Case {
        const char* what;
        std::function<void(PuzzleGame&)> before;
        std::function<slide::PuzzleOutcome(PuzzleGame&)> command;
    } cases[] = {
        {"a move far from the blank", playing, [](PuzzleGame& g) { return g.requestMove(g.board().pieceAt(0)); }},
        {"a move while peeking", peeking, [](PuzzleGame& g) { return g.requestMove(g.board().pieceAt(6)); }},
        {"a move without a game", idle, [](PuzzleGame& g) { return g.requestMove(11); }},
        {"a give-up without a game", idle, [](PuzzleGame& g) { return g.gameClear(); }},
        {"a peek without a game", idle, [](PuzzleGame& g) { return g.setPeek(true); }},
        {"a peek held again", peeking, [](PuzzleGame& g) { return g.setPeek(true); }},
        {"a hint on a piece that cannot move", playing, [](PuzzleGame& g) { return g.setHint(g.board().pieceAt(0)); }},
        {"the bar where it stands", playing, [](PuzzleGame& g) { return g.moveZoomBar(g.zoomBar(), slide::ZoomBounds{}); }},
        {"a board of another side", playing, [](PuzzleGame& g) { return g.startOn(PuzzleBoard(5)); }},
        {"a kept game of another picture", idle, [&otherPicture](PuzzleGame& g) { return g.continueSaved(otherPicture); }},
        {"the face without a picture", [](PuzzleGame&) {}, [&random](PuzzleGame& g) { return g.releaseFace(slide::Button::Left, random); }},
        {"a question without a game", idle, [](PuzzleGame& g) { return g.releasePiece(3, slide::Button::Other); }},
    };
    for (const Case& c : cases) {
        PuzzleGame g;
        c.before(g);
        // Taken after the preparation and before the command, so that only what the command does
        // can make a difference.
        const GameLook before = lookAt(g);
        const slide::PuzzleOutcome out = c.command(g);
        EXPECT_FALSE(out.taken) << c.what;
        EXPECT_TRUE(out.effects.empty()) << c.what;
        EXPECT_TRUE(lookAt(g) == before) << c.what;
    }
}

}  // namespace

TEST(PuzzleSave, AGameInProgressComesBackAsItWas) {
    // The path holds a space and letters beyond ASCII, which the saved text must carry without
    // breaking its fields apart.
    const slide::PictureIdentity picture{"/home/p/写真 1.png", 123456, 1765000000123, std::string(64, 'a')};
    for (int side : {4, 7}) {
        PuzzleGame game(side);
        game.openPicture("/home/p/写真 1.png", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
        EXPECT_TRUE(game.savedText(picture).empty()) << "no game runs";
        std::mt19937 rng(static_cast<unsigned>(side));
        game.startGame(rng);
        // Copied before the moves, because the saved text carries the starting board beside the
        // current one and both are compared below.
        const PuzzleBoard start = game.board();
        // In each of the 40 rounds the lowest position that a click can move is clicked, so the
        // board saved differs in its moves from the start and has a count to restore.
        for (int k = 0; k < 40; ++k) {
            const int blank = game.board().blankPos();
            for (int p = 0; p <= game.board().lastIndex(); ++p)
                if (p != blank && game.board().clickMoves(p)) {
                    game.requestMove(game.board().pieceAt(p));
                    break;
                }
        }
        for (int s = 0; s < 7; ++s) game.tick();
        game.setPar(game.gameNumber(), 48);
        const std::string text = game.savedText(picture);
        const auto saved = PuzzleGame::readSaved(text);
        ASSERT_TRUE(saved.has_value()) << text;
        EXPECT_EQ(saved->picture, picture);
        EXPECT_EQ(saved->board.pieces(), game.board().pieces());
        EXPECT_EQ(saved->board.moveCount(), game.board().moveCount());
        EXPECT_EQ(saved->start.pieces(), start.pieces());

        PuzzleGame back(side);
        // The saved game is readable and of the right side; it is refused only because no picture
        // has been opened in this object yet.
        EXPECT_FALSE(back.continueSaved(*saved)) << "no picture open";
        back.openPicture("/home/p/写真 1.png", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
        ASSERT_TRUE(back.continueSaved(*saved));
        EXPECT_TRUE(back.running());
        EXPECT_EQ(back.board().pieces(), game.board().pieces());
        EXPECT_EQ(back.board().moveCount(), game.board().moveCount());
        EXPECT_EQ(back.seconds(), 7);
        EXPECT_EQ(back.par(), std::optional<int>(48));
        for (int i = 0; i < 2; ++i) EXPECT_EQ(back.milestoneDone(i), game.milestoneDone(i));
        // Saving the continued game gives the very same text, which covers the saved fields in one
        // comparison, including any not looked at one by one above.
        EXPECT_EQ(back.savedText(picture), text);
        EXPECT_FALSE(back.setPar(game.gameNumber() - 1, 10)) << "a search for an older game";

        PuzzleGame otherSide(side == 4 ? 5 : 4);
        otherSide.openPicture("x", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
        EXPECT_FALSE(otherSide.continueSaved(*saved));
    }
}

TEST(PuzzleSave, DamagedOrForeignTextIsRefused) {
    PuzzleGame game(4);
    game.openPicture("p.png", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
    std::mt19937 rng(1);
    game.startGame(rng);
    const std::string text = game.savedText({"p.png", 10, 20});
    // The unchanged text must read first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(PuzzleGame::readSaved(text).has_value());
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string t = text;
        const std::size_t at = t.find(what);
        // Guards the test itself: if the format changed and the field were not found, the text
        // would come back unaltered and the row would no longer test its damage.
        EXPECT_NE(at, std::string::npos) << what;
        if (at != std::string::npos) t.replace(at, what.size(), with);
        return t;
    };
    // Some rows damage a field by itself, such as a side of 8 or a clock of 10000, one past its
    // highest value. Others make fields disagree: a side of 5 is allowed, but the board line has
    // only 16 pieces, and an extra 15 makes them 17.
    const std::string bad[] = {
        "", replaced("mavrin-puzzle 1", "mavrin-puzzle 2"), replaced("side 4", "side 8"),
        replaced("side 4", "side 5"), replaced("board ", "board 15 "), replaced("seconds 0", "seconds 10000"),
        replaced("par -1", "par x"), text + "end\n", replaced("picture 702e706e67", "picture 702e706e6"),
        replaced("picture 702e706e67", "picture 00"),
    };
    for (const std::string& t : bad) EXPECT_FALSE(PuzzleGame::readSaved(t).has_value()) << t;
    // Every shorter beginning is refused, down to the one that lacks just the last character, so a
    // file whose writing was broken off is never taken for a whole game.
    for (std::size_t n = 0; n < text.size(); ++n)
        ASSERT_FALSE(PuzzleGame::readSaved(std::string_view(text).substr(0, n)).has_value()) << "cut at " << n;
}


// The picture line from before the content hash was kept still reads; a hash that is not 64
// hex digits makes the file unreadable, as any damaged field does.
TEST(PuzzleSave, ThePictureLineWithAndWithoutItsHash) {
    PuzzleGame game(4);
    game.openPicture("/p.png", 6000, 4800, 15000, 11000, slide::ZoomBounds{});
    std::mt19937 rng(7);
    game.startGame(rng);
    const std::string hash(64, 'c');
    const std::string text = game.savedText({"/p.png", 10, 20, hash});
    const std::string withHash = " 10 20 " + hash + "\n";
    // Stops here if the tail is not in the text, since the helper below replaces at the found
    // place without checking it again.
    ASSERT_NE(text.find(withHash), std::string::npos) << text;
    // Exchanges only the end of the picture line, the size, the time and what follows them, so the
    // rest of the saved game stays valid.
    auto with = [&](const std::string& tail) {
        std::string t = text;
        t.replace(t.find(withHash), withHash.size(), tail);
        return PuzzleGame::readSaved(t);
    };
    const auto old = with(" 10 20\n");
    ASSERT_TRUE(old.has_value());
    EXPECT_TRUE(old->picture.hash.empty());
    ASSERT_TRUE(with(withHash).has_value());
    EXPECT_EQ(with(withHash)->picture.hash, hash);
    // One digit too few, capital letters, and a further field after a good hash. The capitals show
    // that only lower-case digits are accepted, so equal hashes are also equal as text.
    for (const std::string bad : {" 10 20 " + std::string(63, 'c') + "\n", " 10 20 " + std::string(64, 'C') + "\n",
                                  " 10 20 " + hash + " x\n"})
        EXPECT_FALSE(with(bad).has_value()) << bad;
}
