// A sunken box showing a row of digit pictures; only positions whose character changed are redrawn.
#include "digitbox.h"

#include "textnum.h"

#include <QPainter>

// Glyph -1 means an empty cell, which paintEvent skips.
DigitBox::DigitBox(int positions, const QColor& background, QWidget* parent)
    : QFrame(parent), m_glyph(positions, -1), m_changes(positions, 0) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
}

void DigitBox::setCellSize(QSize px) {
    m_cell = px;
    update();
}

QRect DigitBox::cellRect(int pos) const {
    // contentsRect leaves out the frame. With the default cell, position 3 starts 72 pixels from
    // its left edge.
    const QRect in = contentsRect();
    return QRect(in.left() + pos * m_cell.width(), in.top(), m_cell.width(), m_cell.height());
}

void DigitBox::setGlyph(int pos, int glyph) {
    m_glyph[pos] = glyph;
    ++m_changes[pos];
    // update only schedules a repaint of this cell, so several changes in a row can be painted
    // together.
    update(cellRect(pos));
}

static int glyphOf(QChar c) {
    if (c == QLatin1Char('-')) return 10;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    return -1;
}

void DigitBox::showText(const QString& text) {
    // The comparison gets UTF-8 strings while text[p] counts QChars. The two agree for ASCII text
    // such as digits and the minus sign.
    for (int p : textnum::changedPositions(m_shown.toStdString(), text.toStdString(), positions()))
        setGlyph(p, glyphOf(text[p]));
    m_shown = text;
}

void DigitBox::showAll(int glyph) {
    for (int p = 0; p < positions(); ++p) setGlyph(p, glyph);
}

void DigitBox::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    // The pictures are read at paint time, so the array given to setGlyphs must still exist then.
    if (!m_glyphs) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < positions(); ++i) {
        const int g = m_glyph[i];
        if (g >= 0 && g <= 10) p.drawPixmap(cellRect(i), (*m_glyphs)[g]);
    }
}
