// The main window's inner area: the etched lines on top, the board background and the cells.
#include "boardview.h"

#include <QMouseEvent>
#include <QPainter>

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void BoardView::paintBackground(const QImage& img, const QRect& rect) {
    m_background = img;
    m_bgRect = rect;
    update();
}

void BoardView::clearBackground() {
    m_background = QImage();
    update();
}

void BoardView::setCover(const QRect& r, bool shown) {
    m_coverRect = r;
    m_coverShown = shown;
    update();
}

void BoardView::updateCell(int i) {
    if (i >= 0 && i < static_cast<int>(m_cells.size())) update(m_cells[i].rect.adjusted(-2, -2, 2, 2));
}

int BoardView::cellAt(const QPoint& pos) const {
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
            p.drawRect(c.rect.adjusted(0, 0, -1, -1));
            if (c.pictureShown && c.picture && !c.picture->isNull()) p.drawImage(c.rect, *c.picture);
            if (!c.caption.isEmpty()) {
                p.setPen(c.captionColor);
                p.drawText(c.rect, Qt::AlignCenter, c.caption);
            }
        }
        if (c.frameColor.isValid()) {
            p.setPen(QPen(c.frameColor, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRect(c.rect.adjusted(2, 2, -2, -2));
        }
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

void BoardView::mouseDoubleClickEvent(QMouseEvent* e) {
    const int i = cellAt(e->position().toPoint());
    if (i >= 0 && e->button() == Qt::LeftButton) emit cellDoubleClicked(i);
}

void BoardView::mouseMoveEvent(QMouseEvent* e) {
    const int i = cellAt(e->position().toPoint());
    if (i >= 0) emit cellHovered(i);
}
