// The main window's inner area: the etched lines on top, the board background and the cells.
#include "boardview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <set>

// Paints a list of cells from plain view data and turns mouse and key events into signals that
// carry a cell's index or a key; what a press means is left to the receiver. The setters store
// their values and ask for a repaint, and paintEvent later draws everything in layers from that
// state: background, cover, cells, group outline, keyboard cursor and the lines at the top. The
// cells count as a square board stored row by row, which the outline relies on to find neighbours.
BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

// Nine shapes, one per colour, drawn white with a dark rim so they read on any square.
void drawSymbol(QPainter& p, int symbol, const QRectF& box) {
    const QPointF c = box.center();
    const double r = box.width() / 2;
    QPainterPath path;
    // The remainder keeps larger numbers in range, so 9 draws the circle again; the last of the
    // nine shapes comes from the default branch.
    switch (symbol % 9) {
    case 0: path.addEllipse(c, r, r); break;                                  // circle
    case 1: path.moveTo(c.x(), c.y() - r); path.lineTo(c.x() + r, c.y() + r * 0.8);
            path.lineTo(c.x() - r, c.y() + r * 0.8); path.closeSubpath(); break; // triangle
    case 2: path.addRect(box.adjusted(r * 0.15, r * 0.15, -r * 0.15, -r * 0.15)); break; // square
    case 3: path.moveTo(c.x(), c.y() - r); path.lineTo(c.x() + r, c.y()); path.lineTo(c.x(), c.y() + r);
            path.lineTo(c.x() - r, c.y()); path.closeSubpath(); break;        // diamond
    case 4: for (int k = 0; k < 10; ++k) {                                       // star
                // Ten points lie 36 degrees apart, in turn on the outer radius and at 0.45 of it.
                // The start at -90 degrees is the top, since y grows downwards.
                const double a = -M_PI / 2 + k * M_PI / 5, rr = (k % 2) ? r * 0.45 : r;
                const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
                k == 0 ? path.moveTo(pt) : path.lineTo(pt);
            }
            path.closeSubpath(); break;
    case 5: {                                                                    // cross
        const double w = r * 0.38;
        path.addRect(QRectF(c.x() - r, c.y() - w, 2 * r, 2 * w));
        path.addRect(QRectF(c.x() - w, c.y() - r, 2 * w, 2 * r));
        // The two bars overlap in the middle. The default odd-even rule would leave a hole there,
        // and without the merge the rim would also be drawn along the inner edges.
        path.setFillRule(Qt::WindingFill);
        path = path.simplified();
        break;
    }
    // Here the odd-even rule is wanted: the inner circle stays unfilled and the square's colour
    // shows through.
    case 6: path.addEllipse(c, r, r); path.addEllipse(c, r * 0.5, r * 0.5); break; // ring
    case 7: path.addRect(QRectF(c.x() - r, c.y() - r * 0.35, 2 * r, r * 0.7)); break; // bar
    default: path.addEllipse(c, r * 0.45, r * 0.45); break;                     // dot
    }
    // The rim grows with the shape but never drops below one pixel: r = 15 gives 3.3, r = 4.5
    // gives 0.99 and is raised to 1.
    p.setPen(QPen(QColor(20, 20, 20), std::max(1.0, r * 0.22)));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

}  // namespace

void BoardView::setOutline(std::vector<int> cells) {
    // Sending the same group again costs no repaint. The comparison minds the order, so the same
    // cells in another order count as a change.
    if (cells == m_outline) return;
    m_outline = std::move(cells);
    update();
}

void BoardView::paintBackground(const QImage& img, const QRect& rect) {
    m_background = img;
    m_bgRect = rect;
    update();
}

void BoardView::clearBackground() {
    // The rectangle may stay, because paintEvent draws a background only when the image is not
    // null.
    m_background = QImage();
    update();
}

void BoardView::setCover(const QRect& r, bool shown) {
    m_coverRect = r;
    m_coverShown = shown;
    update();
}

void BoardView::updateCell(int i) {
    // An index outside the list is ignored. The margin is there because the group outline is
    // stroked along the cell's edge and so lies partly outside it.
    if (i >= 0 && i < static_cast<int>(m_cells.size())) update(m_cells[i].rect.adjusted(-2, -2, 2, 2));
}

int BoardView::cellAt(const QPoint& pos) const {
    // Runs backwards because later cells are painted over earlier ones: where two overlap, the
    // pointer hits the one that is seen. Hidden cells are passed over, and -1 means no cell.
    for (int i = static_cast<int>(m_cells.size()) - 1; i >= 0; --i)
        if (m_cells[i].shown && m_cells[i].rect.contains(pos)) return i;
    return -1;
}

void BoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_background.isNull()) p.drawImage(m_bgRect, m_background);
    if (m_coverShown) p.fillRect(m_coverRect, palette().color(QPalette::Window));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(m_cellFont);
    for (const CellView& c : m_cells) {
        if (c.shown) {
            p.fillRect(c.rect, c.color);
            p.setPen(QPen(Qt::black, 1));
            // With a one-pixel pen drawRect covers one pixel more than the rectangle's size, so it
            // is shrunk by one to keep the border inside the cell.
            p.drawRect(c.rect.adjusted(0, 0, -1, -1));
            if (c.pictureShown && c.picture && !c.picture->isNull()) p.drawImage(c.rect, *c.picture);
            if (!c.caption.isEmpty()) {
                p.setPen(c.captionColor);
                p.drawText(c.rect, Qt::AlignCenter, c.caption);
            }
        }
        if (c.shown && c.symbol >= 0) {
            // The symbol takes 30 % of the cell's width but at least 9 pixels: a width of 60 gives
            // 18, a width of 20 gives 9 instead of 6.
            const double side = std::max(9.0, c.rect.width() * 0.3);
            const QRectF box(c.rect.left() + 3, c.rect.top() + 3, side, side);
            // Keeps the antialiasing, pen and brush of the symbol from leaking into the crisp
            // lines of the cells that follow.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            drawSymbol(p, c.symbol, box);
            p.restore();
        }
        // Depends on the colour alone, so a cell that is not shown can still carry a frame.
        if (c.frameColor.isValid()) {
            p.setPen(QPen(c.frameColor, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            // The 4-pixel pen runs along the middle of its line, so an inset of 2 keeps the whole
            // frame within the cell.
            p.drawRect(c.rect.adjusted(2, 2, -2, -2));
        }
    }
    // The group under the pointer: one outline along the edges it does not share.
    if (!m_outline.empty()) {
        std::set<int> in(m_outline.begin(), m_outline.end());
        auto at = [&](int i) -> const CellView* {
            return i >= 0 && i < static_cast<int>(m_cells.size()) ? &m_cells[i] : nullptr;
        };
        QPainterPath edges;
        for (int i : m_outline) {
            const CellView* c = at(i);
            if (!c) continue;
            const QRect r = c->rect;
            auto neighbour = [&](int j, bool sameRow) {
                const CellView* n = at(j);
                // Index neighbours to the left and right can sit in different rows. With a side of
                // 5, cell 5 starts the second row and cell 4 ends the first; their tops differ, so
                // the edge between them is drawn.
                return n && in.count(j) && (!sameRow || n->rect.top() == r.top());
            };
            const int side = static_cast<int>(std::lround(std::sqrt(double(m_cells.size()))));
            // QRect's right() and bottom() name the last pixel inside, so one is added to put the
            // line on the cell's outer edge.
            if (!neighbour(i - side, false)) { edges.moveTo(r.topLeft()); edges.lineTo(r.topRight() + QPoint(1, 0)); }
            if (!neighbour(i + side, false)) { edges.moveTo(r.bottomLeft() + QPoint(0, 1)); edges.lineTo(r.bottomRight() + QPoint(1, 1)); }
            if (!neighbour(i - 1, true)) { edges.moveTo(r.topLeft()); edges.lineTo(r.bottomLeft() + QPoint(0, 1)); }
            if (!neighbour(i + 1, true)) { edges.moveTo(r.topRight() + QPoint(1, 0)); edges.lineTo(r.bottomRight() + QPoint(1, 1)); }
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::SquareCap));
        p.drawPath(edges);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap));
        // The thinner white line over the black one leaves a dark rim on both sides, which keeps
        // the outline readable on light and dark squares.
        p.drawPath(edges);
    }
    // The keyboard cursor last, over frames and outlines: a thick black ring with a white one
    // inside it, just within a choice's frame, so it shows on every colour.
    for (const CellView& c : m_cells) {
        if (!c.cursor) continue;
        // A fifth of the width, held between 5 and 8: a 20-pixel cell gives 5, a 30-pixel cell 6
        // and a 60-pixel cell 8.
        const int inset = std::clamp(c.rect.width() / 5, 5, 8);
        const QRect ring = c.rect.adjusted(inset, inset, -inset - 1, -inset - 1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(ring);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(ring);
    }
    // Two etched lines under the menu bar: button shadow, then highlight one pixel lower.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 1, width(), 1);
}

void BoardView::mousePressEvent(QMouseEvent* e) {
    const int i = cellAt(e->position().toPoint());
    if (i >= 0) emit cellPressed(i, e->button());
}

// Qt delivers the second press of a quick pair here and not to mousePressEvent. A left
// double-click therefore arrives as cellPressed followed by cellDoubleClicked.
void BoardView::mouseDoubleClickEvent(QMouseEvent* e) {
    const int i = cellAt(e->position().toPoint());
    if (i < 0) return;
    // Two quick presses of another button are two presses, not a double-click.
    if (e->button() == Qt::LeftButton)
        emit cellDoubleClicked(i);
    else
        emit cellPressed(i, e->button());
}

// Signals on every move, also within the same cell, so a receiver has to cope with repeats. Gaps
// between cells count as leaving.
void BoardView::mouseMoveEvent(QMouseEvent* e) {
    const int i = cellAt(e->position().toPoint());
    if (i >= 0)
        emit cellHovered(i);
    else
        emit pointerLeft();
}

// Once the pointer is outside the widget no move event comes, so without this the last hovered
// cell would never be given up.
void BoardView::leaveEvent(QEvent*) { emit pointerLeft(); }

void BoardView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Space: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_Menu:
        emit keyPressed(e->key(), e->modifiers());
        e->accept();
        return;
    default:
        // The base class ignores keys it has no use for, which lets them travel on to the parent
        // window.
        QWidget::keyPressEvent(e);
    }
}
