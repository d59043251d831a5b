// The main window's additions: redo, replays by number, the group preview, keyboard play and
// colour symbols.
#include "form1fixture.h"

#include "boardview.h"
#include "form2.h"
#include "startface.h"
#include "tilesmodel.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <QtTest/QTest>

namespace {

int groupCell(const tiles::TileBoard& b) {
    for (int i = 0; i < b.size(); ++i)
        if (b[i].occupied && tiles::findGroup(b, i).size() >= 2) return i;
    return -1;
}

// Makes the middle tile an unspent rook, ticks 前借り and picks it with the right button.
int pickMiddleRook(Form1& f) {
    tiles::TileBoard& mb = f.game().boardForTest();
    const int rook = mb.index(5, 5);
    mb[rook].pieceType = 4;
    mb[rook].abilityUsed = 0;
    f.oMenu(OMenuItem::Borrow)->trigger();
    f.Img1_MouseDown(rook, Qt::RightButton);
    return rook;
}

TEST_F(Form1Fixture, RedoTakesAgainWhatUndoTookBack) {
    Form1& f = start();
    dealNow();
    // Offered only when there is something to take again.
    EXPECT_FALSE(f.extras().redo->isEnabled());
    f.Img1_DblClick(groupCell(f.game().board()));
    EXPECT_FALSE(f.extras().redo->isEnabled());
    const tiles::TileBoard after = f.game().board();
    const int32_t score = f.game().score();
    f.fMenu(FMenuItem::Undo)->trigger();
    ASSERT_NE(f.game().board(), after);
    EXPECT_TRUE(f.extras().redo->isEnabled());
    EXPECT_EQ(f.extras().redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    f.extras().redo->trigger();
    EXPECT_EQ(f.game().board(), after);
    EXPECT_EQ(f.game().score(), score);
    EXPECT_EQ(shownCells(), after.occupiedCount());
    EXPECT_FALSE(f.extras().redo->isEnabled());
}

TEST_F(Form1Fixture, ReplaysDealTheSameBoardUnranked) {
    Form1& f = start();
    dealNow();
    const tiles::TileBoard first = f.game().board();
    const QString number = QString::fromStdString(tiles::dealNumberText(f.game().dealNumber()));
    EXPECT_TRUE(f.startFace(1)->toolTip().contains(number));
    f.Img1_DblClick(groupCell(f.game().board()));
    f.Timer1_Timer(1);
    f.extras().replay->trigger();
    EXPECT_EQ(f.game().board(), first);
    EXPECT_TRUE(f.game().replayed());
    EXPECT_EQ(f.game().score(), 0);
    // By number: a wrong entry is refused in the dialog with a line, then the right one deals.
    f.Timer1_Timer(1);
    dialogs.answerText("abc");
    dialogs.answerText("4294967296");
    dialogs.answerText(number);
    f.extras().replayNumber->trigger();
    ASSERT_EQ(dialogs.textProblems.size(), 2u);
    EXPECT_EQ(dialogs.textProblems[0], QStringLiteral("11 桁の配置番号か、0 から 4294967295 までの数を入れてください"));
    EXPECT_EQ(f.game().board(), first);
    // A cancelled dialog deals nothing.
    f.Img1_DblClick(groupCell(f.game().board()));
    const tiles::TileBoard played = f.game().board();
    f.extras().replayNumber->trigger();
    EXPECT_EQ(f.game().board(), played);
}

TEST_F(Form1Fixture, AReplayedClearedBoardIsNotRanked) {
    writeSettings(onePalette(255));
    Form1& f = start();
    dealNow();
    f.Timer1_Timer(1);
    f.extras().replay->trigger();
    f.Img1_DblClick(60);
    ASSERT_EQ(f.game().board().occupiedCount(), 0);
    EXPECT_FALSE(QFile::exists(paths.scoreDat));   // nothing stored, no name asked
    Form2* view = shell->highScoreWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mode(), Form2::Mode::View);
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("再挑戦の記録は登録されません")));
    delete view;
}

// The day's deal: the board of the date's number at the chosen size, unranked, its bests kept
// for the day.
TEST_F(Form1Fixture, TheDaysDealIsDealtUnrankedAndKeptForTheDay) {
    writeSettings(onePalette(255));
    Form1& f = start();
    // In the game menu with the replays, after the designed items.
    const auto* menu = qobject_cast<QMenu*>(f.extras().daily->associatedObjects().value(0));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    const auto at = [&](QAction* a) { return items.indexOf(a); };
    EXPECT_EQ(at(f.extras().daily), at(f.extras().replayNumber) + 1);
    EXPECT_GT(at(f.extras().daily), at(f.fMenu(FMenuItem::HighScore)));
    EXPECT_EQ(f.extras().daily->text(), QStringLiteral("今日の配置(&D)"));

    const tiles::CivilDate today{2026, 12, 13};   // the fixture's clock
    const int size = f.game().options().sizeMode;
    f.extras().daily->trigger();
    EXPECT_EQ(f.game().dealNumber(), (tiles::DealNumber{tiles::dailyDealNumber(today, size), size}));
    EXPECT_TRUE(f.game().replayed());
    EXPECT_EQ(f.game().dealDay(), today);
    EXPECT_TRUE(f.startFace(1)->toolTip().endsWith(QStringLiteral("（11×11・今日の配置）")));
    f.Img1_DblClick(60);
    ASSERT_EQ(f.game().board().occupiedCount(), 0);
    EXPECT_FALSE(QFile::exists(paths.scoreDat));   // not ranked
    delete shell->highScoreWindow();
    const auto best = f.statistics().dayBest(size, today);
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->seconds);
    EXPECT_EQ(f.statistics().dayRun(size, today), 1);
    ASSERT_EQ(f.statistics().history(size).size(), 1u);
    EXPECT_EQ(f.statistics().history(size)[0].end, tiles::GameEnd::Cleared);
    EXPECT_TRUE(f.statistics().history(size)[0].replay);
}

// The replay dialog says, for the number typed, the size it deals and the bests its deal has
// there.
TEST_F(Form1Fixture, ReplayDialogNotesTheBestsOfTheNumberTyped) {
    writeSettings(onePalette(255));   // one colour: a double-click clears the board
    Form1& f = start();
    dealNow();
    const tiles::DealNumber dealt = f.game().dealNumber();
    const QString number = QString::fromStdString(tiles::dealNumberText(dealt));
    const QString other = QString::fromStdString(tiles::dealNumberText({dealt.number + 1, dealt.sizeMode}));
    f.Timer1_Timer(1);
    f.extras().replay->trigger();
    f.Timer1_Timer(0);
    f.Timer1_Timer(0);
    f.Timer1_Timer(0);
    f.Img1_DblClick(60);
    ASSERT_EQ(f.game().board().occupiedCount(), 0);
    delete shell->highScoreWindow();
    const QString points = QString::number(f.game().score());
    ASSERT_GT(f.game().score(), 0);
    ASSERT_EQ(f.game().seconds(), 3);

    f.Timer1_Timer(1);
    dialogs.answerText("abc");
    dialogs.answerText(other);
    f.extras().replayNumber->trigger();
    dialogs.answerText(number);
    f.extras().replayNumber->trigger();
    const QString bests =
        QStringLiteral("11×11　この配置の最高得点：") + points + QStringLiteral(" 点 (再挑戦)　最短時間：3 秒 (再挑戦)");
    const QStringList expected = {
        QString(),   // no number, no note
        QStringLiteral("11×11　この配置の記録はまだありません"),
        bests,
    };
    EXPECT_EQ(QStringList(dialogs.textNotes.begin(), dialogs.textNotes.end()), expected);

    // Another size keeps its own deals: the same number at 15 × 15 has none. The number of the
    // earlier form names no size, and notes the size its games were played at.
    f.oMenu(OMenuItem::Medium)->trigger();
    ASSERT_EQ(f.game().options().sizeMode, tiles::Medium);
    dialogs.clear();
    dialogs.answerText(QString::fromStdString(tiles::dealNumberText({dealt.number, tiles::Medium})));
    f.extras().replayNumber->trigger();
    dialogs.answerText(QString::number(dealt.number));
    f.extras().replayNumber->trigger();
    EXPECT_EQ(QStringList(dialogs.textNotes.begin(), dialogs.textNotes.end()),
              QStringList({QStringLiteral("15×15　この配置の記録はまだありません"), bests}));
}

// A deal number names its board size. The small board's number, typed while 中 is selected,
// deals that same 11 × 11 board and selects 小 as the size menu would, in the form that names
// the size and in the earlier form the statistics know the size of.
TEST_F(Form1Fixture, AReplayedNumberDealsTheBoardAtItsOwnSize) {
    Form1& f = start();
    ASSERT_EQ(f.game().options().sizeMode, tiles::Small);
    dealNow();
    const tiles::TileBoard small = f.game().board();
    const uint32_t number = f.game().dealNumber().number;
    const QString named = QStringLiteral("1%1").arg(number, 10, 10, QLatin1Char('0'));
    EXPECT_TRUE(f.startFace(1)->toolTip().contains(named)) << f.startFace(1)->toolTip().toStdString();
    EXPECT_TRUE(f.startFace(1)->toolTip().contains(QStringLiteral("11×11")));
    // Given up, the game on that number is on record at the small size.
    dialogs.answerBox(mb::Yes);
    f.FMenu_Click(static_cast<int>(FMenuItem::Start));
    ASSERT_FALSE(f.game().running());

    for (const QString& typed : {named, QString::number(number), QStringLiteral(" %1 ").arg(named)}) {
        SCOPED_TRACE(typed.toStdString());
        f.oMenu(OMenuItem::Medium)->trigger();   // a size change deals a 15 × 15 board at once
        ASSERT_EQ(f.game().board().side(), 15);
        ASSERT_EQ(f.game().options().sizeMode, tiles::Medium);
        f.Timer1_Timer(1);
        dialogs.clear();
        dialogs.answerText(typed);
        f.extras().replayNumber->trigger();
        EXPECT_TRUE(dialogs.textProblems.empty());
        ASSERT_EQ(dialogs.textNotes.size(), 1u);
        EXPECT_TRUE(dialogs.textNotes[0].startsWith(QStringLiteral("11×11"))) << dialogs.textNotes[0].toStdString();
        EXPECT_EQ(f.game().board(), small);
        EXPECT_TRUE(f.game().replayed());
        EXPECT_EQ(f.game().options().sizeMode, tiles::Small);
        EXPECT_TRUE(f.oMenu(OMenuItem::Small)->isChecked());
        EXPECT_FALSE(f.oMenu(OMenuItem::Medium)->isChecked());
        EXPECT_EQ(f.board()->cells().size(), 121u);   // the window laid out for 11 × 11
        const QString tip = f.startFace(1)->toolTip();
        EXPECT_TRUE(tip.contains(named)) << tip.toStdString();
        EXPECT_TRUE(tip.contains(QStringLiteral("11×11"))) << tip.toStdString();
    }
}

TEST_F(Form1Fixture, PreviewOutlinesTheGroupUnderThePointer) {
    Form1& f = start();
    dealNow();
    const int cell = groupCell(f.game().board());
    f.Img1_MouseMove(cell);
    const auto group = tiles::findGroup(f.game().board(), cell);
    EXPECT_EQ(f.board()->outline(), group);
    // A lone tile shows nothing; the option turns the preview off.
    for (int i = 0; i < f.game().board().size(); ++i)
        if (tiles::findGroup(f.game().board(), i).size() == 1) {
            f.Img1_MouseMove(i);
            EXPECT_TRUE(f.board()->outline().empty());
            break;
        }
    f.extras().preview->trigger();
    EXPECT_FALSE(f.extras().preview->isChecked());
    f.Img1_MouseMove(cell);
    EXPECT_TRUE(f.board()->outline().empty());
}

TEST_F(Form1Fixture, KeyboardAloneRemovesAGroupAndPicksAPiece) {
    Form1& f = start();
    dealNow();
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(f.board(), k, m); };
    EXPECT_EQ(f.cursorCell(), -1);   // no cursor before the first key
    key(Qt::Key_Right);
    const tiles::TileBoard& b = f.game().board();
    EXPECT_EQ(f.cursorCell(), b.index(10, 0));   // it starts at the bottom-left tile
    EXPECT_TRUE(f.board()->cells()[b.index(10, 0)].cursor);
    // Walk to a group and remove it with Space.
    const int target = groupCell(b);
    while (f.cursorCell() != target) {
        if (b.row(f.cursorCell()) > b.row(target)) key(Qt::Key_Up);
        else if (b.column(f.cursorCell()) < b.column(target)) key(Qt::Key_Right);
        else key(Qt::Key_Left);
    }
    const int before = b.occupiedCount();
    key(Qt::Key_Space);
    EXPECT_LT(f.game().board().occupiedCount(), before);
    // A free piece picked with Shift+Space, Escape cancels.
    tiles::TileBoard& mb = f.game().boardForTest();
    const int pawn = mb.index(10, 0);
    mb[pawn].occupied = true;
    mb[pawn].pieceType = 3;
    mb[pawn].abilityUsed = 0;
    while (f.cursorCell() != pawn) key(b.row(f.cursorCell()) < 10 ? Qt::Key_Down : Qt::Key_Left);
    key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(f.game().playState(), tiles::ChoosingTarget);
    key(Qt::Key_Escape);
    EXPECT_EQ(f.game().playState(), tiles::Ready);
}

TEST_F(Form1Fixture, SymbolsMarkEveryColour) {
    Form1& f = start();
    dealNow();
    for (const CellView& v : f.board()->cells()) EXPECT_EQ(v.symbol, -1);
    f.extras().symbols->trigger();
    const tiles::TileBoard& b = f.game().board();
    for (int i = 0; i < b.size(); ++i)
        EXPECT_EQ(f.board()->cells()[i].symbol, f.game().palette().col(b[i].color)) << i;
}

TEST_F(Form1Fixture, HintOutlinesAPossibleMove) {
    Form1& f = start();
    dealNow();
    EXPECT_EQ(f.extras().hint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    f.extras().hint->trigger();
    const std::vector<int>& outline = f.board()->outline();
    ASSERT_GE(outline.size(), 2u);
    const tiles::TileBoard& b = f.game().board();
    if (tiles::findGroup(b, outline.front()) != outline) {
        // Not a group: a piece and its target, an exchange the score can pay for now.
        ASSERT_EQ(outline.size(), 2u);
        const int acting = outline[0], target = outline[1];
        EXPECT_EQ(b[acting].abilityUsed, 0);
        EXPECT_EQ(tiles::abilityCost(b[acting].pieceType), 0);   // a score of 0 pays only free pieces
        const auto reach = tiles::abilityTargets(b, acting);
        EXPECT_NE(std::find(reach.begin(), reach.end(), target), reach.end());
    }
    // The cursor stands on the hint, ready for Space or the menu key.
    EXPECT_NE(std::find(outline.begin(), outline.end(), f.cursorCell()), outline.end());
}

TEST_F(Form1Fixture, StatisticsFollowTheGames) {
    Form1& f = start();
    dealNow();
    f.Timer1_Timer(1);
    dealNow();
    EXPECT_EQ(f.statistics().of(0).started, 2);
    dialogs.answerBox(mb::Yes);
    f.FMenu_Click(0);   // give up
    EXPECT_EQ(f.statistics().of(0).run, 0);
    // Kept in the statistics file, read again at the next start.
    EXPECT_TRUE(dir.read("Statistics.ini").contains("Games1=2"));
}

TEST_F(Form1Fixture, HintDuringAChoiceTakesTheCursorToATargetThatShowsOverTheFrames) {
    Form1& f = start();
    dealNow();
    const int rook = pickMiddleRook(f);
    ASSERT_EQ(f.game().playState(), tiles::ChoosingTarget);
    f.extras().hint->trigger();
    const int target = f.cursorCell();
    ASSERT_TRUE(f.game().targetChoice()->isTarget(target)) << target;
    EXPECT_EQ(f.board()->outline(), (std::vector<int>{rook, target}));

    // On the framed target: the red frame at the edge, inside it the cursor's black and white
    // rings, whatever the tile's colour.
    f.board()->setOutline({});
    const QImage shot = f.board()->grab().toImage();
    const QRect r = f.board()->cells()[target].rect;
    const int inset = std::clamp(r.width() / 5, 5, 8);
    const int x = r.center().x();
    auto near = [&](int y, QColor want) {
        const QColor got = shot.pixelColor(x, y);
        return std::abs(got.red() - want.red()) < 40 && std::abs(got.green() - want.green()) < 40 &&
               std::abs(got.blue() - want.blue()) < 40;
    };
    EXPECT_TRUE(near(r.top() + 1, QColor(255, 0, 0))) << shot.pixelColor(x, r.top() + 1).name().toStdString();
    EXPECT_TRUE(near(r.top() + inset - 2, Qt::black)) << shot.pixelColor(x, r.top() + inset - 2).name().toStdString();
    EXPECT_TRUE(near(r.top() + inset, Qt::white)) << shot.pixelColor(x, r.top() + inset).name().toStdString();
    // Space takes the hinted target.
    QTest::keyClick(f.board(), Qt::Key_Space);
    EXPECT_EQ(f.game().playState(), tiles::Ready);
    EXPECT_EQ(f.game().board()[rook].abilityUsed, 1);
}

TEST_F(Form1Fixture, TwoQuickRightPressesDuringAChoiceAreTwoPresses) {
    Form1& f = start();
    dealNow();
    const int rook = pickMiddleRook(f);
    ASSERT_EQ(f.game().playState(), tiles::ChoosingTarget);
    // The second press of a quick pair arrives as a double-click: it cancels like any press.
    const QPoint at = f.board()->cells()[rook].rect.center();
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, f.board()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f.board(), &twice);
    EXPECT_EQ(f.game().playState(), tiles::Ready);
    EXPECT_EQ(f.game().board()[rook].abilityUsed, 0);
}

}  // namespace
