// Start-up, the idle top bar, the options read and written, the switch and leaving the program.
#include "form1fixture.h"

#include "boardview.h"
#include "digitbox.h"
#include "form3.h"
#include "launcher.h"
#include "puzzlemenus.h"
#include "puzzleview.h"
#include "startface.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <QTimer>
#include <QtTest/QTest>

namespace {

TEST_F(Form1Fixture, StartsIdleWithGreetingAndZeroedDisplays) {
    Form1& f = start();
    // No clock is set here, so this greeting relies on the fixture's hour lying between 11:00 and
    // 18:59.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mavrin V3.0 [小] - こんにちは！ -"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(form3().isVisible());
    for (DigitBox* box : {f.scoreBox(), f.timeBox()})
        for (int p = 0; p < box->positions(); ++p) EXPECT_EQ(box->glyphAt(p), 0) << p;
    // Eight score positions and five time positions. The sum also keeps the loop above from
    // passing on boxes that have no positions at all.
    EXPECT_EQ(f.scoreBox()->positions() + f.timeBox()->positions(), 13);
    EXPECT_TRUE(f.startFace(0)->isVisible());
    EXPECT_FALSE(f.startFace(1)->isVisible());
    EXPECT_EQ(f.fMenu(0)->text(), QStringLiteral("ｽﾀｰﾄ(&S)"));
    EXPECT_FALSE(f.fMenu(1)->isEnabled());
    EXPECT_EQ(f.game().playState(), 0);
    // Defaults without any QelWin32.ini: small board, sounds on, the rest off.
    EXPECT_TRUE(f.oMenu(3)->isChecked());
    EXPECT_FALSE(f.oMenu(9)->isChecked());
    EXPECT_FALSE(f.oMenu(10)->isChecked());
    EXPECT_TRUE(f.oMenu(11)->isChecked());
    EXPECT_FALSE(f.oMenu(7)->isChecked());
    EXPECT_FALSE(f.oMenu(1)->isVisible());
    EXPECT_EQ(f.fMenu(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(f.oMenu(13)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // The window is fitted to its bar: score box, start button, time box side by side.
    EXPECT_EQ(f.scoreBox()->geometry().right() + 1, f.startFace(0)->x());
    // QRect::right() is the last column inside the box, so right() + 1 equal to the neighbour's x
    // means neither a gap nor an overlap.
    EXPECT_EQ(f.startFace(0)->geometry().right() + 1, f.timeBox()->x());
    EXPECT_EQ(f.board()->width(), f.timeBox()->geometry().right() + 1);
    EXPECT_EQ(f.board()->height(), f.scoreBox()->geometry().bottom() + 1);
    EXPECT_EQ(f.scoreBox()->y(), 3);
    // A fixed size: minimise and close in the title bar, no maximise.
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(Form1Fixture, MenuCaptionsAreTheProgramsOwn) {
    Form1& f = start();
    const QStringList fm = {"ｽﾀｰﾄ(&S)", "Undo(&Z)", "High Score(&H)", "", "終了(&X)"};
    // The index is the one the click handlers use, so a caption that moves to another index would
    // run another item's action.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.fMenu(i)->text(), fm[i]) << i;
    EXPECT_TRUE(f.fMenu(3)->isSeparator());
    const QStringList om = {"ゲーム２", "mode &2", "", "小(&S)", "中(&M)", "大(&L)", "", "前借り(&F)", "",
                            "処理(&C)", "表示色(&V)", "サウンド(&B)", "", "環境設定(&O)"};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(f.oMenu(i)->text(), om[i]) << i;
    for (int i : {2, 6, 8, 12}) EXPECT_TRUE(f.oMenu(i)->isSeparator()) << i;
    const QStringList bar = {"操作(&E)", "環境設定(&O)", "ﾎﾞﾘｭｰﾑ(&S)", "ﾘｾｯﾄ(&R)"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.menu(i)->text(), bar[i]) << i;
    // As the player sees the game menu: redo right after undo, the exit last.
    QStringList shown;
    for (QAction* a : f.menu(0)->menu()->actions()) shown << a->text();
    // The order shown differs from the fMenu indexes because further items stand between them:
    // High Score is fMenu(2) but fourth in the menu. The empty texts are separators.
    EXPECT_EQ(shown, (QStringList{"ｽﾀｰﾄ(&S)", "Undo(&Z)", "やり直し(&Y)", "High Score(&H)", "", "同じ配置で再挑戦",
                                  "配置番号で再挑戦...", "今日の配置(&D)", "ヒント(&T)", "統計(&I)...", "", "終了(&X)"}));
    // Compares the action itself, not its caption, so a second item with the same text would not
    // pass.
    EXPECT_TRUE(f.menu(0)->menu()->actions().back() == f.fMenu(4));
    // The three sizes are one exclusive group.
    QActionGroup* sizes = f.oMenu(3)->actionGroup();
    ASSERT_NE(sizes, nullptr);
    EXPECT_TRUE(sizes->isExclusive());
    // Small, medium and large in this order: the size mode 0, 1 or 2 plus 3 is the index of its
    // menu item.
    EXPECT_EQ(sizes->actions(), (QList<QAction*>{f.oMenu(3), f.oMenu(4), f.oMenu(5)}));
}

struct GreetingCase {
    int h, m;
    const char* greeting;
};

// Form1Fixture is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base class.
class GreetingAtHour : public Form1Fixture, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(GreetingAtHour, TitleGreetsByTheHour) {
    // The clock has to be set before start(), because the greeting is put into the title during
    // start-up.
    clock.set(QDateTime(QDate(2026, 12, 13), QTime(GetParam().h, GetParam().m, 30)));
    Form1& f = start();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mavrin V3.0 [小] - ") + QString::fromUtf8(GetParam().greeting) + " -");
}

// Each change of greeting is tested by the last minute before it and the first minute after it:
// 4:59 and 5:00, 10:59 and 11:00, 18:59 and 19:00. Midnight shows that the evening greeting runs
// on into the next day.
INSTANTIATE_TEST_SUITE_P(Boundaries, GreetingAtHour,
                         ::testing::Values(GreetingCase{4, 59, "こんばんは！"}, GreetingCase{5, 0, "おはようございます！"},
                                           GreetingCase{10, 59, "おはようございます！"}, GreetingCase{11, 0, "こんにちは！"},
                                           GreetingCase{18, 59, "こんにちは！"}, GreetingCase{19, 0, "こんばんは！"},
                                           GreetingCase{0, 0, "こんばんは！"}));

TEST_F(Form1Fixture, StoredOptionsBecomeCheckMarks) {
    // Each value is the opposite of its default, so an option that was not read shows up. CPU is
    // given as a number and the other two flags as words, since both spellings count.
    writeShared("[Mavrin]\r\nO_Mode=1\r\nView=True\r\nCPU=1\r\nSnd=False\r\n");
    Form1& f = start();
    EXPECT_EQ(f.game().options().sizeMode, 1);
    EXPECT_TRUE(f.oMenu(4)->isChecked());
    EXPECT_FALSE(f.oMenu(3)->isChecked());
    EXPECT_TRUE(f.oMenu(9)->isChecked());
    EXPECT_TRUE(f.oMenu(10)->isChecked());
    EXPECT_FALSE(f.oMenu(11)->isChecked());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mavrin V3.0 [中] - こんにちは！ -"));
}

// A screen width and a stored O_Mode, then which of the two larger sizes may be chosen and which
// size mode is really in effect.
struct WidthCase {
    int widthPx;
    int stored;
    bool medium, large;
    int sizeMode;
};

class ScreenWidth : public Form1Fixture, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ScreenWidth, NarrowScreensLimitTheSizes) {
    const WidthCase c = GetParam();
    // The screen must be replaced before start(), where the limits are applied to the menu and to
    // the stored size.
    screen = FixedScreen(c.widthPx, 768);
    writeShared("[Mavrin]\r\nO_Mode=" + QByteArray::number(c.stored) + "\r\n");
    Form1& f = start();
    EXPECT_EQ(f.oMenu(4)->isEnabled(), c.medium);
    EXPECT_EQ(f.oMenu(5)->isEnabled(), c.large);
    EXPECT_EQ(f.game().options().sizeMode, c.sizeMode);
    // Exactly one size is checked, and it is the one in effect, not the one stored: for width 800
    // and stored mode 2 that is item 3, not item 5.
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(f.oMenu(i)->isChecked(), i == c.sizeMode + 3) << i;
    // The reset enables the borrow item again, never a size the screen cannot show.
    f.oMenu(7)->setEnabled(false);
    // The borrow item was disabled by hand just above, so finding it enabled afterwards proves
    // that the reset ran. The sizes must come out as they were at start-up.
    f.Menu_Click(3);
    EXPECT_TRUE(f.oMenu(7)->isEnabled());
    EXPECT_EQ(f.oMenu(4)->isEnabled(), c.medium);
    EXPECT_EQ(f.oMenu(5)->isEnabled(), c.large);
}

// A stored size that does not fit falls back to small, not to the next smaller one: at 800 pixels
// mode 2 becomes 0 although medium is enabled, while a stored 1 is kept. At 999 pixels large is
// still refused.
INSTANTIATE_TEST_SUITE_P(Widths, ScreenWidth,
                         ::testing::Values(WidthCase{640, 1, false, false, 0}, WidthCase{640, 2, false, false, 0},
                                           WidthCase{800, 2, true, false, 0}, WidthCase{800, 1, true, false, 1},
                                           WidthCase{1024, 2, true, true, 2}, WidthCase{999, 2, true, false, 0}));

TEST_F(Form1Fixture, BadSharedIniStartsWithDefaults) {
    // The binary case needs its explicit length, because a plain C string would end at the leading
    // zero byte. O_Mode values 7 and -1 are numbers but outside 0 to 2, and False-ish must not be
    // taken for False. The last case puts a million line feeds before the section.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\x00\x01\xff\xfe[Mavrin\x00]=\x81", 12),
        "[Mavrin]\r\nO_Mode=abc\r\nView\r\nCPU=maybe\r\nSnd=False-ish\r\n",
        "[Mavrin]\r\nO_Mode=7\r\nView=" + QByteArray(5000, 'T') + "\r\n",
        QByteArray(1000 * 1000, '\n') + "[Mavrin]\r\nO_Mode=-1\r\n",
    };
    for (const QByteArray& text : cases) {
        // Replaces what the previous round stored on closing, so each round starts from its own
        // bad text.
        writeShared(text);
        Form1& f = start();
        EXPECT_EQ(f.game().options().sizeMode, 0);
        EXPECT_TRUE(f.oMenu(3)->isChecked());
        EXPECT_FALSE(f.oMenu(9)->isChecked());
        EXPECT_FALSE(f.oMenu(10)->isChecked());
        EXPECT_TRUE(f.oMenu(11)->isChecked());
        f.close();
        // Closing stores the values in effect, so the unusable ones are replaced by valid
        // defaults.
        EXPECT_EQ(shared("O_Mode"), "0");
        EXPECT_EQ(shared("Snd"), "True");
    }
    // Checked after all rounds: bad stored values are replaced silently, both at start-up and on
    // closing.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Form1Fixture, OversizedSharedIniIsNeitherReadNorRewritten) {
    // Three MiB is too long, while the million bytes of the test before are still read and
    // rewritten. Both options differ from their defaults, so reading them would show in the checks
    // below.
    const QByteArray text = QByteArray(3 * 1024 * 1024, '\n') + "[Mavrin]\r\nO_Mode=1\r\nSnd=False\r\n";
    writeShared(text);
    Form1& f = start();
    EXPECT_EQ(f.game().options().sizeMode, 0);
    EXPECT_TRUE(f.oMenu(11)->isChecked());
    f.close();
    // Compared byte for byte: storing into a file that was not read would lose its other contents,
    // so it must stay untouched.
    EXPECT_EQ(dir.read("QelWin32.ini"), text);
    ASSERT_EQ(dialogs.messages.size(), 1u);   // the options could not be stored: said once
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(paths.sharedIni));
}

TEST_F(Form1Fixture, ClosingWritesTheOptionsAndKeepsOtherLines) {
    writeShared("; kept comment\r\n[Other]\r\nx = 1\r\n[Mavrin]\r\nConfig=\r\nExtra=keep me\r\n");
    Form1& f = start();
    // Item 9 turns View on and item 11 turns Snd off; O_Mode and CPU keep their defaults and must
    // be stored as well.
    f.OMenu_Click(9);
    f.OMenu_Click(11);
    f.close();
    EXPECT_EQ(shared("O_Mode"), "0");
    EXPECT_EQ(shared("View"), "True");
    EXPECT_EQ(shared("CPU"), "False");
    EXPECT_EQ(shared("Snd"), "False");
    const QByteArray text = dir.read("QelWin32.ini");
    // The old text must come first and unchanged, down to the spaces in "x = 1" and the empty
    // Config. None of the four option keys was there, so they can only follow it.
    EXPECT_TRUE(text.startsWith("; kept comment\r\n[Other]\r\nx = 1\r\n[Mavrin]\r\nConfig=\r\nExtra=keep me\r\n")) << text.constData();
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), "0");
}

TEST_F(Form1Fixture, OptionsThatCannotBeStoredAreSaidOnceAtExit) {
    writeShared("[Mavrin]\r\nO_Mode=0\r\n");
    const QByteArray before = dir.read("QelWin32.ini");
    // The file stays readable, so start-up works as usual and only storing the options fails.
    QFile::setPermissions(paths.sharedIni, QFileDevice::ReadOwner);
    Form1& f = start();
    f.OMenu_Click(11);
    f.close();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(paths.sharedIni));
    EXPECT_EQ(dialogs.messages[0].style, mb::OKOnly | mb::Critical);
    EXPECT_EQ(dialogs.messages[0].title, "Mavrin");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(dir.read("QelWin32.ini"), before);
    // The failed shared file holds up neither the closing nor the per-user settings, which are
    // still stored.
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), "0");
    QFile::setPermissions(paths.sharedIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(Form1Fixture, APerUserSettingThatCannotBeStoredIsSaidAtExit) {
    Form1& f = start();
    // Set only after start(), so the failure meets just the saves made on closing.
    user.failSaves = true;
    f.close();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("Qel Tools.ini")));
    EXPECT_EQ(shared("Snd"), "True");   // the shared options went in all the same
}

TEST_F(Form1Fixture, NoSharedIniIsCreatedOnClose) {
    Form1& f = start();
    f.close();
    const QByteArray text = dir.read("QelWin32.ini");
    // With no file at start, closing writes a whole new one: the section line, then the four
    // options in this order, with CRLF line ends.
    EXPECT_EQ(text, "[Mavrin]\r\nO_Mode=0\r\nView=False\r\nCPU=False\r\nSnd=True\r\n");
}

TEST_F(Form1Fixture, PuzzleShownLastStartsWithThePuzzleAndKeepsIt) {
    // Game_Num records which window was showing at exit: "1" for the puzzle, "0" for the main
    // window.
    user.preset("Qel Tools", "Mavrin", "Game_Num", "1");
    Form1& f = start();
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(form3().isVisible());
    EXPECT_EQ(form3().windowTitle(), "Mavrin");
    // Centred in the work area.
    const QRect frame = form3().frameGeometry();
    // 512 and 384 are the centre of a 1024 by 768 area. QRect::center() rounds to whole pixels, so
    // a frame with an even side can be one off.
    EXPECT_LE(std::abs(frame.center().x() - 512), 1);
    EXPECT_LE(std::abs(frame.center().y() - 384), 1);
    // Closing the puzzle closes the main window 100 ms later; Game_Num stays "1".
    form3().close();
    EXPECT_TRUE(f.timer2()->isActive());
    // qWait keeps the event loop running, which the 100 ms timer needs to fire; a plain sleep
    // would leave the main window open.
    QTest::qWait(250);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), "1");
    EXPECT_EQ(shared("O_Mode"), "0");
}

// The remembered picture comes after the puzzle is first shown: the window, grown to it, is
// centred in the work area again.
TEST_F(Form1Fixture, ThePuzzleGrownToItsStartPictureIsCentredAgain) {
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString picture = dir.file("photo.bmp");
    ASSERT_TRUE(photo.save(picture, "BMP"));
    user.preset("Qel Tools", "Mavrin", "Game_Num", "1");
    // The picture's path is kept under this per-user key, and it must be preset before start() for
    // the picture to be loaded there.
    user.preset("Qel Tools", "Mavrin", "FName_15", picture);
    start();
    ASSERT_TRUE(form3().pictureLoaded());
    const QRect frame = form3().frameGeometry();
    // Wider than the picture means that the window has grown. Without this check the centring
    // below could pass on the smaller window as first shown.
    EXPECT_GT(frame.width(), 600);
    EXPECT_LE(std::abs(frame.center().x() - 512), 1);
    EXPECT_LE(std::abs(frame.center().y() - 384), 1);
}

TEST_F(Form1Fixture, LeavingFromThePuzzleStoresEveryPerUserKeyInOneReplace) {
    user.preset("Qel Tools", "Mavrin", "Game_Num", "1");
    start();
    ASSERT_TRUE(form3().isVisible());
    // Forgets whatever start-up saved, so that only the saves made on leaving are counted.
    user.saves.clear();
    user.batches.clear();
    form3().close();
    QTest::qWait(250);
    // One replace of the per-user file, never the puzzle's keys first and the others after.
    ASSERT_EQ(user.batches.size(), 1u);
    std::vector<QString> keys;
    for (const MemoryUserSettings::Save& save : user.batches[0]) keys.push_back(save.key);
    // The order of the keys within the batch does not matter, only which ones are there, so they
    // are sorted before comparing.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<QString>{"Game_Num", "Preview", "Symbols", "VS_Value"}));
    // As many saves as keys in the single batch, so no key was also saved on its own.
    EXPECT_EQ(user.saves.size(), 4u);
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), "1");
}

TEST_F(Form1Fixture, SwitchingToThePuzzleHidesTheMainWindow) {
    Form1& f = start();
    f.OMenu_Click(0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(form3().isVisible());
    // The puzzle was loaded at start-up: its tool row is laid out and shows 00000.
    EXPECT_EQ(form3().timeBox()->shownText(), "00000");
    EXPECT_EQ(form3().label1()->text(), "100");
}

TEST_F(Form1Fixture, ThePuzzlesGame1SwitchesBackToTheMainWindow) {
    Form1& f = start();
    // The second round shows that both windows can be hidden and shown again, not just switched
    // once.
    for (int round = 0; round < 2; ++round) {
        f.OMenu_Click(0);
        ASSERT_TRUE(form3().isVisible()) << round;
        ASSERT_FALSE(f.isVisible());
        form3().oMenu(0)->trigger();   // ゲーム１
        EXPECT_FALSE(form3().isVisible()) << round;
        EXPECT_TRUE(f.isVisible()) << round;
    }
    // Closing the main window now stores Game_Num "0"; the hidden puzzle stores its zoom.
    f.close();
    // The value follows the window that is open when the program ends, not the one used in
    // between.
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), "0");
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "VS_Value"), "100");
    // The delayed close belongs to leaving from the puzzle. Here the main window closes directly,
    // so the timer must not be running.
    EXPECT_FALSE(f.timer2()->isActive());
}

TEST_F(Form1Fixture, SwitchingToTheColourTileGameEndsAPuzzleGameWithoutAMessage) {
    QImage picture(400, 320, QImage::Format_RGB32);
    picture.fill(qRgb(30, 120, 200));
    const QString path = dir.file("photo.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    user.preset("Qel Tools", "Mavrin", "Game_Num", "1");
    user.preset("Qel Tools", "Mavrin", "FName_15", path);
    Form1& f = start();
    Form3& w = form3();
    ASSERT_TRUE(w.pictureLoaded());
    // Releasing the mouse on the start face and one timer tick bring the puzzle game to its
    // running state.
    w.Image3_MouseUp(Qt::LeftButton);
    w.Timer1_Timer();
    // Without this the check after the switch would pass even if no game had ever begun.
    ASSERT_TRUE(w.game().running());
    w.OMenu_Click(0);
    EXPECT_FALSE(w.game().running());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    // Back again: the whole picture, the ready face and 00000; picture and zoom kept.
    f.OMenu_Click(0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.pictureLoaded());
    EXPECT_FALSE(w.board()->piecesShown());
    EXPECT_EQ(w.faceShown(), 0);
    EXPECT_EQ(w.timeBox()->shownText(), "00000");
}

TEST_F(Form1Fixture, ScoreDrawsOnlyChangedPositions) {
    Form1& f = start();
    DigitBox* box = f.scoreBox();
    std::vector<int> before(8);
    // Start-up has already drawn the digits, so the counts are noted first and only a later change
    // counts.
    for (int p = 0; p < 8; ++p) before[p] = box->pictureChanges(p);
    f.Score();   // the same score again
    for (int p = 0; p < 8; ++p) EXPECT_EQ(box->pictureChanges(p), before[p]) << p;
}

TEST_F(Form1Fixture, ClockTicksRedrawTheTime) {
    Form1& f = start();
    f.Timer1_Timer(0);   // idle: the clock stands
    EXPECT_EQ(f.timeBox()->shownText(), "00000");
    // A game has to be under way before a tick counts: the same call left the time at 00000 while
    // idle.
    dealNow();
    f.Timer1_Timer(0);
    EXPECT_EQ(f.timeBox()->shownText(), "00001");
    // Position 4 is the last of the five, the units digit, so positions count from the left.
    EXPECT_EQ(f.timeBox()->glyphAt(4), 1);
}

TEST_F(Form1Fixture, VolumeAndResetFromTheMenuBar) {
    Form1& f = start();
    f.menu(2)->trigger();
    EXPECT_EQ(launcher.calls, 1);
    EXPECT_TRUE(dialogs.messages.empty());
    // With no volume control to start the player is told what to install, once for both windows.
    launcher.result = false;
    f.menu(2)->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(Launcher::missingNotice()));
    form3().TMenu_Click(static_cast<int>(P3TMenu::Volume));
    // The third try is still made, though it stays silent: only the notice is held back after the
    // first time, not the launch. The puzzle's own menu item shares that memory with the main
    // window.
    EXPECT_EQ(launcher.calls, 3);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // A title of its own makes the reset visible. Afterwards the title names the size but has no
    // greeting, which belongs to start-up.
    f.setWindowTitle("x");
    f.menu(3)->trigger();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mavrin V3.0 [小]"));
}

TEST_F(Form1Fixture, ExitClosesThroughTheShutDown) {
    Form1& f = start();
    f.fMenu(4)->trigger();
    EXPECT_FALSE(f.isVisible());
    // The menu item must take the same way out as closing the window, or the options and Game_Num
    // would not be stored.
    EXPECT_EQ(shared("Snd"), "True");
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Game_Num"), "0");
}

TEST_F(Form1Fixture, MenuClickLeavesCheckMarksToTheHandler) {
    Form1& f = start();
    // Qt flips a checkable action by itself before it emits triggered. If the handler then flipped
    // it too, the two would cancel out and the mark would stay as it was; trigger() takes that
    // whole path, which a direct OMenu_Click does not.
    f.oMenu(9)->trigger();
    EXPECT_TRUE(f.oMenu(9)->isChecked());
    f.oMenu(9)->trigger();
    EXPECT_FALSE(f.oMenu(9)->isChecked());
}

TEST_F(Form1Fixture, SettingsFileChoice) {
    Form1& f = start();
    // Cancelled: nothing written, nothing said.
    f.OMenu_Click(13);
    // No answer was prepared, so the dialog comes back as cancelled. The ASSERT protects the
    // access to the first request below.
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("INIﾌｧｲﾙ|*.ini|すべてのﾌｧｲﾙ|*.*||"));
    EXPECT_EQ(dialogs.fileRequests[0].flags, 4);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(shared("Config"), "<none>");
    // A file that does not exist is refused with a message.
    dialogs.answerFile(dir.file("missing.ini"));
    f.OMenu_Click(13);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("ﾌｧｲﾙが存在しません"));
    EXPECT_EQ(dialogs.messages[0].style, mb::OKOnly | mb::Critical);
    EXPECT_EQ(shared("Config"), "<none>");
    // A folder is refused the same way.
    dialogs.answerFile(dir.path());
    f.OMenu_Click(13);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(shared("Config"), "<none>");
    // An existing file is written to Config and shown first next time.
    const QString chosen = dir.write("other.ini", "[Color1]\r\n");
    dialogs.answerFile(chosen);
    f.OMenu_Click(13);
    EXPECT_EQ(shared("Config"), chosen);
    f.OMenu_Click(13);
    // The start name comes from the Config just stored, so the last request must carry the full
    // path chosen before.
    EXPECT_EQ(dialogs.fileRequests.back().initialName, chosen);
}

TEST_F(Form1Fixture, SettingsFileChoiceThatCannotBeStoredIsRefusedAloud) {
    Form1& f = start();
    const QString first = dir.write("first.ini", "[Color1]\r\n");
    dialogs.answerFile(first);
    f.OMenu_Click(13);
    // A stored Config is needed first, since the refusals below must leave exactly this value in
    // place.
    ASSERT_EQ(shared("Config"), first);
    const QByteArray before = dir.read("QelWin32.ini");
    // A name Shift-JIS cannot hold would be stored as another name: refused, Config kept.
    QDir(dir.path()).mkpath(QStringLiteral("réglages"));
    const QString accented = dir.write(QStringLiteral("réglages/Mavrin.ini"), "[Color1]\r\n");
    dialogs.answerFile(accented);
    f.OMenu_Click(13);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // This notice ends with the chosen file's name and the later one with the shared INI's path,
    // which tells the two refusals apart.
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(accented));
    EXPECT_EQ(dialogs.messages[0].style, mb::OKOnly | mb::Critical);
    // The whole file is compared, so a refused name may not change any other line either.
    EXPECT_EQ(dir.read("QelWin32.ini"), before);
    // A shared INI that cannot be written says so instead of pretending.
    QFile::setPermissions(paths.sharedIni, QFileDevice::ReadOwner);
    dialogs.answerFile(dir.write("second.ini", "[Color1]\r\n"));
    f.OMenu_Click(13);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.endsWith(paths.sharedIni));
    EXPECT_EQ(shared("Config"), first);
    QFile::setPermissions(paths.sharedIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(Form1Fixture, PreviewAndSymbolsAreKeptPerUser) {
    Form1& f = start();
    // Preview starts on and Symbols off; triggering both moves each away from its default, so the
    // second start cannot pass on defaults alone.
    EXPECT_TRUE(f.extras().preview->isChecked());
    EXPECT_FALSE(f.extras().symbols->isChecked());
    f.extras().preview->trigger();
    f.extras().symbols->trigger();
    f.close();
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Preview"), "False");
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Symbols"), "True");
    // The closing keys went in one batch.
    ASSERT_FALSE(user.batches.empty());
    // At least Preview, Symbols, Game_Num and the puzzle's zoom. The bound is open upwards, so
    // further keys in the batch do not break the test.
    EXPECT_GE(user.batches.back().size(), 4u);
    // Starting again reads the stored choices back, which proves that the spelling written is also
    // the one understood.
    Form1& again = start();
    EXPECT_FALSE(again.extras().preview->isChecked());
    EXPECT_TRUE(again.extras().symbols->isChecked());
}

}  // namespace
