// The special ability in the main window: frames, name view, the exchange, the cancel, the
// cost notice and the borrow item.
#include "form1fixture.h"

#include "boardview.h"
#include "digitbox.h"
#include "tilesmodel.h"

#include <QAction>
#include <QtTest/QTest>

namespace {

class AbilityWindow : public Form1Fixture {
protected:
    // A dealt board whose squares are coloured by column, so neighbours across differ.
    Form1& dealt(const QByteArray& shared = QByteArray()) {
        dir.write("pick.wav", "x");
        dir.write("use.wav", "x");
        writeSettings("[Sound]\r\nSnd_13=pick.wav\r\nSnd_26=use.wav\r\n[Icon]\r\nIcon_1=\x8f\x97\x89\xa4\x97\x6c\r\n");
        if (!shared.isEmpty()) dir.write("QelWin32.ini", shared + "Config=Mavrin.ini\r\n");
        Form1& f = start();
        dealNow();
        tiles::TileBoard& b = f.game().boardForTest();
        for (int i = 0; i < b.size(); ++i) b[i].color = f.game().palette().color(b.column(i) % 9);
        return f;
    }
    // Right, left or other press on a cell, through the board view as the mouse gives it.
    void press(Form1& f, int cell, Qt::MouseButton button) {
        QTest::mouseClick(f.board(), button, Qt::NoModifier, f.board()->cells()[cell].rect.center());
    }
    const CellView& view(Form1& f, int cell) { return f.board()->cells()[cell]; }
};

TEST_F(AbilityWindow, PickFramesExchangeSwapsAndSpends) {
    Form1& f = dealt();
    tiles::TileBoard& b = f.game().boardForTest();
    const int pawn = b.index(5, 5);
    b[pawn].pieceType = 3;
    b[pawn + 1].pieceType = 6;
    sound.clear();
    press(f, pawn, Qt::RightButton);
    ASSERT_EQ(f.game().playState(), tiles::ChoosingTarget);
    ASSERT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(sound.calls[0].name, dir.file("pick.wav"));
    EXPECT_EQ(view(f, pawn).frameColor, QColor(0, 0, 255));
    for (int t : {pawn - 11, pawn - 1, pawn + 1, pawn + 11}) EXPECT_EQ(view(f, t).frameColor, QColor(255, 0, 0)) << t;
    EXPECT_FALSE(view(f, pawn + 2).frameColor.isValid());
    // A left click beside the targets or on the piece itself changes nothing.
    press(f, pawn + 2, Qt::LeftButton);
    press(f, pawn, Qt::LeftButton);
    EXPECT_EQ(f.game().playState(), tiles::ChoosingTarget);

    auto shown = [](int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
    const QColor left = shown(b[pawn].color), right = shown(b[pawn + 1].color);
    ASSERT_NE(left, right);
    sound.clear();
    press(f, pawn + 1, Qt::LeftButton);
    EXPECT_EQ(f.game().playState(), tiles::Ready);
    EXPECT_EQ(view(f, pawn).color, right);
    EXPECT_EQ(view(f, pawn + 1).color, left);
    EXPECT_EQ(view(f, pawn).picture, &f.resources().imgDef[tiles::pictureIndex(f.game().board()[pawn])]);
    EXPECT_EQ(tiles::pictureIndex(f.game().board()[pawn]), 5);   // type 3 after use
    ASSERT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(sound.calls[0].name, dir.file("use.wav"));   // the knight on the target square
    for (const CellView& v : f.board()->cells()) EXPECT_FALSE(v.frameColor.isValid());
    // Spent: another pick of it does nothing at all.
    sound.clear();
    press(f, pawn, Qt::RightButton);
    EXPECT_EQ(f.game().playState(), tiles::Ready);
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    // Undo takes it back.
    f.fMenu(FMenuItem::Undo)->trigger();
    EXPECT_EQ(view(f, pawn).color, left);
    EXPECT_EQ(f.game().board()[pawn].abilityUsed, 0);
}

TEST_F(AbilityWindow, PickingAPieceTakesAwayTheGroupOutline) {
    Form1& f = dealt();
    tiles::TileBoard& b = f.game().boardForTest();
    const int pawn = b.index(5, 5);
    b[pawn].pieceType = 3;
    // The pointer rests on the piece: its column is outlined as a group.
    f.Img1_MouseMove(pawn);
    ASSERT_FALSE(f.board()->outline().empty());
    press(f, pawn, Qt::RightButton);
    ASSERT_EQ(f.game().playState(), tiles::ChoosingTarget);
    // The outline would hide the blue frame of the piece and the red ones of its targets.
    EXPECT_TRUE(f.board()->outline().empty());
    EXPECT_EQ(view(f, pawn).frameColor, QColor(0, 0, 255));
}

TEST_F(AbilityWindow, NameViewShowsTwoCharactersAndCancelRestores) {
    Form1& f = dealt("[Mavrin]\r\nView=True\r\n");
    tiles::TileBoard& b = f.game().boardForTest();
    const int pawn = b.index(5, 5);
    b[pawn].pieceType = 2;
    const int queen = b.index(0, 0);
    b[queen].pieceType = 1;
    const int spent = b.index(0, 1);
    b[spent].pieceType = 1;
    b[spent].abilityUsed = 1;
    press(f, pawn, Qt::RightButton);
    ASSERT_EQ(f.game().playState(), tiles::ChoosingTarget);
    EXPECT_EQ(view(f, queen).caption, QStringLiteral("女王"));
    EXPECT_FALSE(view(f, queen).pictureShown);
    EXPECT_EQ(view(f, queen).captionColor, QColor(Qt::black));
    EXPECT_EQ(view(f, spent).captionColor, QColor(0, 128, 0));
    EXPECT_TRUE(view(f, pawn).pictureShown);
    EXPECT_TRUE(view(f, pawn - 12).pictureShown);   // a diagonal target keeps its picture
    // The borrow item cannot be ticked while a target is chosen.
    f.oMenu(OMenuItem::Borrow)->trigger();
    EXPECT_FALSE(f.oMenu(OMenuItem::Borrow)->isChecked());
    // A right click on a name does nothing; one on a target cancels.
    press(f, queen, Qt::RightButton);
    EXPECT_EQ(f.game().playState(), tiles::ChoosingTarget);
    press(f, pawn - 12, Qt::RightButton);
    EXPECT_EQ(f.game().playState(), tiles::Ready);
    for (int i = 0; i < b.size(); ++i) {
        EXPECT_TRUE(view(f, i).caption.isEmpty()) << i;
        EXPECT_TRUE(view(f, i).pictureShown) << i;
        EXPECT_FALSE(view(f, i).frameColor.isValid()) << i;
    }
    EXPECT_EQ(f.game().score(), 0);
}

TEST_F(AbilityWindow, CostNoticeAndBorrowing) {
    Form1& f = dealt();
    tiles::TileBoard& b = f.game().boardForTest();
    const int queen = b.index(5, 5);
    b[queen].pieceType = 1;
    press(f, queen, Qt::RightButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("特殊能力を使うには、4000点以上の得点が必要です！"));
    EXPECT_EQ(dialogs.messages[0].style, mb::OKOnly | mb::Exclamation);
    EXPECT_EQ(f.game().playState(), tiles::Ready);
    // On credit: the score goes below zero and the borrow item dies, keeping its tick.
    f.oMenu(OMenuItem::Borrow)->trigger();
    ASSERT_TRUE(f.oMenu(OMenuItem::Borrow)->isChecked());
    press(f, queen, Qt::RightButton);
    ASSERT_EQ(f.game().playState(), tiles::ChoosingTarget);
    press(f, queen + 1, Qt::LeftButton);
    EXPECT_EQ(f.game().score(), -4000);
    EXPECT_EQ(f.scoreBox()->shownText(), "-0004000");
    EXPECT_FALSE(f.oMenu(OMenuItem::Borrow)->isEnabled());
    EXPECT_TRUE(f.oMenu(OMenuItem::Borrow)->isChecked());
    // Undo enables it again.
    f.fMenu(FMenuItem::Undo)->trigger();
    EXPECT_TRUE(f.oMenu(OMenuItem::Borrow)->isEnabled());
    EXPECT_EQ(f.scoreBox()->shownText(), "00000000");
}

}  // namespace
