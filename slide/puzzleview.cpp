// The puzzle's board: the whole picture while no game runs, the piece pictures during a game.
#include "puzzleview.h"

#include <QMouseEvent>
#include <QPainter>

// Paints either one whole picture or the pieces of a game, and turns mouse input into signals that
// name a piece. showWhole and showPieces switch between the two states. Drawing, hit testing and
// partial repaints all take a piece's place from pieceRect, which uses inner-area coordinates,
// while Qt's events and updates use widget coordinates.
PuzzleView::PuzzleView(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Qt no longer clears the widget before painting, so paintEvent has to cover the inner area
    // itself, black where there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PuzzleView::showWhole(const QImage& picture) {
    m_whole = picture;
    m_peek = QImage();
    m_marked = -1;
    m_piecesShown = false;
    // Forgets a press still held, so its release is not reported.
    m_pressed = -1;
    update();
}

void PuzzleView::showPieces(std::vector<QImage> pictures, std::vector<QPoint> corners,
                            const std::vector<int16_t>& pieceAt) {
    m_pictures = std::move(pictures);
    m_corners = std::move(corners);
    m_piecesShown = true;
    setArrangement(pieceAt);
    // New pictures or corners change the look even where no piece changed its place, so the whole
    // board is repainted.
    update();
}

void PuzzleView::setArrangement(const std::vector<int16_t>& pieceAt) {
    // Turns position-to-piece into piece-to-position: pieceAt {2, 0, 1} gives placeOf {1, 2, 0}. A
    // piece that is not listed keeps -1 and so has no rectangle.
    std::vector<int> placeOf(pieceAt.size(), -1);
    for (std::size_t p = 0; p < pieceAt.size(); ++p) {
        const int k = pieceAt[p];
        if (k >= 0 && static_cast<std::size_t>(k) < placeOf.size()) placeOf[static_cast<std::size_t>(k)] = static_cast<int>(p);
    }
    // With another number of pieces the two lists cannot be compared entry by entry.
    if (placeOf.size() != m_placeOf.size()) {
        m_placeOf = std::move(placeOf);
        update();
        return;
    }
    // Only the pieces that moved are drawn again, at their old and at their new place.
    std::vector<int> moved;
    for (std::size_t k = 0; k < placeOf.size(); ++k)
        if (placeOf[k] != m_placeOf[k]) moved.push_back(static_cast<int>(k));
    for (int k : moved) updatePiece(k);
    // updatePiece reads m_placeOf, so the swap must sit between the loops: the first covers the
    // old places, the second the new ones.
    m_placeOf = std::move(placeOf);
    for (int k : moved) updatePiece(k);
}

void PuzzleView::setPicture(int piece, const QImage& picture) {
    if (piece < 0 || piece >= pieceCount()) return;
    m_pictures[static_cast<std::size_t>(piece)] = picture;
    updatePiece(piece);
}

void PuzzleView::setPeek(const QImage& picture) {
    m_peek = picture;
    update();
}

void PuzzleView::setMarked(int piece) {
    if (piece == m_marked) return;
    // The last two values move the right and bottom edges: with kMarkPx 3 the repainted area
    // reaches 3 pixels out on the left and top, 6 on the right and bottom, enough for the outline
    // that overhangs the piece.
    const QRect grow(-kMarkPx, -kMarkPx, 2 * kMarkPx, 2 * kMarkPx);
    const QRect old = pieceRect(m_marked);
    if (!old.isEmpty()) update(old.adjusted(grow.x(), grow.y(), grow.width(), grow.height()).translated(contentsRect().topLeft()));
    m_marked = piece;
    const QRect now = pieceRect(m_marked);
    if (!now.isEmpty()) update(now.adjusted(grow.x(), grow.y(), grow.width(), grow.height()).translated(contentsRect().topLeft()));
}

// The empty rectangle is the common answer for hidden pieces, a number out of range (-1 for no
// mark) and a piece without a place; callers test for it instead of checking again.
QRect PuzzleView::pieceRect(int k) const {
    if (!m_piecesShown || k < 0 || k >= pieceCount() || static_cast<std::size_t>(k) >= m_placeOf.size()) return QRect();
    const int place = m_placeOf[static_cast<std::size_t>(k)];
    if (place < 0 || static_cast<std::size_t>(place) >= m_corners.size()) return QRect();
    return QRect(m_corners[static_cast<std::size_t>(place)], m_pictures[static_cast<std::size_t>(k)].size());
}

int PuzzleView::pieceAtPoint(QPoint inner) const {
    // Pieces overlap a little; the one with the higher number lies on top.
    for (int k = pieceCount() - 1; k >= 0; --k)
        if (pieceRect(k).contains(inner)) return k;
    return -1;
}

void PuzzleView::updatePiece(int k) {
    const QRect r = pieceRect(k);
    if (!r.isEmpty()) update(r.translated(contentsRect().topLeft()));
}

QPoint PuzzleView::innerPoint(QPoint widgetPoint) const { return widgetPoint - contentsRect().topLeft(); }

void PuzzleView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect in = contentsRect();
    p.setClipRect(e->rect());
    if (!m_piecesShown || !m_peek.isNull()) {
        // A peek set while no game runs is not drawn; m_whole is shown then.
        const QImage& whole = m_piecesShown ? m_peek : m_whole;
        if (whole.isNull())
            p.fillRect(in, Qt::black);
        else
            p.drawImage(in, whole);
    } else {
        p.fillRect(in, Qt::black);
        // Keeps pieces and outline off the border.
        p.setClipRect(in & e->rect());
        // Ascending order puts higher numbers on top; pieceAtPoint searches downwards to match.
        for (int k = 0; k < pieceCount(); ++k) {
            const QRect r = pieceRect(k).translated(in.topLeft());
            // Over the piece's place whatever its pixels: a picture cut at device pixels fills it exactly.
            if (r.intersects(e->rect())) p.drawImage(r, m_pictures[static_cast<std::size_t>(k)]);
        }
        // The hint: a yellow band with a black edge either side, clear on light and dark pictures.
        const QRect mark = pieceRect(m_marked).translated(in.topLeft());
        if (!mark.isEmpty()) {
            const QRect band = mark.adjusted(1, 1, -2, -2);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, kMarkPx + 2));
            p.drawRect(band);
            p.setPen(QPen(QColor(255, 220, 0), kMarkPx));
            p.drawRect(band);
        }
    }
    // The inner clip would cut off the border that drawFrame paints.
    p.setClipping(false);
    drawFrame(&p);
}

void PuzzleView::mousePressEvent(QMouseEvent* e) {
    // Pointer and button state are stored before the signal, so its receivers read the current
    // values.
    m_pointer = innerPoint(e->position().toPoint());
    m_leftHeld = e->buttons() & Qt::LeftButton;
    e->accept();
    // Hidden pieces take no input.
    if (!m_piecesShown || m_pressed >= 0) return;
    // A second button pressed meanwhile does not change the piece; a press that hits none leaves
    // -1, so the next one is tried afresh.
    m_pressed = pieceAtPoint(m_pointer);
    if (m_pressed >= 0) emit piecePressed(m_pressed, e->button());
}

void PuzzleView::mouseReleaseEvent(QMouseEvent* e) {
    m_pointer = innerPoint(e->position().toPoint());
    m_leftHeld = e->buttons() & Qt::LeftButton;
    e->accept();
    // The picture where the press began receives the release.
    const int k = m_pressed;
    // buttons() no longer holds the button just released. With two held, the first release keeps
    // the piece and the second clears it, and both are reported for k.
    if (e->buttons() == Qt::NoButton) m_pressed = -1;
    if (k >= 0 && m_piecesShown) emit pieceReleased(k, e->button());
}

void PuzzleView::mouseMoveEvent(QMouseEvent* e) {
    // Qt keeps sending moves to the widget where the press began, so during a drag the point can
    // lie outside the inner area, even below 0.
    m_pointer = innerPoint(e->position().toPoint());
    m_leftHeld = e->buttons() & Qt::LeftButton;
    e->accept();
}
