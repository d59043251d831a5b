// Each command of the puzzle, sent with no picture, over a picture, while a game runs and while a
// picture is being decoded, leaves the window showing what the game's state says: one check of
// the screen against the game for every pair.
#include "form3fixture.h"

#include "digitbox.h"
#include "puzzleview.h"
#include "puzzletext.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QtTest/QTest>

#include <functional>

namespace {

// Both suites below are driven by these states. A test brings a new window into one of them, sends
// a single command from a table, and then compares the window with the game or with a look taken
// beforehand. Running and Loading both build on Picture: Running adds a left click on the face,
// Loading a second open whose decode has not ended yet.
enum class Phase { NoPicture, Picture, Running, Loading };

const char* phaseName(Phase p) {
    switch (p) {
    case Phase::NoPicture: return "no_picture";
    case Phase::Picture: return "picture";
    case Phase::Running: return "running";
    case Phase::Loading: return "loading";
    }
    return "?";
}

// Declared ahead because Command's function type names the fixture, while the fixture's own table
// holds Commands.
class PuzzleStateOnScreen;

struct Command {
    const char* name;
    std::function<void(Form3&, PuzzleStateOnScreen&)> send;
};

// The parameter carries an index into commands() rather than the Command itself, so the name
// generator and the test body look up the same row.
class PuzzleStateOnScreen : public Form3Fixture, public ::testing::WithParamInterface<std::tuple<Phase, int>> {
public:
    // Built on the first call and kept for the whole run, so the references tests take into it
    // stay valid. The instantiation's range is written as a fixed 0 to 9, so a row added here runs
    // only once that range grows too.
    static const std::vector<Command>& commands() {
        static const std::vector<Command> all = {
            {"face_left", [](Form3& w, PuzzleStateOnScreen&) { w.Image3_MouseUp(Qt::LeftButton); }},
            {"face_right", [](Form3& w, PuzzleStateOnScreen&) { w.Image3_MouseUp(Qt::RightButton); }},
            {"side_5", [](Form3& w, PuzzleStateOnScreen&) { w.OMenu_Click(static_cast<int>(P3OMenu::Size5)); }},
            {"side_7", [](Form3& w, PuzzleStateOnScreen&) { w.OMenu_Click(static_cast<int>(P3OMenu::Size7)); }},
            {"zoom_down", [](Form3& w, PuzzleStateOnScreen&) { w.vScroll1()->setValue(w.vScroll1()->value() + 1); }},
            {"zoom_up", [](Form3& w, PuzzleStateOnScreen&) { w.vScroll1()->setValue(w.vScroll1()->value() - 1); }},
            {"hint", [](Form3& w, PuzzleStateOnScreen&) { w.hintAction()->trigger(); }},
            {"open_cancelled", [](Form3& w, PuzzleStateOnScreen&) { w.FMenu_Click(static_cast<int>(P3FMenu::Open)); }},
            {"piece_click", [](Form3& w, PuzzleStateOnScreen& fx) {
                 // Only the Running phase has a game to click in. In the other three this command
                 // does nothing, and the checks then look at an untouched window.
                 if (w.game().running()) fx.clickPieceNextToBlank();
             }},
        };
        return all;
    }

    // Takes the first position, in board order, from which a click moves something. The blank's
    // own position is skipped before the rule is asked.
    void clickPieceNextToBlank() {
        const slide::PuzzleBoard& b = form3().game().board();
        for (int p = 0; p <= b.lastIndex(); ++p)
            if (p != b.blankPos() && b.clickMoves(p)) {
                // The search runs over positions but the click needs a piece, hence the
                // translation through pieceAt.
                clickPiece(b.pieceAt(p));
                return;
            }
    }

protected:
    // The screen shows the game: the face, the clock, the zoom, the size's check mark, and the
    // board: the pieces while a game runs, the whole picture otherwise.
    void expectShowsGame(Form3& w, const char* when) {
        const slide::PuzzleGame& g = w.game();
        // The same checks run twice in a test; the trace tells which of the two rounds failed.
        SCOPED_TRACE(when);
        EXPECT_EQ(w.faceShown(), g.playingFace() ? 1 : 0);
        EXPECT_EQ(w.label1()->text(), QString::number(g.zoomPercent()));
        EXPECT_EQ(w.vScroll1()->value(), g.zoomBar());
        // Sides 4 to 7 sit at menu indexes 2 to 5, so side 6 is looked up as oMenu(4). Exactly one
        // mark may be set, the game's own.
        for (int side = 4; side <= 7; ++side)
            EXPECT_EQ(w.oMenu(side - 2)->isChecked(), side == g.side()) << side;
        EXPECT_EQ(w.timer1()->isActive(), g.running());
        // Compared as a number because the display pads with zeros: "00000" reads as 0.
        EXPECT_EQ(w.timeBox()->shownText().toInt(), g.seconds());
        // Without a picture there is no board to compare, so the checks end here.
        if (!g.pictureLoaded()) return;
        EXPECT_EQ(w.board()->piecesShown(), g.running());
        // lastIndex counts from zero and the blank counts as a piece: side 4 gives 15, hence 16
        // pieces.
        if (g.running()) EXPECT_EQ(w.board()->pieceCount(), g.board().lastIndex() + 1);
    }
};

TEST_P(PuzzleStateOnScreen, TheWindowShowsTheGamesState) {
    const auto [phase, index] = GetParam();
    const Command& c = commands()[static_cast<std::size_t>(index)];
    Form3& w = startPuzzle();
    if (phase != Phase::NoPicture) openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    if (phase == Phase::Running) w.Image3_MouseUp(Qt::LeftButton);
    if (phase == Phase::Loading) {
        // The answer has to be in place before the menu click, since the dialog takes it when it
        // opens. openThroughDialog is not used here because the decode must still be pending when
        // the command is sent.
        probe.answerFile(writeBmp("next.bmp", blocks(320, 320, 4)));
        w.FMenu_Click(static_cast<int>(P3FMenu::Open));
        // Had the decode already ended, the case would quietly repeat the Picture phase.
        ASSERT_TRUE(w.pictureLoading());
    }
    c.send(w, *this);
    // Checked at once, before any waiting, so that the state in the middle of a load is covered as
    // well.
    expectShowsGame(w, "after the command");
    // Whatever picture was on its way has come, or was cancelled by the command.
    waitForPictures();
    expectShowsGame(w, "once no picture is awaited");
}

INSTANTIATE_TEST_SUITE_P(
    CommandsByPhase, PuzzleStateOnScreen,
    ::testing::Combine(::testing::Values(Phase::NoPicture, Phase::Picture, Phase::Running, Phase::Loading),
                       ::testing::Range(0, 9)),
    [](const ::testing::TestParamInfo<std::tuple<Phase, int>>& info) {
        // Gives names such as running_zoom_up. GoogleTest accepts only letters, digits and
        // underscores here, and every name must be unique, so table names have to keep to that.
        return std::string(phaseName(std::get<0>(info.param))) + "_" +
               PuzzleStateOnScreen::commands()[static_cast<std::size_t>(std::get<1>(info.param))].name;
    });

// A command the game refuses leaves the screen as it was: every pixel of the window, the size
// marks, the clock's timer, the pieces' places and the hint; no sound plays and no message shows.
struct ScreenLook {
    QImage window;
    std::vector<bool> sizeMarks;
    bool clockRunning;
    // Indexed by piece, not by position, so two pieces that swap places show up as a difference.
    std::vector<QRect> pieces;
    int marked;
    // Totals since the fixture began, not contents: one more call or message is enough to differ.
    std::size_t sounds, messages;
    bool operator==(const ScreenLook&) const = default;
};

class RefusedCommandOnScreen;

struct Refusal {
    const char* name;
    Phase phase;
    // Whether Space is pressed, and left down, before the command is sent.
    bool peeking;
    std::function<void(Form3&, RefusedCommandOnScreen&)> send;
};

// Positions next to the blank and far from it, by the click rule.
int pieceWhereTheClickRuleSays(const Form3& w, bool moves) {
    const slide::PuzzleBoard& b = w.game().board();
    for (int p = 0; p <= b.lastIndex(); ++p)
        if (p != b.blankPos() && b.clickMoves(p) == moves) return b.pieceAt(p);
    // No position other than the blank's gave the wanted answer.
    return -1;
}

class RefusedCommandOnScreen : public Form3Fixture, public ::testing::WithParamInterface<int> {
public:
    void clickOn(int k) { clickPiece(k); }

    // The instantiation takes its range from this table's size, so a new row is run without
    // further change. In the rows that click, the blank is the piece with the highest index, 15 on
    // a 4 by 4 board, and the peeking row picks a piece that could otherwise move, so only the
    // peek can be the ground for refusal.
    static const std::vector<Refusal>& refusals() {
        static const std::vector<Refusal> all = {
            {"face_left_without_picture", Phase::NoPicture, false,
             [](Form3& w, RefusedCommandOnScreen&) { w.Image3_MouseUp(Qt::LeftButton); }},
            {"face_right_without_game", Phase::Picture, false,
             [](Form3& w, RefusedCommandOnScreen&) { w.Image3_MouseUp(Qt::RightButton); }},
            {"peek_without_game", Phase::Picture, false,
             [](Form3& w, RefusedCommandOnScreen&) {
                 QTest::keyPress(&w, Qt::Key_Space);
                 QTest::keyRelease(&w, Qt::Key_Space);
             }},
            {"piece_question_without_game", Phase::Picture, false,
             [](Form3& w, RefusedCommandOnScreen&) { w.Image4_MouseUp(3, Qt::RightButton); }},
            {"piece_far_from_the_blank", Phase::Running, false,
             [](Form3& w, RefusedCommandOnScreen& fx) { fx.clickOn(pieceWhereTheClickRuleSays(w, false)); }},
            {"the_blank_itself", Phase::Running, false,
             [](Form3& w, RefusedCommandOnScreen& fx) { fx.clickOn(w.game().board().lastIndex()); }},
            {"a_move_while_peeking", Phase::Running, true,
             [](Form3& w, RefusedCommandOnScreen&) { w.Image4_MouseUp(pieceWhereTheClickRuleSays(w, true), Qt::LeftButton); }},
        };
        return all;
    }

protected:
    ScreenLook look(Form3& w) {
        // Filled in member order; the two empty braces are sizeMarks and pieces, which the loops
        // below fill. Reordering ScreenLook's members means reordering this list.
        ScreenLook s{w.grab().toImage(), {}, w.timer1()->isActive(), {}, w.board()->marked(),
                     sound.calls.size(), probe.messages.size()};
        for (int side = 4; side <= 7; ++side) s.sizeMarks.push_back(w.oMenu(side - 2)->isChecked());
        for (int k = 0; k < w.board()->pieceCount(); ++k) s.pieces.push_back(w.board()->pieceRect(k));
        return s;
    }
};

TEST_P(RefusedCommandOnScreen, ChangesNothing) {
    const Refusal& r = refusals()[static_cast<std::size_t>(GetParam())];
    Form3& w = startPuzzle();
    if (r.phase != Phase::NoPicture) openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    if (r.phase == Phase::Running) w.Image3_MouseUp(Qt::LeftButton);
    if (r.peeking) QTest::keyPress(&w, Qt::Key_Space);
    // Guards the set-up: a peek that did not start, or one nobody asked for, would make the
    // refusal mean something else.
    ASSERT_EQ(w.game().peeking(), r.peeking);
    // A copy, not a reference: the command acts on the live board, and a reference would compare
    // that board with itself.
    const slide::PuzzleBoard board = w.game().board();
    // Taken after the set-up, so sounds and messages from opening the picture or starting the game
    // belong to the baseline.
    const ScreenLook before = look(w);
    r.send(w, *this);
    // The board is compared apart from the screen, since a move made during a peek need not show
    // in the window.
    EXPECT_EQ(w.game().board().pieces(), board.pieces());
    EXPECT_EQ(w.game().board().moveCount(), board.moveCount());
    const ScreenLook after = look(w);
    // Compared member by member, so a failure tells which part of the screen changed.
    EXPECT_TRUE(after.window == before.window);
    EXPECT_EQ(after.sizeMarks, before.sizeMarks);
    EXPECT_EQ(after.clockRunning, before.clockRunning);
    EXPECT_EQ(after.pieces, before.pieces);
    EXPECT_EQ(after.marked, before.marked);
    EXPECT_EQ(after.sounds, before.sounds);
    EXPECT_EQ(after.messages, before.messages);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedCommandOnScreen,
                         ::testing::Range(0, static_cast<int>(RefusedCommandOnScreen::refusals().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(RefusedCommandOnScreen::refusals()[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
