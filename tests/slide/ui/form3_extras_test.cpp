// The puzzle window beyond its designed menus: more picture formats in the open dialog, the
// peek at the whole picture, the hint and the par.
#include "form3fixture.h"

#include "digitbox.h"
#include "hintsearch.h"
#include "parsearch.h"
#include "puzzletext.h"
#include "puzzleview.h"
#include "solver.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

namespace {

class Form3Extras : public Form3Fixture {
protected:
    // The puzzle shown with a 4 × 4 block picture open and a game running.
    Form3& running() {
        Form3& w = startPuzzle();
        openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
        w.Image3_MouseUp(Qt::LeftButton);
        EXPECT_TRUE(w.game().running());
        return w;
    }
    static QImage boardPixels(Form3& w) { return w.board()->grab().toImage(); }
    // A position next to the blank (a true neighbour).
    static int besideBlank(const Form3& w) {
        const slide::PuzzleBoard& b = w.game().board();
        return b.neighbour(b.blankPos(), b.blankPos() % 4 != 0 ? slide::Dir::Left : slide::Dir::Right);
    }
    static bool near(QRgb a, QRgb b, int tolerance) {
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
               std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }
};

TEST_F(Form3Extras, TheOpenDialogShowsThePictureEntriesInTheirOrder) {
    Form3& w = startPuzzle();
    w.FMenu_Click(0);   // cancelled
    ASSERT_EQ(probe.fileRequests.size(), 1u);
    const QString filter = probe.fileRequests[0].filter;
    EXPECT_EQ(filter, QString::fromStdString(slide::pictureFilter()));
    // The dialog shows the two entries in that order.
    EXPECT_EQ(qtFilterFrom(filter).split(QStringLiteral(";;")).size(), 2);
    EXPECT_TRUE(qtFilterFrom(filter).startsWith(QStringLiteral("ﾋﾟｸﾁｬｰﾌｧｲﾙ (*.BMP *.RLE *.WMF *.ico *.cur);;PNG / JPEG / GIF / SVG (")));
}

TEST_F(Form3Extras, PngAndJpegPicturesOpenByTheirContentAndPlay) {
    struct Case {
        const char* name;
        const char* format;
        int tolerance;   // JPEG is lossy
    };
    const QImage picture = blocks(400, 320, 4);
    for (const Case c : {Case{"photo.png", "PNG", 0}, Case{"photo.bmp", "JPEG", 24}, Case{"photo.gif", "PNG", 0}}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, c.format, 95));
        const QString path = dir.write(c.name, bytes);
        Form3& w = startPuzzle();
        openThroughDialog(path);
        ASSERT_TRUE(w.pictureLoaded()) << c.name;
        EXPECT_EQ(w.pictureSizeTw(), QSize(6000, 4800)) << c.name;
        w.Image3_MouseUp(Qt::LeftButton);
        ASSERT_TRUE(w.board()->piecesShown()) << c.name;
        // Each piece shows its own block of the picture.
        for (int k : {0, 5, 14}) {
            const QImage& piece = w.board()->piecePicture(k);
            EXPECT_TRUE(near(piece.pixel(piece.width() / 2, piece.height() / 2), blockColour(k), c.tolerance))
                << c.name << " piece " << k;
        }
        const int p = besideBlank(w);
        const int piece = w.game().board().pieceAt(p);
        clickPiece(piece);
        EXPECT_EQ(w.game().board().moveCount(), 1) << c.name;
        EXPECT_EQ(w.game().board().blankPos(), p) << c.name;
        shell.reset();
    }
}

TEST_F(Form3Extras, HoldingSpaceShowsTheWholePictureWhileTheClockGoesOnAndMovesWait) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    const QImage whole = boardPixels(w);   // the picture as it is drawn when no game runs
    w.Image3_MouseUp(Qt::LeftButton);
    const QImage pieces = boardPixels(w);
    ASSERT_NE(pieces, whole);

    QTest::keyPress(&w, Qt::Key_Space);
    EXPECT_TRUE(w.game().peeking());
    EXPECT_EQ(boardPixels(w), whole);
    // The clock goes on; a click on a piece next to the blank waits for the release.
    EXPECT_TRUE(w.timer1()->isActive());
    w.Timer1_Timer();
    EXPECT_EQ(w.timeBox()->shownText(), "00001");
    const int p = besideBlank(w);
    const auto before = w.game().board().pieces();
    w.Image4_MouseUp(w.game().board().pieceAt(p), Qt::LeftButton);
    EXPECT_EQ(w.game().board().pieces(), before);
    EXPECT_EQ(w.game().board().moveCount(), 0);
    // A held key repeats as release and press pairs marked as repeats: the peek goes on.
    for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
        QKeyEvent repeat(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(&w, &repeat);
    }
    EXPECT_TRUE(w.game().peeking());

    QTest::keyRelease(&w, Qt::Key_Space);
    EXPECT_FALSE(w.game().peeking());
    EXPECT_EQ(boardPixels(w), pieces);
    w.Image4_MouseUp(w.game().board().pieceAt(p), Qt::LeftButton);
    EXPECT_EQ(w.game().board().moveCount(), 1);
    EXPECT_TRUE(probe.messages.empty());
}

TEST_F(Form3Extras, HoldingTheMiddleButtonPeeksAndItsReleaseOnlyEndsThePeek) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    const QImage whole = boardPixels(w);
    w.Image3_MouseUp(Qt::LeftButton);
    const QImage pieces = boardPixels(w);
    const int k = w.game().board().pieceAt(0);
    QTest::mousePress(w.board(), Qt::MiddleButton, Qt::NoModifier, middleOf(k));
    EXPECT_EQ(boardPixels(w), whole);
    QTest::mouseRelease(w.board(), Qt::MiddleButton, Qt::NoModifier, middleOf(k));
    EXPECT_FALSE(w.game().peeking());
    EXPECT_EQ(boardPixels(w), pieces);
    // The release that ends the peek says nothing; a right click still tells whether the piece
    // is at home.
    EXPECT_TRUE(probe.messages.empty());
    QTest::mouseClick(w.board(), Qt::RightButton, Qt::NoModifier, middleOf(k));
    ASSERT_EQ(probe.messages.size(), 1u);
    EXPECT_TRUE(probe.messages[0].text.startsWith(QStringLiteral("Index: %1").arg(k + 1)));
    EXPECT_EQ(w.game().board().moveCount(), 0);
}

TEST_F(Form3Extras, APeekWithoutAGameOrPictureDoesNothing) {
    Form3& w = startPuzzle();
    QTest::keyPress(&w, Qt::Key_Space);   // no picture
    EXPECT_FALSE(w.game().peeking());
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    const QImage whole = boardPixels(w);
    QTest::keyPress(&w, Qt::Key_Space);   // no game
    EXPECT_FALSE(w.game().peeking());
    QTest::keyRelease(&w, Qt::Key_Space);
    EXPECT_EQ(boardPixels(w), whole);
    // A game that ends while the bar is held shows the whole picture and no peek is left over.
    w.Image3_MouseUp(Qt::LeftButton);
    QTest::keyPress(&w, Qt::Key_Space);
    w.Image3_MouseUp(Qt::RightButton);
    EXPECT_FALSE(w.game().peeking());
    w.Image3_MouseUp(Qt::LeftButton);
    EXPECT_FALSE(w.board()->peekShown());
}

TEST_F(Form3Extras, TheHintItemComesAfterTheDesignedMenus) {
    Form3& w = startPuzzle();
    EXPECT_EQ(w.menuBar()->actions().size(), 3);
    const QList<QAction*> items = w.tMenu(1)->menu()->actions();
    ASSERT_EQ(items.size(), 8);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i], w.oMenu(i)) << i;
    EXPECT_TRUE(items[6]->isSeparator());
    EXPECT_EQ(items[7], w.hintAction());
    EXPECT_EQ(w.hintAction()->text(), QStringLiteral("ヒント"));
    EXPECT_EQ(w.hintAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    EXPECT_TRUE(w.hintAction()->toolTip().contains(QStringLiteral("スペースキー")));
    EXPECT_TRUE(w.hintAction()->toolTip().contains(QStringLiteral("中ボタン")));
}

TEST_F(Form3Extras, TheHintMarksAPieceNextToTheBlankUntilTheNextMove) {
    Form3& w = running();
    // Without a request nothing is marked.
    EXPECT_EQ(w.board()->marked(), -1);
    w.hintAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.board()->marked() >= 0; }, 20000));
    const int piece = w.board()->marked();
    EXPECT_EQ(w.game().hintPiece(), piece);
    const slide::PuzzleBoard& b = w.game().board();
    EXPECT_TRUE(b.clickMoves(b.positionOf(piece)));
    // The outline is drawn round the piece; nothing else moved or counted.
    const QImage shown = boardPixels(w);
    const QRect r = w.board()->pieceRect(piece).translated(w.board()->contentsRect().topLeft());
    EXPECT_EQ(shown.pixel(r.left() + 2, r.center().y()), qRgb(255, 220, 0));
    EXPECT_EQ(w.game().board().moveCount(), 0);
    EXPECT_TRUE(w.timer1()->isActive());
    // Following it: the next hint comes from the same solution.
    clickPiece(piece);
    EXPECT_EQ(w.board()->marked(), -1);
    EXPECT_EQ(w.game().board().moveCount(), 1);
    w.hintAction()->trigger();
    EXPECT_GE(w.board()->marked(), 0);
    EXPECT_NE(w.board()->marked(), piece);   // stepping straight back is never shortest
    // A new game takes the mark away.
    w.Image3_MouseUp(Qt::LeftButton);
    EXPECT_EQ(w.board()->marked(), -1);
}

TEST_F(Form3Extras, AMoveOrAnEndDropsAHintStillBeingSearched) {
    Form3& w = running();
    w.showHint();
    const int p = besideBlank(w);
    clickPiece(w.game().board().pieceAt(p));   // a move while the answer may still be coming
    ASSERT_EQ(w.game().board().moveCount(), 1);
    EXPECT_EQ(w.board()->marked(), -1);
    QSignalSpy found(w.hintSearch(), &HintSearch::found);
    w.showHint();
    w.Image3_MouseUp(Qt::RightButton);         // the game ends before the answer is in
    QTest::qWait(300);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(w.board()->marked(), -1);
    EXPECT_EQ(w.game().hintPiece(), -1);
    EXPECT_FALSE(w.hintSearch()->searching());
    // Without a game the item does nothing.
    w.hintAction()->trigger();
    QTest::qWait(100);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(w.board()->marked(), -1);
}

// The par: sought from the start of a 4 × 4 game without holding it up, shown beside the moves.
class Form3Par : public Form3Extras {
protected:
    static constexpr int kSearchMs = 60000;
    // Walks the blank back the way the shuffle took it until the picture is complete (the walk
    // may pass the whole picture on its way). The moves made.
    static int walkBack(Form3& w, const std::vector<int>& walk) {
        for (std::size_t i = walk.size() - 1; i > 0 && w.game().running(); --i)
            w.Image4_MouseUp(w.game().board().pieceAt(walk[i - 1]), Qt::LeftButton);
        EXPECT_FALSE(w.game().running());
        return w.game().board().moveCount();
    }
};

TEST_F(Form3Par, ACompleted4x4GameShowsItsParBesideTheMoves) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    QSignalSpy found(w.parSearch(), &ParSearch::found);
    const std::vector<int> walk = startAndTrace();
    const slide::PuzzleBoard start = w.game().board();
    // The game runs while the search goes on.
    EXPECT_TRUE(w.parSearch()->searching());
    EXPECT_TRUE(w.timer1()->isActive());
    EXPECT_FALSE(w.game().par().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.game().par().has_value(); }, kSearchMs));
    EXPECT_FALSE(w.parSearch()->searching());
    EXPECT_EQ(w.game().par(), slide::findPar(start));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0][0].toUInt(), w.game().gameNumber());
    const int moves = walkBack(w, walk);
    ASSERT_LT(*slide::findPar(start), moves);   // the walk back is no shortest way
    ASSERT_EQ(probe.messages.size(), 1u);
    EXPECT_EQ(probe.messages[0].text, QStringLiteral("Great！( Move: %1 / Par: %2 )").arg(moves).arg(*w.game().par()));
    EXPECT_EQ(probe.messages[0].style, mb::OKOnly | mb::Information);
}

TEST_F(Form3Par, LargerBoardsSeekNoParAndSayNothingOfIt) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    for (const int side : {5, 7}) {
        w.oMenu(side - 2)->trigger();
        ASSERT_EQ(w.game().side(), side);
        probe.messages.clear();
        const std::vector<int> walk = startAndTrace();
        EXPECT_FALSE(w.parSearch()->searching()) << side;
        const int moves = walkBack(w, walk);
        ASSERT_EQ(probe.messages.size(), 1u) << side;
        EXPECT_EQ(probe.messages[0].text, QStringLiteral("Great！( Move: %1 )").arg(moves)) << side;
    }
}

// Whatever ends or replaces a game drops its search; the next game gets its own par and no other.
TEST_F(Form3Par, AnEndOrANewStartDropsTheSearchUnderWay) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    struct Case {
        const char* what;
        std::function<void(const std::vector<int>& walk)> end;
    };
    const std::vector<Case> cases = {
        {"a give-up", [&](const std::vector<int>&) { w.Image3_MouseUp(Qt::RightButton); }},
        {"a size change", [&](const std::vector<int>&) { w.oMenu(2)->trigger(); }},
        {"a new start", [&](const std::vector<int>&) { w.Image3_MouseUp(Qt::LeftButton); }},
        // Finished at once, before the search could report: the message goes without a par.
        {"the picture completed",
         [&](const std::vector<int>& walk) {
             probe.messages.clear();
             const int moves = walkBack(w, walk);
             ASSERT_EQ(probe.messages.size(), 1u);
             EXPECT_EQ(probe.messages[0].text, QStringLiteral("Great！( Move: %1 )").arg(moves));
         }},
    };
    for (const Case& c : cases) {
        QSignalSpy found(w.parSearch(), &ParSearch::found);
        const std::vector<int> walk = startAndTrace();
        ASSERT_TRUE(w.parSearch()->searching()) << c.what;
        c.end(walk);
        EXPECT_EQ(w.parSearch()->searching(), w.game().running()) << c.what;
        if (!w.game().running()) w.Image3_MouseUp(Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.game().par().has_value(); }, kSearchMs)) << c.what;
        // Only the running game's par was reported.
        ASSERT_EQ(found.size(), 1) << c.what;
        EXPECT_EQ(found[0][0].toUInt(), w.game().gameNumber()) << c.what;
        EXPECT_EQ(found[0][1].toInt(), *w.game().par()) << c.what;
    }
    // Closing the window drops it too.
    w.Image3_MouseUp(Qt::LeftButton);
    ASSERT_TRUE(w.parSearch()->searching());
    w.close();
    EXPECT_FALSE(w.parSearch()->searching());
}

}  // namespace
