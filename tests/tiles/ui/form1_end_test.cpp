// The end of a colour-tile game in the main window: stuck boards and cleared boards.
#include "form1fixture.h"

#include "boardview.h"
#include "digitbox.h"
#include "form2.h"
#include "startface.h"
#include "tilesmodel.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Lays a board where every square is colour a except the bottom-left one, colour b.
void allButOne(tiles::TileBoard& board, int32_t a, int32_t b) {
    for (int i = 0; i < board.size(); ++i) {
        board[i].occupied = true;
        board[i].color = a;
    }
    board[board.size() - board.side()].color = b;
}

TEST_F(Form1Fixture, StuckBoardIsReportedWithItsClearRateAndStaysOpen) {
    Form1& f = start();
    dealNow();
    const auto& pal = f.game().palette();
    allButOne(f.game().boardForTest(), pal.color(0), pal.color(1));
    sound.clear();
    // Behind the notice the board has settled and the score shows the move's points.
    QString scoreBehindNotice;
    dialogs.whileShown = [&](const FakeDialogs::Message&) { scoreBehindNotice = f.scoreBox()->shownText(); };
    f.Img1_DblClick(0);
    dialogs.whileShown = nullptr;
    ASSERT_EQ(f.game().board().occupiedCount(), 1);
    EXPECT_EQ(scoreBehindNotice, QString::fromStdString(tiles::scoreText(f.game().score())));
    EXPECT_NE(f.game().score(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("手詰まりです\r\rクリア率 ： 99 %"));
    EXPECT_EQ(dialogs.messages[0].style, mb::OKOnly | mb::Exclamation);
    // The move is still under way while the notice is up: the hourglass goes after it.
    EXPECT_EQ(dialogs.messages[0].pointer, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(f.timer1(0)->isActive());
    EXPECT_EQ(f.fMenu(0)->text(), QStringLiteral("GiveUp(&G)"));
    EXPECT_TRUE(f.fMenu(1)->isEnabled());
    EXPECT_EQ(f.game().history().size(), 1u);
    // Undo leads back to a board that is not stuck, and the clock runs again.
    f.FMenu_Click(1);
    EXPECT_EQ(f.game().board().occupiedCount(), 121);
    EXPECT_TRUE(f.timer1(0)->isActive());
}

TEST_F(Form1Fixture, StuckNoticeRepeatsAfterEveryLaterMove) {
    Form1& f = start();
    dealNow();
    const auto& pal = f.game().palette();
    auto& b = f.game().boardForTest();
    // Columns 0-1 colour 0 with a lone colour-1 tile in column 0; columns 2-3 colour 2; the rest colour 3.
    for (int i = 0; i < b.size(); ++i) {
        const int c = b.column(i);
        b[i].occupied = true;
        b[i].color = pal.color(c < 2 ? 0 : c < 4 ? 2 : 3);
    }
    b[0].color = pal.color(1);
    f.Img1_DblClick(b.index(10, 10));   // removes the colour-3 block: colour 1 has one tile
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(f.timer1(0)->isActive());
    f.Img1_DblClick(b.index(10, 2));    // removes the colour-2 block: still stuck
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(f.game().history().size(), 2u);
}

TEST_F(Form1Fixture, TwoTilesOfAColourLeftAreNotStuck) {
    Form1& f = start();
    dealNow();
    const auto& pal = f.game().palette();
    auto& b = f.game().boardForTest();
    allButOne(b, pal.color(0), pal.color(1));
    b[b.size() - 1].color = pal.color(1);   // bottom-right, far from the other
    f.Img1_DblClick(0);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(f.timer1(0)->isActive());
}

// Runs action when the next modal window is up.
void whenModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        action(w);
    });
}

TEST_F(Form1Fixture, ClearedBoardOpensTheEntryFormAndStoresTheName) {
    writeSettings(onePalette(255));
    Form1& f = start();
    dealNow();
    QString notice, after;
    bool enterMovedFocus = false, emptyOkIgnored = false;
    whenModal([&](QWidget* w) {
        auto* form2 = qobject_cast<Form2*>(w);
        ASSERT_NE(form2, nullptr);
        notice = form2->labelText(2);
        auto* text = w->findChild<QLineEdit*>("Text1");
        auto* button = w->findChild<QPushButton*>("Command1");
        ASSERT_TRUE(text && button);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        enterMovedFocus = w->focusWidget() == button && button->text() == "OK";
        button->click();   // empty name: nothing happens
        emptyOkIgnored = w->isVisible() && button->text() == "OK";
        QTest::keyClicks(text, "Tester");
        button->click();
        after = button->text();
        button->click();   // Close
    });
    sound.clear();
    f.Img1_DblClick(60);
    EXPECT_EQ(f.game().board().occupiedCount(), 0);
    EXPECT_EQ(notice, "     Score No.1     Time No.1");
    EXPECT_TRUE(enterMovedFocus);
    EXPECT_TRUE(emptyOkIgnored);
    EXPECT_EQ(after, "Close");
    // The score saturated instead of wrapping; both tables hold the name.
    EXPECT_EQ(ReadIniText(ini, "Score1", "No1", "", 999, paths.scoreDat), "2147483647,,Tester");
    EXPECT_EQ(ReadIniText(ini, "Time1", "No1", "", 999, paths.scoreDat), "0,,Tester");
    EXPECT_EQ(ReadIniText(ini, "Score1", "No5", "", 999, paths.scoreDat), "2000,,Velmo");
    // The displays keep the result; the game is idle with the running face still shown.
    // Eight digits cannot hold the score: the display shows the largest they can.
    EXPECT_EQ(f.scoreBox()->shownText(), "99999999");
    EXPECT_EQ(f.game().score(), 0);
    // A later command shows the game's state, and that still holds the result on the displays.
    f.OMenu_Click(static_cast<int>(OMenuItem::Sound));
    EXPECT_EQ(f.scoreBox()->shownText(), "99999999");
    EXPECT_FALSE(f.fMenu(1)->isEnabled());
    EXPECT_EQ(f.fMenu(0)->text(), QStringLiteral("ｽﾀｰﾄ(&S)"));
    EXPECT_TRUE(f.startFace(1)->isVisible());
    EXPECT_FALSE(f.startFace(0)->isVisible());
    EXPECT_FALSE(f.timer1(0)->isActive());
    EXPECT_TRUE(f.game().history().empty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mavrin V3.0 [小]"));
    EXPECT_EQ(f.game().playState(), 0);
}

TEST_F(Form1Fixture, ClearedBoardThatEntersNoTableShowsTheViewForm) {
    writeSettings(onePalette(255));
    const QByteArray dat = writeFullTables();
    Form1& f = start();
    dealNow();
    f.Img1_DblClick(0);
    Form2* view = shell->highScoreWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Score No.6 : 2147483647   Time No.6 : 0");
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(dir.read("Mavrin.dat"), dat);   // nothing written
    EXPECT_EQ(f.game().score(), 2147483647);          // keeps its value
    EXPECT_FALSE(f.fMenu(1)->isEnabled());
    EXPECT_TRUE(f.startFace(1)->isVisible());
    view->close();
}

TEST_F(Form1Fixture, HighScoreMenuShowsTheStoredTablesOfTheSize) {
    dir.write("Mavrin.dat", "[Score1]\r\nNo1=800,,Ann\r\n");
    Form1& f = start();
    f.fMenu(2)->trigger();
    Form2* view = shell->highScoreWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "High Score");
    EXPECT_TRUE(view->labelText(0).contains("     00800     Ann"));
    EXPECT_TRUE(view->labelText(1).contains("Null"));
    view->close();
}

}  // namespace
