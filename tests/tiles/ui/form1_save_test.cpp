// A colour-tile game in progress survives the end of the program: kept after every move,
// offered at the next start, continued as it was left; nothing is offered once it is over.
#include "form1fixture.h"

#include "boardview.h"
#include "displaytext.h"
#include "form2.h"
#include "removal.h"
#include "startface.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>

namespace {

int groupCell(const tiles::TileBoard& b) {
    for (int i = 0; i < b.size(); ++i)
        if (b[i].occupied && tiles::findGroup(b, i).size() >= 2) return i;
    return -1;
}

class SavedGame : public Form1Fixture {
protected:
    // Starts the program again, as the player does, answering the offer with answer.
    Form1& restart(int answer) {
        shell.reset();
        dialogs.messages.clear();
        dialogs.answerBox(answer);
        return start();
    }
    bool offered() const {
        for (const auto& m : dialogs.messages)
            if (m.text == QString::fromStdString(tiles::savedGameOffer())) return true;
        return false;
    }
    bool kept() const { return QFile::exists(paths.tileSave); }
};

TEST_F(SavedGame, LeftRunningItIsOfferedAndContinuedAsItWas) {
    Form1& f = start();
    dealNow();
    f.Img1_DblClick(groupCell(f.game().board()));
    for (int k = 0; k < 3; ++k) f.Timer1_Timer(0);
    const tiles::TileBoard board = f.game().board();
    const int32_t score = f.game().score();
    const tiles::DealNumber number = f.game().dealNumber();
    ASSERT_EQ(f.game().seconds(), 3);
    f.fMenu(FMenuItem::Exit)->trigger();   // the program ends with the game running
    ASSERT_TRUE(kept());

    Form1& again = restart(mb::Yes);
    ASSERT_TRUE(offered());
    EXPECT_EQ(dialogs.messages.front().style, mb::YesNo | mb::Question);
    EXPECT_TRUE(again.game().running());
    EXPECT_EQ(again.game().board(), board);
    EXPECT_EQ(again.game().score(), score);
    EXPECT_EQ(again.game().seconds(), 3);   // the clock goes on from where it stopped
    EXPECT_TRUE(again.timer1(0)->isActive());
    EXPECT_EQ(again.game().dealNumber(), number);
    EXPECT_EQ(shownCells(), board.occupiedCount());
    EXPECT_TRUE(again.startFace(1)->isVisible());
    EXPECT_TRUE(again.fMenu(FMenuItem::Undo)->isEnabled());
    // Its moves can be taken back as before.
    again.fMenu(FMenuItem::Undo)->trigger();
    EXPECT_EQ(again.game().score(), 0);

    // Given up, nothing is left to continue.
    dialogs.answerBox(mb::Yes);
    again.FMenu_Click(0);
    EXPECT_FALSE(kept());
    restart(mb::Yes);
    EXPECT_FALSE(offered());
}

TEST_F(SavedGame, NoDiscardsIt) {
    start();
    dealNow();
    ASSERT_TRUE(kept());
    Form1& again = restart(mb::No);
    EXPECT_TRUE(offered());
    EXPECT_FALSE(kept());
    EXPECT_FALSE(again.game().running());
    EXPECT_TRUE(again.startFace(0)->isVisible());
}

TEST_F(SavedGame, ACutShortOrOversizedFileIsDiscardedWithAWord) {
    start();
    dealNow();
    const QByteArray whole = dir.read("TileGame.sav");
    ASSERT_FALSE(whole.isEmpty());
    const QByteArray damaged[] = {whole.left(whole.size() / 2), QByteArray(5 * 1024 * 1024, 'x')};
    for (const QByteArray& bytes : damaged) {
        dir.write("TileGame.sav", bytes);
        dir.write("Other.txt", "left alone");
        Form1& again = restart(mb::Yes);
        EXPECT_FALSE(offered());   // looked at whole before anything is asked
        EXPECT_FALSE(again.game().running());
        EXPECT_FALSE(kept());
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().text, QString::fromStdString(tiles::savedGameDiscarded()));
        EXPECT_EQ(dir.read("Other.txt"), "left alone");
    }
}

TEST_F(SavedGame, AClearedBoardLeavesNothing) {
    writeSettings(onePalette(255));
    writeFullTables();
    Form1& f = start();
    dealNow();
    ASSERT_TRUE(kept());
    f.Img1_DblClick(0);
    EXPECT_FALSE(kept());
    if (Form2* w = shell->highScoreWindow()) w->close();
}

// The program closed (the session ending, say) while the offer is still open: the game it
// offers is not yet the one on screen, and stays kept as it was.
TEST_F(SavedGame, ClosedUnderTheOfferTheGameStaysKept) {
    start();
    dealNow();
    form->fMenu(FMenuItem::Exit)->trigger();
    const QByteArray before = dir.read("TileGame.sav");
    ASSERT_FALSE(before.isEmpty());

    shell.reset();
    dialogs.clear();
    QByteArray during;
    dialogs.whileShown = [&](const FakeDialogs::Message& m) {
        if (m.text != QString::fromStdString(tiles::savedGameOffer())) return;
        shell->form1().close();
        during = dir.read("TileGame.sav");
    };
    start();
    EXPECT_TRUE(offered());
    EXPECT_EQ(during, before);
}

// Closed while a removal is being drawn, the game is kept as it stood before that removal,
// never dropped.
TEST_F(SavedGame, ClosedDuringARemovalTheSettledBoardIsKept) {
    Form1& f = start();
    dealNow();
    const tiles::TileBoard dealt = f.game().board();
    f.steps().setImmediate(false);
    // The removal is still being drawn when the program ends.
    f.Img1_DblClick(oneColourFirstColumn());
    ASSERT_TRUE(f.game().busy());
    f.fMenu(FMenuItem::Exit)->trigger();
    ASSERT_TRUE(kept());

    Form1& again = restart(mb::Yes);
    ASSERT_TRUE(offered());
    EXPECT_TRUE(again.game().running());
    EXPECT_EQ(again.game().board(), dealt);
}

// The session ends (SIGTERM, the session manager) in the middle of a game: everything a close
// stores is stored, and nothing is asked of a player who may not be there.
TEST_F(SavedGame, TheEndOfTheSessionStoresAsAClose) {
    writeShared("[Mavrin]\r\nO_Mode=0\r\nView=0\r\n");
    Form1& f = start();
    dealNow();
    const tiles::TileBoard dealt = f.game().board();
    for (int k = 0; k < 3; ++k) f.Timer1_Timer(0);
    dialogs.clear();
    shell->endSession();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(shared("View"), QStringLiteral("False"));   // written back in the program's words
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), QStringLiteral("0"));
    ASSERT_TRUE(kept());

    Form1& again = restart(mb::Yes);
    EXPECT_EQ(again.game().board(), dealt);
    EXPECT_EQ(again.game().seconds(), 3);   // kept with the clock as it stood

    // A store that fails then is not said in a box nobody may be there to close.
    user.failSaves = true;
    dialogs.clear();
    shell->endSession();
    EXPECT_TRUE(dialogs.messages.empty());
}

// The session manager's save, as often a checkpoint in the middle of a session as the first step
// of its end: everything a close stores is stored, nothing is asked, and the game goes on. The
// manager's word that the session is over (the application told to quit) then ends the program
// as a close does.
TEST_F(SavedGame, TheSessionsSaveStoresAndTheGameGoesOn) {
    writeShared("[Mavrin]\r\nO_Mode=0\r\nView=0\r\n");
    Form1& f = start();
    dealNow();
    for (int k = 0; k < 3; ++k) f.Timer1_Timer(0);
    dialogs.clear();
    shell->saveSession();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(shared("View"), QStringLiteral("False"));
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), QStringLiteral("0"));
    ASSERT_TRUE(kept());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.game().running());
    f.Timer1_Timer(0);
    EXPECT_EQ(f.game().seconds(), 4);
    const tiles::TileBoard dealt = f.game().board();

    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    Form1& again = restart(mb::Yes);
    EXPECT_EQ(again.game().board(), dealt);
    EXPECT_EQ(again.game().seconds(), 4);
}

// A large game kept on a wide screen, the program then started on a narrow one: the game is not
// offered (its board would not fit) and not thrown away; the player is told, and the next start
// on a wide screen goes on with it.
TEST_F(SavedGame, AGameTooLargeForThisScreenIsKeptForAWiderOne) {
    writeShared("[Mavrin]\r\nO_Mode=2\r\n");
    Form1& f = start();
    dealNow();
    ASSERT_EQ(f.game().board().side(), 19);
    const tiles::TileBoard dealt = f.game().board();
    f.fMenu(FMenuItem::Exit)->trigger();
    const QByteArray whole = dir.read("TileGame.sav");
    ASSERT_FALSE(whole.isEmpty());

    screen = FixedScreen(800, 600);
    Form1& narrow = restart(mb::Yes);
    EXPECT_FALSE(offered());
    EXPECT_FALSE(narrow.game().running());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QString::fromStdString(tiles::savedGameTooLarge()));
    narrow.fMenu(FMenuItem::Exit)->trigger();
    EXPECT_EQ(dir.read("TileGame.sav"), whole);

    screen = FixedScreen(1024, 768);
    Form1& wide = restart(mb::Yes);
    EXPECT_TRUE(offered());
    EXPECT_TRUE(wide.game().running());
    EXPECT_EQ(wide.game().board(), dealt);
}

}  // namespace
