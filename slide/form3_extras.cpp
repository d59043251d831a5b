// What the puzzle window offers beyond its designed menus: the hint, the peek at the whole
// picture and the par.
#include "form3.h"

#include "hintsearch.h"
#include "parsearch.h"
#include "dialogs.h"
#include "pictures.h"
#include "puzzleview.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>

#include <utility>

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
    if (const std::optional<slide::PuzzleBoard> board = m_game.hintWanted()) m_hintSearch->request(*board);
}

void Form3::hintFound(int position) { apply(m_game.hintFoundAt(position)); }

void Form3::peek(bool on) { apply(m_game.setPeek(on)); }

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

// The kept game's picture file as it is now, its content not yet hashed.
slide::PictureOnDisk pictureOnDisk(const slide::PictureIdentity& kept) {
    const QFileInfo info(QString::fromStdString(kept.file));
    slide::PictureOnDisk now;
    now.regularFile = info.isFile();
    if (!now.regularFile) return now;
    now.bytes = info.size();
    now.modified = info.lastModified().toMSecsSinceEpoch();
    return now;
}

// The content is compared only for a regular file of the size the game kept, and only when the
// game kept a hash to compare it with.
bool needsHash(const slide::PictureIdentity& kept, const slide::PictureOnDisk& now) {
    return now.regularFile && !kept.hash.empty() && now.bytes == kept.bytes;
}

slide::PictureDecode decodeOf(PictureLoader::Failure why) {
    switch (why) {
    case PictureLoader::Failure::None: break;
    case PictureLoader::Failure::Content: return slide::PictureDecode::Content;
    case PictureLoader::Failure::Cost: return slide::PictureDecode::Cost;
    case PictureLoader::Failure::Machine: return slide::PictureDecode::Machine;
    }
    return slide::PictureDecode::Shown;
}

}  // namespace

void Form3::continueSaved(const slide::SavedPuzzle& saved, Opened then) {
    // Nothing stored changes (side, picture) until the whole game is back.
    const int side = m_game.side();
    if (saved.board.side() != side) apply(m_game.setSide(saved.board.side()));
    const QString file = QString::fromStdString(saved.picture.file);
    m_sideBeforeContinue = side;
    F_Open(file, false, [this, saved, side, file, then = std::move(then)](bool, PictureLoader::Failure why) {
        m_continueTicket = 0;
        const slide::PuzzleOutcome out = m_game.continueSaved(saved);
        if (!out) {
            if (m_game.side() != side) apply(m_game.setSide(side));
            then(false, why);
            return;
        }
        if (saved.board.side() != side)
            save(slide::sideSetting(), QString::fromStdString(slide::storedSide(saved.board.side())));
        save(slide::pictureSetting(), file);
        // The pieces cut and shown as they lay.
        apply(out);
        then(true, PictureLoader::Failure::None);
    });
    if (m_pictureLoading) m_continueTicket = m_pictureTicket;
}

void Form3::offerSavedGame() {
    const SavedGameFile::Contents kept = m_saved.read();
    const std::optional<slide::SavedPuzzle> saved =
        kept.state == SavedGameFile::Contents::Text ? slide::PuzzleGame::readSaved(kept.text) : std::nullopt;
    slide::KeptPuzzleFacts facts;
    facts.fileFound = kept.state != SavedGameFile::Contents::None;
    facts.read = saved.has_value();
    if (m_offerTicket) m_p.pictures->cancel(std::exchange(m_offerTicket, 0));
    // The picture is checked before the question: a game that cannot go on is not offered. Its
    // content is hashed off the window's thread, and the offer goes on when the hash is in;
    // meanwhile a close or a switch leaves the kept game for the next time, and a new game
    // replaces it.
    slide::PictureOnDisk now = saved ? pictureOnDisk(saved->picture) : slide::PictureOnDisk{};
    if (saved && needsHash(saved->picture, now)) {
        m_offerTicket = m_p.pictures->requestHash(
            QString::fromStdString(saved->picture.file), [this, facts, saved, now](std::string hash) mutable {
                m_offerTicket = 0;
                now.hash = hash;
                if (!hash.empty()) m_hashed = {saved->picture.file, now.bytes, now.modified, hash};
                facts.samePicture = slide::samePicture(saved->picture, now);
                followKeptPuzzle(facts, saved);
            });
        return;
    }
    facts.samePicture = saved && slide::samePicture(saved->picture, now);
    followKeptPuzzle(facts, saved);
}

void Form3::followKeptPuzzle(slide::KeptPuzzleFacts facts, const std::optional<slide::SavedPuzzle>& saved) {
    // From the answer on the file follows the puzzle on screen; while the question is open a
    // closing program leaves the kept puzzle as it is.
    const slide::KeptPuzzleStep step = slide::keptPuzzleStep(facts);
    switch (step.action) {
    case slide::KeptPuzzleStep::Follow: m_keeping = true; break;
    case slide::KeptPuzzleStep::Ask: {
        const int answer =
            m_p.dialogs->messageBox(QString::fromStdString(step.text), mb::YesNo | mb::Question, "Mavrin");
        facts.answer = answer == mb::No ? slide::OfferAnswer::No : slide::OfferAnswer::Yes;
        followKeptPuzzle(facts, saved);
        break;
    }
    case slide::KeptPuzzleStep::Discard:
        m_keeping = true;
        m_saved.remove();
        notice(step.text);
        break;
    case slide::KeptPuzzleStep::Continue:
        m_keeping = false;
        m_startPicture = true;
        continueSaved(*saved, [this, facts](bool continued, PictureLoader::Failure why) mutable {
            facts.end = slide::ContinueEnd{continued, decodeOf(why)};
            followKeptPuzzle(facts, std::nullopt);
        });
        break;
    case slide::KeptPuzzleStep::KeepForLater: notice(step.text); break;
    case slide::KeptPuzzleStep::Resumed:
        m_keeping = true;
        keepGame();
        break;
    }
}
