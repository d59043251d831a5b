// Dealing, removing groups, undo, palettes and captions in the main window.
#include "form1fixture.h"

#include "boardview.h"
#include "digitbox.h"
#include "startface.h"
#include "tilesmodel.h"

#include <QAction>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// The first cell that has a neighbour of its colour, or -1.
int cellWithPartner(const tiles::TileBoard& b) {
    for (int i = 0; i < b.size(); ++i) {
        if (!b[i].occupied) continue;
        if (b.hasRight(i) && b[i + 1].occupied && b[i + 1].color == b[i].color) return i;
        if (b.hasDown(i) && b[i + b.side()].occupied && b[i + b.side()].color == b[i].color) return i;
    }
    return -1;
}

int loneCell(const tiles::TileBoard& b) {
    for (int i = 0; i < b.size(); ++i)
        if (b[i].occupied && tiles::findGroup(b, i).size() == 1) return i;
    return -1;
}

TEST_F(Form1Fixture, DealShowsEveryCellAndRuns) {
    Form1& f = start();
    dealNow();
    EXPECT_EQ(shownCells(), 121);
    EXPECT_EQ(f.game().board().side(), 11);
    EXPECT_EQ(f.fMenu(0)->text(), QStringLiteral("GiveUp(&G)"));
    EXPECT_TRUE(f.fMenu(1)->isEnabled());
    EXPECT_TRUE(f.timer1(0)->isActive());
    EXPECT_TRUE(f.startFace(1)->isVisible());
    EXPECT_FALSE(f.startFace(0)->isVisible());
    EXPECT_FALSE(f.board()->coverShown());
    EXPECT_TRUE(f.board()->hasBackground());
    EXPECT_EQ(f.game().playState(), 0);
    // Squares sit edge to edge in rows of eleven, below the bar, inside the window.
    const auto& cells = f.board()->cells();
    EXPECT_EQ(cells[1].rect.left(), cells[0].rect.right() + 1);
    EXPECT_EQ(cells[11].rect.top(), cells[0].rect.bottom() + 1);
    EXPECT_GT(cells[0].rect.top(), f.scoreBox()->geometry().bottom());
    EXPECT_LE(cells[120].rect.bottom(), f.board()->height());
    EXPECT_LE(f.frameGeometry().height(), 768);
    // Every square wears a colour of the pale built-in palette and a piece picture.
    for (const CellView& c : cells) {
        const int32_t bgr = c.color.red() | c.color.green() << 8 | c.color.blue() << 16;
        EXPECT_TRUE(tiles::ColorPalette::pale().find(bgr).has_value());
        ASSERT_NE(c.picture, nullptr);
        EXPECT_FALSE(c.picture->isNull());
    }
}

// The cells of a deal appear one per turn of the event loop; what arrives meanwhile is refused.
TEST_F(Form1Fixture, InputDuringTheRevealIsRefused) {
    Form1& f = start();
    f.steps().setImmediate(false);
    // The deal's number is the first draw of the random source; the board follows from it.
    std::mt19937 copy = rng;
    std::mt19937 fromNumber(static_cast<uint32_t>(copy()));
    tiles::TileBoard expected;
    tiles::deal(expected, 0, tiles::ColorPalette::pale(), fromNumber);
    int tries = 0;
    // Arrives while the deal lets events run: a second deal, a reset, a size, a give-up.
    QTimer::singleShot(0, [&] {
        ++tries;
        f.Image3_MouseDown(0, Qt::LeftButton);
        f.Menu_Click(3);
        f.OMenu_Click(4);
        f.FMenu_Click(0);
        f.Img1_DblClick(0);
    });
    dealNow();
    EXPECT_LT(shownCells(), 121) << "the cells are still being revealed";
    EXPECT_TRUE(f.game().busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.steps().playing(); }, 20000));
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(f.game().board(), expected);
    EXPECT_EQ(f.game().options().sizeMode, 0);
    EXPECT_TRUE(f.oMenu(3)->isChecked());
    EXPECT_FALSE(f.oMenu(4)->isChecked());
    EXPECT_EQ(f.fMenu(0)->text(), QStringLiteral("GiveUp(&G)"));
    EXPECT_EQ(shownCells(), 121);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A command the game refuses while the cells are revealed changes nothing on screen: the reset
// leaves the window, its title and the cells as they were, and the colour set and the symbols
// neither show the whole board at once nor change their check marks.
TEST_F(Form1Fixture, ARefusedCommandDuringTheRevealChangesNothingOnScreen) {
    Form1& f = start();
    f.steps().setImmediate(false);
    bool looked = false;
    QTimer::singleShot(0, [&] {
        const QSize size = f.size();
        const QString title = f.windowTitle();
        const int shown = shownCells();
        const tiles::TileOptions options = f.game().options();
        f.Menu_Click(static_cast<int>(MenuItem::Reset));
        EXPECT_EQ(f.size(), size);
        EXPECT_EQ(f.windowTitle(), title);
        EXPECT_EQ(shownCells(), shown);
        f.OMenu_Click(static_cast<int>(OMenuItem::Vivid));
        EXPECT_EQ(shownCells(), shown);
        EXPECT_EQ(f.oMenu(static_cast<int>(OMenuItem::Vivid))->isChecked(), options.vivid);
        f.extras().symbols->trigger();
        EXPECT_EQ(shownCells(), shown);
        EXPECT_EQ(f.extras().symbols->isChecked(), options.symbols);
        EXPECT_EQ(f.game().options().symbols, options.symbols);
        EXPECT_EQ(f.game().options().vivid, options.vivid);
        EXPECT_TRUE(f.game().busy());
        looked = true;
    });
    dealNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.steps().playing(); }, 20000));
    EXPECT_TRUE(looked);
    EXPECT_EQ(shownCells(), 121);
    EXPECT_TRUE(f.game().running());
    // Once the board is whole the same commands are taken.
    f.extras().symbols->trigger();
    EXPECT_TRUE(f.game().options().symbols);
}

TEST_F(Form1Fixture, SizeItemDealsThatSizeAtOnce) {
    Form1& f = start();
    dealNow();
    f.OMenu_Click(4);
    EXPECT_EQ(f.game().options().sizeMode, 1);
    EXPECT_EQ(shownCells(), 225);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(f.oMenu(4)->isChecked());
    EXPECT_FALSE(f.oMenu(3)->isChecked());
}

TEST_F(Form1Fixture, StartButtonIsDeadForThreeSecondsAfterADeal) {
    Form1& f = start();
    dealNow();
    EXPECT_FALSE(f.startFace(1)->isEnabled());
    // A press on the dead face does not deal again.
    const auto before = f.game().board();
    QTest::mouseClick(f.startFace(1), Qt::LeftButton);
    EXPECT_EQ(f.game().board(), before);
    ASSERT_TRUE(f.timer1(1) && f.timer1(1)->isActive());
    EXPECT_EQ(f.timer1(1)->interval(), 3000);
    f.Timer1_Timer(1);
    EXPECT_TRUE(f.startFace(0)->isEnabled());
    EXPECT_TRUE(f.startFace(1)->isEnabled());
}

// The wait of an earlier deal that ends while a later one is revealed leaves the button dead:
// the later board has three seconds of its own.
TEST_F(Form1Fixture, TheStartButtonWaitsForTheLatestDeal) {
    Form1& f = start();
    dealNow();
    ASSERT_TRUE(f.timer1(1)->isActive());
    f.steps().setImmediate(false);
    bool looked = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(f.game().busy());
        f.Timer1_Timer(1);
        EXPECT_FALSE(f.startFace(0)->isEnabled());
        EXPECT_FALSE(f.startFace(1)->isEnabled());
        looked = true;
    });
    f.OMenu_Click(static_cast<int>(OMenuItem::Medium));   // deals at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.steps().playing(); }, 20000));
    EXPECT_TRUE(looked);
    EXPECT_FALSE(f.startFace(1)->isEnabled());
    ASSERT_TRUE(f.timer1(1)->isActive());
    EXPECT_EQ(f.timer1(1)->interval(), 3000);
    f.Timer1_Timer(1);
    EXPECT_TRUE(f.startFace(1)->isEnabled());
}

TEST_F(Form1Fixture, GiveUpQuestionOnOtherButtons) {
    Form1& f = start();
    f.Image3_MouseDown(0, Qt::RightButton);   // idle: no question
    EXPECT_TRUE(dialogs.messages.empty());
    dealNow();
    f.Image3_MouseDown(1, Qt::RightButton);   // answered No by default
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Give Up");
    EXPECT_EQ(dialogs.messages[0].style, mb::YesNo | mb::Question | mb::DefaultButton2);
    EXPECT_EQ(dialogs.messages[0].title, "Mavrin");
    EXPECT_EQ(f.fMenu(0)->text(), QStringLiteral("GiveUp(&G)"));
    dialogs.answerBox(mb::Yes);
    f.FMenu_Click(0);   // the menu item asks the same question
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(f.fMenu(0)->text(), QStringLiteral("ｽﾀｰﾄ(&S)"));
    EXPECT_FALSE(f.fMenu(1)->isEnabled());
    EXPECT_FALSE(f.timer1(0)->isActive());
    EXPECT_TRUE(f.startFace(0)->isVisible());
    EXPECT_EQ(f.board()->height(), f.scoreBox()->geometry().bottom() + 1);
}

TEST_F(Form1Fixture, DoubleClickRemovesTheGroupAndScores) {
    Form1& f = start();
    dealNow();
    const tiles::TileBoard before = f.game().board();
    const int cell = cellWithPartner(before);
    ASSERT_GE(cell, 0);
    const auto group = tiles::findGroup(before, cell);
    sound.clear();
    f.Img1_DblClick(cell);
    EXPECT_EQ(f.game().board().occupiedCount(), 121 - static_cast<int>(group.size()));
    EXPECT_EQ(shownCells(), 121 - static_cast<int>(group.size()));
    EXPECT_GE(f.game().score(), tiles::groupGain(static_cast<int>(group.size())));
    EXPECT_EQ(f.scoreBox()->shownText(), QString::fromStdString(tiles::scoreText(f.game().score())));
    EXPECT_EQ(f.game().history().size(), 1u);
    EXPECT_TRUE(sound.calls.empty());   // no sound files set: nothing to play
    EXPECT_EQ(f.game().playState(), 0);
    EXPECT_FALSE(f.game().busy());
}

// A removal's close-up is drawn step by step while PlayState is 2; another double-click, an
// undo or a give-up meanwhile changes nothing.
TEST_F(Form1Fixture, ARemovalIsDrawnStepByStepAndRefusesCommandsMeanwhile) {
    Form1& f = start();
    dealNow();
    f.steps().setImmediate(false);
    const int column = oneColourFirstColumn();
    const tiles::TileBoard& b = f.game().board();
    const tiles::TileBoard before = f.game().board();
    f.Img1_DblClick(column);
    EXPECT_EQ(f.game().playState(), tiles::Removing);
    f.Img1_DblClick(b.index(0, 1));
    f.FMenu_Click(static_cast<int>(FMenuItem::Undo));
    f.Image3_MouseDown(0, Qt::RightButton);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.steps().playing(); }, 20000));
    EXPECT_EQ(f.game().playState(), 0);
    EXPECT_EQ(f.game().history().size(), 1u);
    EXPECT_EQ(f.game().board().occupiedCount(), before.occupiedCount() - b.side());
    EXPECT_TRUE(f.game().running());
}

TEST_F(Form1Fixture, RemovalPlaysItsSoundsInOrderOnlyWithSoundOn) {
    dir.write("s3.wav", "x");
    dir.write("s4.wav", "x");
    dir.write("s5.wav", "x");
    writeSettings("[Sound]\r\nSnd_3=" + dir.file("s3.wav").toUtf8() + "\r\nSnd_4=s4.wav\r\nSnd_5=" +
                  dir.file("s5.wav").toUtf8() + "\r\n");
    Form1& f = start();
    dealNow();
    const int cell = cellWithPartner(f.game().board());
    tiles::TileBoard copy = f.game().board();
    int32_t s = 0;
    const auto expected = tiles::removeGroup(copy, cell, s);
    sound.clear();
    f.Img1_DblClick(cell);
    ASSERT_EQ(sound.calls.size(), expected.sounds.size());
    EXPECT_EQ(sound.calls[0].name, dir.file("s3.wav"));
    for (std::size_t k = 0; k < expected.sounds.size(); ++k) {
        const QString want = expected.sounds[k] == tiles::SoundRemove ? dir.file("s3.wav")
                             : expected.sounds[k] == tiles::SoundFall ? dir.file("s4.wav")   // found by the search
                                                                       : dir.file("s5.wav");
        EXPECT_EQ(sound.calls[k].name, want) << k;
        EXPECT_EQ(sound.calls[k].flags, snd::ASYNC | snd::NOWAIT) << k;
    }
    // Events without a sound file stay silent instead of cutting off the one before.
    writeSettings("[Sound]\r\nSnd_3=" + dir.file("s3.wav").toUtf8() + "\r\n");
    f.OMenu_Click(3);
    sound.clear();
    f.Img1_DblClick(cellWithPartner(f.game().board()));
    ASSERT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(sound.calls[0].name, dir.file("s3.wav"));
    // Sound off: silence.
    f.OMenu_Click(11);
    sound.clear();
    f.Img1_DblClick(cellWithPartner(f.game().board()));
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(Form1Fixture, LoneTileChangesNothing) {
    Form1& f = start();
    dealNow();
    const int cell = loneCell(f.game().board());
    ASSERT_GE(cell, 0);
    const auto before = f.game().board();
    sound.clear();
    f.Img1_DblClick(cell);
    EXPECT_EQ(f.game().board(), before);
    EXPECT_EQ(f.game().score(), 0);
    EXPECT_TRUE(f.game().history().empty());
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_EQ(f.game().playState(), 0);
}

TEST_F(Form1Fixture, UndoGoesBackToTheDeal) {
    Form1& f = start();
    dealNow();
    const tiles::TileBoard dealt = f.game().board();
    int moves = 0;
    for (int k = 0; k < 5; ++k) {
        const int cell = cellWithPartner(f.game().board());
        if (cell < 0) break;
        f.Img1_DblClick(cell);
        ++moves;
    }
    ASSERT_GT(moves, 1);
    ASSERT_GT(f.game().score(), 0);
    for (int k = 0; k < moves; ++k) f.fMenu(1)->trigger();
    EXPECT_EQ(f.game().board(), dealt);
    EXPECT_EQ(f.game().score(), 0);
    EXPECT_EQ(f.scoreBox()->shownText(), "00000000");
    EXPECT_EQ(shownCells(), 121);
    // An empty history: Undo does nothing and stays enabled.
    f.fMenu(1)->trigger();
    EXPECT_EQ(f.game().board(), dealt);
    EXPECT_TRUE(f.fMenu(1)->isEnabled());
}

TEST_F(Form1Fixture, UndoAfterPaletteSwitchUsesTheNewColours) {
    Form1& f = start();
    dealNow();
    const int cell = cellWithPartner(f.game().board());
    f.Img1_DblClick(cell);
    f.OMenu_Click(10);   // pale -> vivid
    EXPECT_TRUE(f.oMenu(10)->isChecked());
    for (int i = 0; i < f.game().board().size(); ++i) {
        if (f.game().board()[i].occupied) {
            EXPECT_TRUE(tiles::ColorPalette::vivid().find(f.game().board()[i].color).has_value()) << i;
        }
    }
    f.FMenu_Click(1);
    for (int i = 0; i < f.game().board().size(); ++i)
        EXPECT_TRUE(tiles::ColorPalette::vivid().find(f.game().board()[i].color).has_value()) << i;
    EXPECT_EQ(f.game().board().occupiedCount(), 121);
}

TEST_F(Form1Fixture, TitleNamesPieceAndColourUnderTheMouse) {
    writeSettings("[Icon]\r\nIcon_1=\x8f\x97\x89\xa4\r\nIcon_4=\xb6\xde\xdd\r\n");   // 女王 and ｶﾞﾝ in CP932
    Form1& f = start();
    dealNow();
    const auto& b = f.game().boardForTest();
    const int queen = 60;
    ASSERT_EQ(b[queen].pieceType, 1);
    const QPoint centre = f.board()->cells()[queen].rect.center();
    QTest::mouseMove(f.board(), centre);
    QMouseEvent move(QEvent::MouseMove, centre, f.board()->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.board(), &move);
    const QString colour = QString::fromStdString(f.game().palette().name(f.game().palette().col(b[queen].color)));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mavrin V3.0 - 女王 / ") + colour + " -");
    f.Img1_MouseMove(28);
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Mavrin V3.0 - ｶﾞﾝ / ")));
}

TEST_F(Form1Fixture, BadSettingsFallBackQuietly) {
    dir.write("notes.txt", "not a picture");
    QDir(dir.path()).mkpath("afolder");
    writeSettings("[Color1]\r\n1C=red;abc\r\n2C=no semicolon\r\n[Icon]\r\nIcon_11=" + dir.file("notes.txt").toUtf8() +
                  "\r\nIcon_12=" + dir.file("afolder").toUtf8() + "\r\n[Bmp]\r\nBmp_1=" + dir.file("afolder").toUtf8() +
                  "\r\n[Sound]\r\nSnd_3=/nowhere/missing.wav\r\n");
    Form1& f = start();
    dealNow();
    EXPECT_EQ(shownCells(), 121);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(f.game().palette(), tiles::ColorPalette::pale());
    EXPECT_FALSE(f.resources().pictureFromFile[0]);
    EXPECT_FALSE(f.resources().imgDef[0].isNull());
    EXPECT_TRUE(f.resources().soundFiles[tiles::SoundRemove].isEmpty());
    EXPECT_TRUE(f.board()->hasBackground());
}

TEST_F(Form1Fixture, SettingsPaletteAndPicturesAreUsed) {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(dir.file("queen.bmp"), "BMP");
    QByteArray s = "[Color1]\r\n";
    for (int i = 1; i <= 9; ++i) s += QByteArray::number(i) + "C=c" + QByteArray::number(i) + ";" + QByteArray::number(i * 1000) + "\r\n";
    s += "[Icon]\r\nIcon_11=" + dir.file("queen.bmp").toUtf8() + "\r\n";
    writeSettings(s);
    Form1& f = start();
    dealNow();
    EXPECT_EQ(f.game().palette().color(8), 9000);
    EXPECT_EQ(f.game().palette().name(0), "c1");
    ASSERT_TRUE(f.resources().pictureFromFile[0]);
    EXPECT_EQ(f.board()->cells()[60].picture->pixelColor(2, 2), QColor(Qt::red));
}

// A deal never waits for its pictures: it is dealt and shown at once, our own pieces and no
// background standing in; the pictures are put in place as they come, and a later deal at the
// same size takes them at once.
TEST_F(Form1Fixture, ADealGoesOnWhileItsPicturesAreDecoded) {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(dir.file("queen.bmp"), "BMP");
    QImage blue(64, 64, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    blue.save(dir.file("back.bmp"), "BMP");
    writeSettings("[Icon]\r\nIcon_11=" + dir.file("queen.bmp").toUtf8() + "\r\n[Bmp]\r\nBmp_1=" +
                  dir.file("back.bmp").toUtf8() + "\r\n");
    Form1& f = start();
    f.Image3_MouseDown(0, Qt::LeftButton);
    EXPECT_EQ(shownCells(), 121);
    EXPECT_GT(pictures.waiting(), 0);
    EXPECT_FALSE(f.resources().pictureFromFile[0]);
    EXPECT_FALSE(f.resources().imgDef[0].isNull());   // our own queen meanwhile
    EXPECT_FALSE(f.board()->hasBackground());

    waitForPictures();
    ASSERT_TRUE(f.resources().pictureFromFile[0]);
    EXPECT_EQ(f.resources().imgDef[0].pixelColor(2, 2), QColor(Qt::red));
    ASSERT_TRUE(f.board()->hasBackground());
    EXPECT_EQ(f.resources().imgDef[14].pixelColor(4, 4), QColor(Qt::blue));

    // Given up and dealt again at the same size: nothing left to wait for.
    f.FMenu_Click(0);
    f.Image3_MouseDown(0, Qt::LeftButton);
    EXPECT_EQ(pictures.waiting(), 0);
    EXPECT_TRUE(f.resources().pictureFromFile[0]);
    EXPECT_TRUE(f.board()->hasBackground());
}

}  // namespace
