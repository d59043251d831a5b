// A game in the puzzle window: open a picture, start, move, drag the blank, complete, clear.
#include "form3fixture.h"

#include "digitbox.h"
#include "puzzletext.h"
#include "puzzleview.h"
#include "startface.h"

#include <QAction>
#include <algorithm>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// The designed entry comes first, as it was; the dialog's other entries follow it.
const QString kPictureEntry = QStringLiteral("ﾋﾟｸﾁｬｰﾌｧｲﾙ|*.BMP;*.RLE;*.WMF;*.ico;*.cur|");

TEST_F(Form3Fixture, OpeningAPictureShowsItWholeAtItsFirstZoom) {
    Form3& w = startPuzzle();
    ASSERT_TRUE(w.isVisible());
    const QString path = writeBmp("photo.bmp", blocks(400, 320, 4));
    openThroughDialog(path);
    ASSERT_EQ(probe.fileRequests.size(), 1u);
    EXPECT_TRUE(probe.fileRequests[0].filter.startsWith(kPictureEntry));
    EXPECT_EQ(probe.fileRequests[0].flags, 4);
    EXPECT_TRUE(w.pictureLoaded());
    EXPECT_EQ(w.pictureSizeTw(), QSize(6000, 4800));
    EXPECT_EQ(w.label1()->text(), "100");
    EXPECT_EQ(w.boardInnerTw(), QSize(6000, 4800));
    EXPECT_EQ(w.board()->contentsRect().size(), QSize(400, 320));
    EXPECT_TRUE(w.board()->isVisible());
    EXPECT_FALSE(w.board()->piecesShown());
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "FName_15"), path);
    // The window is fitted to the board below the tool row.
    EXPECT_EQ(w.centralWidget()->height(), w.board()->geometry().bottom() + 1);
    EXPECT_EQ(w.centralWidget()->width(), std::max(w.board()->width(), w.timeBox()->geometry().right() + 1));
    EXPECT_EQ(w.board()->y(), w.timeBox()->geometry().bottom() + 1);
    // The next open starts from the current file.
    w.FMenu_Click(0);
    EXPECT_EQ(probe.fileRequests.back().initialName, path);
}

TEST_F(Form3Fixture, StartCutsThePictureIntoShuffledPieces) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    sound.clear();
    w.Image3_MouseUp(Qt::LeftButton);
    EXPECT_TRUE(w.game().running());
    EXPECT_EQ(w.faceShown(), 1);
    EXPECT_EQ(w.game().board().homeCount(), 0);
    EXPECT_TRUE(w.timer1()->isActive());
    EXPECT_EQ(sound.calls, (std::vector<FakeSoundPlayer::Call>{{"SystemStart", snd::ALIAS | snd::ASYNC}}));
    PuzzleView* v = w.board();
    ASSERT_TRUE(v->piecesShown());
    ASSERT_EQ(v->pieceCount(), 16);
    // Each piece is 10 twips larger than the 1500 × 1200 pitch and lies at its position's corner.
    for (int p = 0; p < 16; ++p) {
        const int k = w.game().board().pieceAt(p);
        EXPECT_EQ(v->pieceRect(k), QRect(QPoint(p % 4 * 100, p / 4 * 80), QSize(101, 81))) << p;
        // and shows the part of the picture that belongs at its home
        if (k != 15) {
            EXPECT_EQ(v->piecePicture(k).pixel(50, 40), blockColour(k)) << k;
        }
    }
}

TEST_F(Form3Fixture, AClickNextToTheBlankMovesThePieceAndCounts) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    w.Image3_MouseUp(Qt::LeftButton);
    const slide::PuzzleBoard& b = w.game().board();
    const int blank = b.blankPos();
    const int from = blank % 4 != 3 ? blank + 1 : blank - 1;
    const int k = b.pieceAt(from);
    const QRect blankRect = w.board()->pieceRect(15);
    const QImage faceBefore = w.board()->piecePicture(15);
    clickPiece(k);
    EXPECT_EQ(b.pieceAt(blank), k);
    EXPECT_EQ(b.blankPos(), from);
    EXPECT_EQ(b.moveCount(), 1);
    EXPECT_EQ(w.board()->pieceRect(k), blankRect);
    EXPECT_NE(w.board()->piecePicture(15), faceBefore);   // the face shows the new count
    // A piece far from the blank does not move, and the blank itself never does.
    int far = 0;
    while (b.clickMoves(far) || far == b.blankPos()) ++far;
    clickPiece(b.pieceAt(far));
    clickPiece(15);
    EXPECT_EQ(b.moveCount(), 1);
    EXPECT_TRUE(probe.messages.empty());
}

// The pieces are cut once per game and board size: a move changes only the blank's face, a
// second of the clock no piece at all, and a zoom change cuts them all anew.
TEST_F(Form3Fixture, AMoveDrawsItsPieceAndTheCountWithoutCuttingThePictureAgain) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    w.Image3_MouseUp(Qt::LeftButton);
    PuzzleView* v = w.board();
    auto pictureKeys = [&] {
        std::vector<qint64> keys;
        for (int k = 0; k < v->pieceCount(); ++k) keys.push_back(v->piecePicture(k).cacheKey());
        return keys;
    };
    const std::vector<qint64> dealt = pictureKeys();
    const slide::PuzzleBoard& b = w.game().board();
    const int from = b.blankPos() % 4 != 3 ? b.blankPos() + 1 : b.blankPos() - 1;
    clickPiece(b.pieceAt(from));
    ASSERT_EQ(b.moveCount(), 1);
    std::vector<qint64> moved = pictureKeys();
    EXPECT_NE(moved[15], dealt[15]);   // the blank's face shows the count
    moved[15] = dealt[15];
    EXPECT_EQ(moved, dealt);
    const std::vector<qint64> afterMove = pictureKeys();
    w.Timer1_Timer();
    EXPECT_EQ(w.timeBox()->shownText(), "00001");
    EXPECT_EQ(pictureKeys(), afterMove);
    w.vScroll1()->setValue(w.vScroll1()->value() - 50);
    const std::vector<qint64> zoomed = pictureKeys();
    for (int k = 0; k < 16; ++k) EXPECT_NE(zoomed[static_cast<std::size_t>(k)], afterMove[static_cast<std::size_t>(k)]) << k;
}

TEST_F(Form3Fixture, CompletingThePictureSaysSoWithTheClockStopped) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    const std::vector<int> walk = startAndTrace();
    for (int i = 0; i < 3; ++i) w.Timer1_Timer();
    bool clockRanDuringMessage = true;
    QString timeDuringMessage;
    probe.onMessage = [&] {
        clockRanDuringMessage = w.timer1()->isActive();
        timeDuringMessage = w.timeBox()->shownText();
    };
    sound.clear();
    // The blank walks back the way the shuffle took it.
    for (std::size_t i = walk.size() - 1; i > 0; --i) {
        ASSERT_TRUE(w.game().running());
        w.Image4_MouseUp(w.game().board().pieceAt(walk[i - 1]), Qt::LeftButton);
    }
    const int moves = static_cast<int>(walk.size() - 1);
    ASSERT_EQ(probe.messages.size(), 1u);
    EXPECT_EQ(probe.messages[0].text, QStringLiteral("Great！( Move: %1 )").arg(moves));
    EXPECT_EQ(probe.messages[0].style, mb::OKOnly | mb::Information);
    EXPECT_FALSE(clockRanDuringMessage);
    EXPECT_EQ(timeDuringMessage, "00003");
    ASSERT_GE(sound.calls.size(), 2u);
    EXPECT_EQ(sound.calls.back(), (FakeSoundPlayer::Call{"SystemStart", snd::ALIAS | snd::NOSTOP | snd::ASYNC}));
    EXPECT_EQ(sound.calls[sound.calls.size() - 2], (FakeSoundPlayer::Call{"", snd::SYNC}));
    // Afterwards the game is cleared: whole picture, ready face, 00000.
    EXPECT_FALSE(w.game().running());
    EXPECT_FALSE(w.board()->piecesShown());
    EXPECT_EQ(w.faceShown(), 0);
    EXPECT_EQ(w.timeBox()->shownText(), "00000");
}

TEST_F(Form3Fixture, MilestoneSoundsComeFromTheirSlots) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    probe.answerFile(dir.file("four.wav"));
    w.FSMenu_Click(2);
    probe.answerFile(dir.file("last.wav"));
    w.FSMenu_Click(3);
    const std::vector<int> walk = startAndTrace();
    sound.clear();
    for (std::size_t i = walk.size() - 1; i > 0; --i) w.Image4_MouseUp(w.game().board().pieceAt(walk[i - 1]), Qt::LeftButton);
    // Whatever the walk back, each file is played at most once and only with NOSTOP.
    int four = 0, last = 0;
    for (const auto& c : sound.calls) {
        if (c.name == dir.file("four.wav")) ++four;
        if (c.name == dir.file("last.wav")) ++last;
        if (!c.name.isEmpty() && c.name != "SystemStart") {
            EXPECT_EQ(c.flags, snd::NOSTOP | snd::ASYNC);
        }
    }
    EXPECT_LE(four, 1);
    EXPECT_LE(last, 1);
    EXPECT_EQ(four, w.game().milestoneDone(0) ? 1 : 0);
}

// Empty milestone slots play the sounds that come with the program, from its theme folder.
TEST_F(Form3Fixture, EmptyMilestoneSlotsPlayTheProgramsOwnSounds) {
    const QString four = dir.write(QStringLiteral("theme/puzzle_four_home.wav"), "RIFF");
    const QString three = dir.write(QStringLiteral("theme/puzzle_three_left.wav"), "RIFF");
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    bool reachedFour = false, reachedThree = false;
    // A move may bring two places home at once and so step over a milestone: games are played
    // until each milestone was reached in one.
    for (int game = 0; game < 20 && !(reachedFour && reachedThree); ++game) {
        const std::vector<int> walk = startAndTrace();
        sound.clear();
        bool fourHome = false, threeLeft = false;
        for (std::size_t i = walk.size() - 1; i > 0; --i) {
            w.Image4_MouseUp(w.game().board().pieceAt(walk[i - 1]), Qt::LeftButton);
            if (!w.game().running()) continue;
            fourHome = fourHome || w.game().board().homeCount() == 4;
            threeLeft = threeLeft || w.game().board().homeCount() == 13;
        }
        const auto played = [&](const QString& file) {
            const FakeSoundPlayer::Call call{file, snd::NOSTOP | snd::ASYNC};
            return std::count(sound.calls.begin(), sound.calls.end(), call);
        };
        EXPECT_EQ(played(four), fourHome ? 1 : 0) << game;
        EXPECT_EQ(played(three), threeLeft ? 1 : 0) << game;
        reachedFour = reachedFour || fourHome;
        reachedThree = reachedThree || threeLeft;
    }
    EXPECT_TRUE(reachedFour);
    EXPECT_TRUE(reachedThree);
}

TEST_F(Form3Fixture, TheFaceButtonStartsAndClears) {
    Form3& w = startPuzzle();
    // Without a picture the left button does nothing.
    QTest::mouseClick(w.image3(), Qt::LeftButton);
    EXPECT_FALSE(w.game().running());
    EXPECT_TRUE(sound.calls.empty());
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    QTest::mouseClick(w.image3(), Qt::LeftButton);
    ASSERT_TRUE(w.game().running());
    w.Timer1_Timer();
    w.Timer1_Timer();
    EXPECT_EQ(w.timeBox()->shownText(), "00002");
    QTest::mouseClick(w.image3(), Qt::RightButton);
    EXPECT_FALSE(w.game().running());
    EXPECT_FALSE(w.board()->piecesShown());
    EXPECT_EQ(w.timeBox()->shownText(), "00000");
    EXPECT_FALSE(w.timer1()->isActive());
    EXPECT_EQ(w.faceShown(), 0);
    EXPECT_TRUE(probe.messages.empty());
    w.Timer1_Timer();   // the clock stands
    EXPECT_EQ(w.timeBox()->shownText(), "00000");
}

TEST_F(Form3Fixture, ARightReleaseOnAPieceSaysWhetherItIsHome) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    w.Image3_MouseUp(Qt::LeftButton);
    const auto before = w.game().board().pieces();
    const int k = w.game().board().pieceAt(0);
    clickPiece(k, Qt::RightButton);
    ASSERT_EQ(probe.messages.size(), 1u);
    EXPECT_EQ(probe.messages[0].text, QStringLiteral("Index: %1\r\n\r\n違います。").arg(k + 1));
    EXPECT_EQ(probe.messages[0].style, mb::OKOnly | mb::Information);
    EXPECT_EQ(w.game().board().pieces(), before);
    // Bring some piece home and ask about it.
    const slide::PuzzleBoard& b = w.game().board();
    int homeFrom = -1;
    for (int p = 0; p <= 15 && homeFrom < 0; ++p)
        if (b.clickMoves(p) && b.pieceAt(p) == b.blankPos()) homeFrom = p;
    if (homeFrom >= 0) {
        const int piece = b.pieceAt(homeFrom);
        clickPiece(piece);
        clickPiece(piece, Qt::RightButton);
        EXPECT_EQ(probe.messages.back().text, QStringLiteral("Index: %1\r\n\r\n同じです。").arg(piece + 1));
    }
}

TEST_F(Form3Fixture, DraggingTheBlankStepsOneCellPerTickNeverAcrossARowEnd) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    w.Image3_MouseUp(Qt::LeftButton);
    PuzzleView* v = w.board();
    const slide::PuzzleBoard& b = w.game().board();
    const QPoint origin = v->contentsRect().topLeft();
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, middleOf(15));
    EXPECT_TRUE(w.timer2()->isActive());
    auto moveTo = [&](QPoint inner) {
        QMouseEvent e(QEvent::MouseMove, QPointF(inner + origin), v->mapToGlobal(QPointF(inner + origin)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
    };
    // Past the right edge within the blank's height (or the left one in the last column).
    const int start = b.blankPos();
    const bool right = start % 4 != 3;
    const QRect r = v->pieceRect(15);
    moveTo(QPoint(right ? r.right() + 30 : r.left() - 30, r.center().y()));
    w.Timer2_Timer();
    EXPECT_EQ(b.blankPos(), right ? start + 1 : start - 1);
    EXPECT_EQ(b.moveCount(), 1);
    EXPECT_TRUE(w.timer2()->isActive());
    // Keep going the same way until the row ends: the blank stops at the edge of the board.
    for (int i = 0; i < 5; ++i) {
        const QRect now = v->pieceRect(15);
        moveTo(QPoint(right ? now.right() + 30 : now.left() - 30, now.center().y()));
        w.Timer2_Timer();
    }
    EXPECT_EQ(b.blankPos() / 4, start / 4);
    EXPECT_EQ(b.blankPos() % 4, right ? 3 : 0);
    // Off a corner nothing moves.
    const int count = b.moveCount();
    const QRect now = v->pieceRect(15);
    moveTo(now.topLeft() - QPoint(5, 5));
    w.Timer2_Timer();
    EXPECT_EQ(b.moveCount(), count);
    // The release on the blank's picture ends the drag and moves nothing.
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, middleOf(15));
    EXPECT_FALSE(w.timer2()->isActive());
    EXPECT_EQ(b.moveCount(), count);
}

TEST_F(Form3Fixture, AZoomChangeDuringAGameRecutsAndKeepsEveryPiece) {
    Form3& w = startPuzzle();
    openThroughDialog(writeBmp("photo.bmp", blocks(400, 320, 4)));
    w.Image3_MouseUp(Qt::LeftButton);
    const auto before = w.game().board().pieces();
    w.vScroll1()->setValue(w.vScroll1()->value() - 50);   // 150 %
    EXPECT_EQ(w.label1()->text(), "150");
    EXPECT_EQ(w.boardInnerTw(), QSize(9000, 7200));
    EXPECT_TRUE(w.board()->piecesShown());
    EXPECT_EQ(w.game().board().pieces(), before);
    EXPECT_EQ(w.board()->pieceRect(15).size(), QSize(151, 121));   // 2260 × 1810 twips
    const int p = w.game().board().blankPos();
    EXPECT_EQ(w.board()->pieceRect(15).topLeft(), QPoint(p % 4 * 150, p / 4 * 120));
}

TEST_F(Form3Fixture, TheZoomStaysWithinTheWorkArea) {
    Form3& w = startPuzzle();
    // Twice the screen's width: the first zoom is 50.
    openThroughDialog(writeBmp("wide.bmp", blocks(2048, 600, 4)));
    EXPECT_EQ(w.label1()->text(), "50");
    // Far too small: stepped up until both sides pass the time display's right end.
    openThroughDialog(writeBmp("tiny.bmp", blocks(40, 30, 4)));
    const slide::ZoomBounds bounds = w.zoomBounds();
    const int z = w.label1()->text().toInt();
    EXPECT_GT(slide::zoomedSide(w.pictureSizeTw().height(), z), bounds.minSide);
    EXPECT_LE(slide::zoomedSide(w.pictureSizeTw().height(), z - 10), bounds.minSide);
    // The bar pushed beyond the largest size comes back within it.
    w.vScroll1()->setValue(10);
    EXPECT_LE(w.boardInnerTw().width(), bounds.maxW);
    EXPECT_LE(w.boardInnerTw().height(), bounds.maxH);
    EXPECT_EQ(w.vScroll1()->value(), 30000 - w.label1()->text().toInt());
}

TEST_F(Form3Fixture, APictureFarLargerThanTheScreenIsPlayable) {
    Form3& w = startPuzzle();
    // 16384 × 1024, one bit a pixel: more than ten times the screen's width, so every step of
    // 10 percent is too wide; left half red, right half blue.
    QImage huge(16384, 1024, QImage::Format_Mono);
    huge.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    for (int y = 0; y < huge.height(); ++y)
        for (int x = 0; x < huge.width(); ++x) huge.setPixel(x, y, x < huge.width() / 2 ? 0 : 1);
    const QString path = dir.file(QStringLiteral("panorama.png"));
    ASSERT_TRUE(huge.save(path, "PNG"));
    openThroughDialog(path);

    ASSERT_TRUE(w.pictureLoaded());
    EXPECT_EQ(w.pictureSizeTw(), QSize(16384 * 15, 1024 * 15));
    const int z = w.label1()->text().toInt();
    const slide::ZoomBounds bounds = w.zoomBounds();
    EXPECT_GT(z, 0);
    EXPECT_LE(w.boardInnerTw().width(), bounds.maxW);
    EXPECT_GT(slide::zoomedSide(w.pictureSizeTw().width(), z + 10), bounds.maxW);   // the largest step that fits
    // Decoded at no more than the screen's size, keeping its shape.
    const QSize decoded = w.decodedPictureSize();
    EXPECT_LE(decoded.width(), screen.workAreaPx().width());
    EXPECT_EQ(decoded.height(), decoded.width() / 16);

    // A game deals pieces of a size the player can click.
    w.Image3_MouseUp(Qt::LeftButton);
    ASSERT_TRUE(w.board()->piecesShown());
    EXPECT_GT(w.board()->pieceRect(0).width(), 10);
    EXPECT_GT(w.board()->pieceRect(0).height(), 0);
}

}  // namespace
