// Painting the table lines of the High Score window, and the width they need.
#include "tablelabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

TableLabel::TableLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int TableLabel::widthFor(const QString& line) const
{
    const QFontMetricsF metrics(font());
    // An italic face (a slanted upright one too) reaches past the advance of its last letter.
    const double ink = std::max(metrics.horizontalAdvance(line), metrics.boundingRect(line).right());
    // The contents margins hold the frame.
    const QMargins frame = contentsMargins();
    return frame.left() + kPadLeft + static_cast<int>(std::ceil(ink)) + kPadRight + frame.right();
}

void TableLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);

    const QRect area = contentsRect().adjusted(kPadLeft, 1, -kPadRight, -1);
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));

    const double size = QFontInfo(font()).pixelSize();
    const double step = 1.25 * size;
    double baseline = area.top() + 1.05 * size;
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (baseline - size > area.bottom())
            break;
        painter.drawText(QPointF(area.left(), baseline), line);
        baseline += step;
    }
}
