// A puzzle in progress survives the end of the program over the same picture: offered at the
// next start and continued as it lay; a changed picture or a damaged file ends it with a word.
#include "form3fixture.h"

#include "files.h"
#include "form3.h"
#include "picturechild.h"
#include "puzzlemenus.h"
#include "puzzletext.h"
#include "tilemenus.h"

#include <QFile>
#include "puzzlegame.h"
#include <QFileInfo>
#include <QDateTime>

#include <utility>
#include <vector>

namespace {

class SavedPuzzle : public Form3Fixture {
protected:
    Form3& restart(int answer) {
        shell.reset();
        probe.messages.clear();
        probe.answerBox(answer);
        return startPuzzle();
    }
    bool said(const std::string& text) const {
        for (const auto& m : probe.messages)
            if (m.text == QString::fromStdString(text)) return true;
        return false;
    }
    bool kept() const { return QFile::exists(paths.puzzleSave); }

    // A started game with one move made and two seconds on the clock.
    Form3& playSome(const QString& picture) {
        Form3& w = startPuzzle();
        openThroughDialog(picture);
        w.Image3_MouseUp(Qt::LeftButton);
        const slide::PuzzleBoard& b = w.game().board();
        for (int p = 0; p <= b.lastIndex(); ++p)
            if (p != b.blankPos() && b.clickMoves(p)) {
                clickPiece(b.pieceAt(p));
                break;
            }
        w.Timer1_Timer();
        w.Timer1_Timer();
        return w;
    }
};

class HeldPuzzle : public SavedPuzzle {
protected:
    HeldPuzzle() {
        held.holdPictures = false;
        platform.pictures = &held;
    }
    ~HeldPuzzle() override { shell.reset(); }   // the windows go before the loader they use
    const slide::SavedPuzzle keptGame() { return slide::PuzzleGame::readSaved(dir.read("Puzzle.sav").toStdString()).value(); }
    HeldLoader held;
};

// The kept game is written as soon as a game starts, and again with its picture's hash once that
// is in; a hash of a picture no longer shown is never taken for the one shown.
TEST_F(HeldPuzzle, AHashThatArrivesAfterAnotherPictureIsShownIsDropped) {
    QImage other = blocks(400, 320, 4);
    other.setPixel(10, 10, qRgb(1, 2, 3));
    const QString first = writeBmp("first.bmp", blocks(400, 320, 4));
    const QString second = writeBmp("second.bmp", other);
    Form3& w = startPuzzle();
    openThroughDialog(first);
    openThroughDialog(second);
    ASSERT_EQ(w.pictureFile(), second);
    ASSERT_TRUE(w.pictureHashing());
    held.release(first);   // late, and no longer wanted
    w.Image3_MouseUp(Qt::LeftButton);
    ASSERT_TRUE(w.game().running());
    EXPECT_EQ(keptGame().picture.file, second.toStdString());
    EXPECT_EQ(keptGame().picture.hash, "");
    EXPECT_EQ(held.release(second), 1);
    EXPECT_FALSE(w.pictureHashing());
    EXPECT_EQ(keptGame().picture.hash, fileContentHash(second, QtPictureLoader::kMaxFileBytes));
    EXPECT_EQ(keptGame().board.pieces(), w.game().board().pieces());
}

class ContinuingPuzzle : public SavedPuzzle {
protected:
    ContinuingPuzzle() { held.holdHashes = false; }
    ~ContinuingPuzzle() override { shell.reset(); }   // the windows go before the loader they use
    HeldLoader held;
};

// The kept game is being continued, its picture on its way, when the player goes to the tile game:
// the continue is given up, no game goes on in the hidden window (a picture that comes late does
// nothing), the window keeps its own side, and the kept game stays on disk for the next visit.
TEST_F(ContinuingPuzzle, ASwitchToTheTileGameGivesUpAContinueThatWaitsForItsPicture) {
    const QString picture = writeBmp("photo.bmp", blocks(400, 320, 4));
    playSome(picture).close();   // kept at 4 × 4
    user.preset("Qel Tools", "Mavrin", "Mod_int", "5");
    const QByteArray whole = dir.read("Puzzle.sav");
    ASSERT_FALSE(whole.isEmpty());

    platform.pictures = &held;
    Form3& w = restart(mb::Yes);
    ASSERT_TRUE(w.continueWaiting());
    EXPECT_EQ(w.game().side(), 4);   // the kept game's side while it waits
    w.oMenu(0)->trigger();           // ゲーム１
    EXPECT_FALSE(w.continueWaiting());
    EXPECT_EQ(held.deliverAll(), 0);
    EXPECT_FALSE(w.game().running());
    EXPECT_EQ(w.game().side(), 5);
    EXPECT_TRUE(w.oMenu(3)->isChecked());
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Mod_int"), "5");
    EXPECT_EQ(dir.read("Puzzle.sav"), whole);
}

// While the offer waits for the hash of the kept game's picture, the window goes on: a close
// leaves the kept game as it was for the next start, a new game replaces it, and neither is
// followed by the question when the hash comes after all.
TEST_F(HeldPuzzle, WhileTheOfferWaitsACloseKeepsTheGameAndANewGameReplacesIt) {
    const QString picture = writeBmp("photo.bmp", blocks(400, 320, 4));
    platform.pictures = &pictures;
    playSome(picture).close();
    const QByteArray whole = dir.read("Puzzle.sav");
    ASSERT_FALSE(whole.isEmpty());
    platform.pictures = &held;

    Form3& closed = restart(mb::Yes);
    ASSERT_TRUE(closed.offerWaiting());
    EXPECT_TRUE(probe.messages.empty());
    closed.close();
    EXPECT_FALSE(closed.offerWaiting());
    EXPECT_EQ(held.release(picture), 0);
    EXPECT_TRUE(probe.messages.empty());
    EXPECT_EQ(dir.read("Puzzle.sav"), whole);

    Form3& replaced = restart(mb::Yes);
    ASSERT_TRUE(replaced.offerWaiting());
    ASSERT_TRUE(replaced.pictureLoaded());   // the remembered picture, the kept game's
    replaced.Image3_MouseUp(Qt::LeftButton);
    ASSERT_TRUE(replaced.game().running());
    EXPECT_FALSE(replaced.offerWaiting());
    EXPECT_EQ(held.release(picture), 1);   // the hash of the picture shown only
    EXPECT_TRUE(probe.messages.empty());
    EXPECT_EQ(keptGame().board.pieces(), replaced.game().board().pieces());
    EXPECT_EQ(keptGame().picture.hash, fileContentHash(picture, QtPictureLoader::kMaxFileBytes));
}

TEST_F(SavedPuzzle, LeftRunningItIsContinuedOverItsPicture) {
    const QString picture = writeBmp("photo.bmp", blocks(400, 320, 4));
    Form3& w = playSome(picture);
    const std::vector<int16_t> pieces = w.game().board().pieces();
    ASSERT_EQ(w.game().board().moveCount(), 1);
    ASSERT_TRUE(kept());
    w.close();   // the program ends from the puzzle: the clock as it stands is kept

    Form3& again = restart(mb::Yes);
    ASSERT_TRUE(said(slide::savedPuzzleOffer()));
    EXPECT_TRUE(again.game().running());
    EXPECT_EQ(again.game().pictureFile(), picture.toStdString());
    EXPECT_EQ(again.game().board().pieces(), pieces);
    EXPECT_EQ(again.game().board().moveCount(), 1);
    EXPECT_EQ(again.game().seconds(), 2);
    EXPECT_EQ(again.faceShown(), 1);

    // Given up, nothing is left to continue.
    again.Image3_MouseUp(Qt::RightButton);
    EXPECT_FALSE(kept());
    restart(mb::Yes);
    EXPECT_FALSE(said(slide::savedPuzzleOffer()));
}

TEST_F(SavedPuzzle, DeclinedItIsGoneWithoutAWord) {
    const QString picture = writeBmp("photo.bmp", blocks(400, 320, 4));
    playSome(picture).close();
    ASSERT_TRUE(kept());
    // No picture opens at the start: the answer alone removes the kept game.
    user.preset("Qel Tools", "Mavrin", "FName_15", "");

    Form3& again = restart(mb::No);
    ASSERT_EQ(probe.messages.size(), 1u);
    EXPECT_EQ(probe.messages[0].text, QString::fromStdString(slide::savedPuzzleOffer()));
    EXPECT_FALSE(again.game().running());
    EXPECT_FALSE(kept());
    restart(mb::Yes);
    EXPECT_TRUE(probe.messages.empty());
}

// The picture is known by its content: one only touched goes on, one rewritten to the same size
// and time with other pixels does not.
TEST_F(SavedPuzzle, ThePictureIsKnownByItsContent) {
    const QString picture = writeBmp("photo.bmp", blocks(400, 320, 4));
    playSome(picture);
    const QDateTime was = QFileInfo(picture).lastModified();
    QFile touched(picture);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(was.addSecs(3600), QFileDevice::FileModificationTime));
    touched.close();
    Form3& again = restart(mb::Yes);
    EXPECT_TRUE(said(slide::savedPuzzleOffer()));
    EXPECT_TRUE(again.game().running());
    again.close();

    QImage other = blocks(400, 320, 4);
    other.setPixel(10, 10, qRgb(1, 2, 3));
    writeBmp("photo.bmp", other);
    QFile back(picture);
    ASSERT_TRUE(back.open(QIODevice::ReadWrite));
    ASSERT_TRUE(back.setFileTime(QFileInfo(picture).lastModified().addSecs(-10), QFileDevice::FileModificationTime));
    back.close();
    // The size is the same; the time is set to what the game kept for it.
    const slide::SavedPuzzle saved = *slide::PuzzleGame::readSaved(dir.read("Puzzle.sav").toStdString());
    ASSERT_EQ(QFileInfo(picture).size(), saved.picture.bytes);
    QFile same(picture);
    ASSERT_TRUE(same.open(QIODevice::ReadWrite));
    ASSERT_TRUE(same.setFileTime(QDateTime::fromMSecsSinceEpoch(saved.picture.modified), QFileDevice::FileModificationTime));
    same.close();
    Form3& third = restart(mb::Yes);
    EXPECT_TRUE(said(slide::savedPuzzlePictureChanged()));
    EXPECT_FALSE(third.game().running());
}

TEST_F(SavedPuzzle, AChangedPictureOrADamagedFileEndsItWithAWord) {
    const QString picture = writeBmp("photo.bmp", blocks(400, 320, 4));
    playSome(picture);
    const QByteArray whole = dir.read("Puzzle.sav");
    ASSERT_FALSE(whole.isEmpty());

    writeBmp("photo.bmp", blocks(420, 320, 4));   // the picture changed since
    Form3& again = restart(mb::Yes);
    EXPECT_TRUE(said(slide::savedPuzzlePictureChanged()));
    EXPECT_FALSE(said(slide::savedPuzzleOffer()));
    EXPECT_FALSE(again.game().running());
    EXPECT_FALSE(kept());

    dir.write("Puzzle.sav", whole.left(whole.size() - 5));
    Form3& third = restart(mb::Yes);
    EXPECT_TRUE(said(slide::savedPuzzleDiscarded()));
    EXPECT_FALSE(third.game().running());
    EXPECT_FALSE(kept());
}

// The picture is unchanged, but this machine cannot decode it at the next start (no decoding
// helper can run): the puzzle is kept for a later start with a word, and nothing stored changes
// (side, picture); once the helper runs again the puzzle is offered and goes on.
TEST_F(SavedPuzzle, APictureThatCannotBeDecodedNowKeepsThePuzzle) {
    // An SVG always goes to the helper.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"320\">";
    for (int p = 0; p < 25; ++p) {
        const QColor c = QColor::fromRgb(blockColour(p));
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"80\" height=\"64\" fill=\"%3\"/>")
                   .arg(p % 5 * 80).arg(p / 5 * 64).arg(c.name()).toUtf8();
    }
    const QString picture = dir.write("photo.svg", svg + "</svg>");
    user.preset("Qel Tools", "Mavrin", "Mod_int", "5");
    Form3& w = playSome(picture);
    ASSERT_EQ(w.game().side(), 5);
    const std::vector<int16_t> pieces = w.game().board().pieces();
    w.close();
    const QByteArray whole = dir.read("Puzzle.sav");
    ASSERT_FALSE(whole.isEmpty());
    user.preset("Qel Tools", "Mavrin", "Mod_int", "4");
    user.preset("Qel Tools", "Mavrin", "FName_15", "");

    picturechild::useHelperForTests(dir.file("no-such-helper"));
    pictures.clearCache();   // a new start remembers no picture
    Form3& later = restart(mb::Yes);
    picturechild::useHelperForTests({});
    EXPECT_TRUE(said(slide::savedPuzzleKeptForLater()));
    EXPECT_FALSE(said(slide::savedPuzzleDiscarded()));
    EXPECT_FALSE(later.game().running());
    EXPECT_EQ(later.game().side(), 4);
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Mod_int"), QStringLiteral("4"));
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "FName_15"), QString());
    later.close();
    EXPECT_EQ(dir.read("Puzzle.sav"), whole);

    Form3& again = restart(mb::Yes);
    ASSERT_TRUE(said(slide::savedPuzzleOffer()));
    EXPECT_TRUE(again.game().running());
    EXPECT_EQ(again.game().side(), 5);
    EXPECT_EQ(again.game().board().pieces(), pieces);
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "Mod_int"), QStringLiteral("5"));
    EXPECT_EQ(user.get("Qel Tools", "Mavrin", "FName_15"), picture);
}

// A picture that takes more work to decode now than a picture is given is not held against
// the game either: it stays for a later start.
TEST_F(SavedPuzzle, APictureTooCostlyNowKeepsThePuzzleForLater) {
    // The real helper draws the picture; the stand-in runs out of processor time on it.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"320\"><!-- probe:xcpu -->";
    for (int p = 0; p < 16; ++p)
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"100\" height=\"80\" fill=\"%3\"/>")
                   .arg(p % 4 * 100).arg(p / 4 * 80).arg(QColor::fromRgb(blockColour(p)).name()).toUtf8();
    const QString picture = dir.write("photo.svg", svg + "</svg>");
    Form3& w = playSome(picture);
    ASSERT_TRUE(w.game().running());
    const std::vector<int16_t> pieces = w.game().board().pieces();
    w.close();
    const QByteArray whole = dir.read("Puzzle.sav");
    ASSERT_FALSE(whole.isEmpty());

    picturechild::useHelperForTests(QStringLiteral(MAVRIN_DECODE_PROBE));
    pictures.clearCache();
    Form3& later = restart(mb::Yes);
    picturechild::useHelperForTests({});
    EXPECT_TRUE(said(slide::savedPuzzleKeptForLater()));
    EXPECT_FALSE(said(slide::savedPuzzleDiscarded()));
    EXPECT_FALSE(later.game().running());
    later.close();
    EXPECT_EQ(dir.read("Puzzle.sav"), whole);

    pictures.clearCache();
    Form3& again = restart(mb::Yes);
    ASSERT_TRUE(said(slide::savedPuzzleOffer()));
    EXPECT_TRUE(again.game().running());
    EXPECT_EQ(again.game().board().pieces(), pieces);
}

// Killed in the middle of a puzzle reached from the tile game: the next start shows the puzzle
// and offers its kept game, as a start after a proper exit would.
TEST_F(SavedPuzzle, AfterAKillTheNextStartOffersThePuzzle) {
    const QString picture = writeBmp("photo.bmp", blocks(400, 320, 4));
    Form1& tiles = start();
    tiles.oMenu(static_cast<int>(OMenuItem::Game2))->trigger();
    Form3& w = form3();
    ASSERT_TRUE(w.isVisible());
    openThroughDialog(picture);
    w.Image3_MouseUp(Qt::LeftButton);
    ASSERT_TRUE(w.game().running());
    ASSERT_TRUE(kept());

    // No exit ran: the program was killed. It starts again with what it stored itself.
    shell.reset();
    probe.messages.clear();
    probe.answerBox(mb::Yes);
    start();
    Form3& again = form3();
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(said(slide::savedPuzzleOffer()));
    EXPECT_TRUE(again.game().running());

    // Back to the tiles: a kill there starts with the tiles again.
    again.OMenu_Click(static_cast<int>(P3OMenu::Game1));
    shell.reset();
    start();
    EXPECT_FALSE(form3().isVisible());
}

}  // namespace
