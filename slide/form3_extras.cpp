// What the puzzle window offers beyond its designed menus: the hint, the peek at the whole
// picture and the par.
#include "form3.h"

#include "hintsearch.h"
#include "parsearch.h"
#include "puzzleview.h"

#include <QAction>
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
