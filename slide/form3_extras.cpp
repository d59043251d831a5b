// What the puzzle window offers beyond its designed menus: the hint, the peek at the whole
// picture and the par.
#include "form3.h"

#include "hintsearch.h"
#include "parsearch.h"
#include "dialogs.h"
#include "files.h"
#include "pictures.h"
#include "qtpictures.h"
#include "puzzleview.h"
#include "puzzletext.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>

void Form3::connectExtras() {
    connect(m_menus.hint(), &QAction::triggered, this, &Form3::showHint);
    m_hintSearch = new HintSearch(this);
    connect(m_hintSearch, &HintSearch::found, this, &Form3::hintFound);
    m_parSearch = new ParSearch(this);
    connect(m_parSearch, &ParSearch::found, this, [this](unsigned game, int moves) { m_game.setPar(game, moves); });
}

void Form3::seekPar() {
    if (const std::optional<slide::PuzzleBoard> board = m_game.parWanted())
        m_parSearch->request(m_game.gameNumber(), *board);
    else
        m_parSearch->cancel();
}

void Form3::showHint() {
    if (!m_game.running()) return;
    m_hintSearch->request(m_game.board());
}

void Form3::hintFound(int position) {
    const slide::PuzzleBoard& b = m_game.board();
    if (!m_game.running() || position < 0 || position > b.lastIndex()) return;
    if (m_game.setHint(b.pieceAt(position))) m_picture4->setMarked(m_game.hintPiece());
}

void Form3::dropHintAndPeek() {
    m_hintSearch->cancel();
    m_picture4->setMarked(m_game.hintPiece());
    if (!m_game.peeking()) m_picture4->setPeek(QImage());
}

void Form3::peek(bool on) {
    if (!pictureLoaded() || !m_game.setPeek(on)) return;
    m_picture4->setPeek(m_game.peeking() ? m_boardPic : QImage());
}

void Form3::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
        if (!e->isAutoRepeat()) peek(true);
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void Form3::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space) {
        if (!e->isAutoRepeat()) peek(false);
        e->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(e);
}

void Form3::changeEvent(QEvent* e) {
    // A key or button let go in another window never reaches this one.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) peek(false);
    QMainWindow::changeEvent(e);
}

// ---------------------------------------------------------------- a game kept between runs

void Form3::keepGame() {
    if (m_keeping) m_saved.keep(m_game.savedText(m_pictureId));
}

namespace {

// The picture file is still the one the game was played on: the same content where the game
// kept its hash, else the same size and time.
bool samePicture(const slide::PictureIdentity& id) {
    const QString file = QString::fromStdString(id.file);
    const QFileInfo info(file);
    if (!info.isFile() || info.size() != id.bytes) return false;
    if (!id.hash.empty()) return fileContentHash(file, QtPictureLoader::kMaxFileBytes) == id.hash;
    return info.lastModified().toMSecsSinceEpoch() == id.modified;
}

}  // namespace

void Form3::continueSaved(const slide::SavedPuzzle& saved, Opened then) {
    // Nothing stored changes (side, picture) until the whole game is back.
    const int side = m_game.side();
    if (saved.board.side() != side) {
        m_game.setSide(saved.board.side());
        mirrorSize();
    }
    const QString file = QString::fromStdString(saved.picture.file);
    F_Open(file, false, [this, saved, side, file, then = std::move(then)](bool, PictureLoader::Failure why) {
        if (m_game.pictureFile() != saved.picture.file || !m_game.continueSaved(saved)) {
            if (m_game.side() != side) {
                m_game.setSide(side);
                mirrorSize();
            }
            then(false, why);
            return;
        }
        if (saved.board.side() != side) save("Mod_int", QString::number(saved.board.side()));
        save("FName_15", file);
        // The pieces cut and shown as they lay.
        PicMove_E();
        dropHintAndPeek();
        seekPar();
        mirrorGame();
        then(true, PictureLoader::Failure::None);
    });
}

void Form3::offerSavedGame() {
    const SavedGameFile::Contents kept = m_saved.read();
    // From the answer on the file follows the puzzle on screen; while the question is open a
    // closing program leaves the kept puzzle as it is.
    if (kept.state == SavedGameFile::Contents::None) {
        m_keeping = true;
        return;
    }
    const std::optional<slide::SavedPuzzle> saved =
        kept.state == SavedGameFile::Contents::Text ? slide::PuzzleGame::readSaved(kept.text) : std::nullopt;
    // The picture is checked before the question: a game that cannot go on is not offered.
    const bool pictureKept = saved && samePicture(saved->picture);
    const bool refused = pictureKept && m_p.dialogs->messageBox(QString::fromStdString(slide::savedPuzzleOffer()),
                                                                mb::YesNo | mb::Question, "Mavrin") == mb::No;
    if (refused) {
        m_keeping = true;
        m_saved.remove();
        return;
    }
    if (!pictureKept) {
        m_keeping = true;
        m_saved.remove();
        notice(saved ? slide::savedPuzzlePictureChanged() : slide::savedPuzzleDiscarded());
        return;
    }
    // While the picture comes the file is left alone: a game the player starts meanwhile
    // replaces it, and a close keeps it for the next start.
    m_keeping = false;
    continueSaved(*saved, [this](bool continued, PictureLoader::Failure why) {
        // The picture is the one the game was played on, but it could not be decoded now (no
        // helper could run, or it took more than a picture is given): not for its content, so
        // the game stays for a later start, and a new game started meanwhile replaces it.
        if (!continued && (why == PictureLoader::Failure::Machine || why == PictureLoader::Failure::Cost)) {
            notice(slide::savedPuzzleKeptForLater());
            return;
        }
        m_keeping = true;
        if (continued) {
            keepGame();
            return;
        }
        // Never half restored: a game that cannot go on as it was is gone, with one word why.
        m_saved.remove();
        notice(slide::savedPuzzleDiscarded());
    });
}
