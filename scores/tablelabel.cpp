// Painting the table lines of the High Score window.
#include "tablelabel.h"

#include <QFontInfo>
#include <QPainter>

TableLabel::TableLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TableLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);

    const QRect area = contentsRect().adjusted(2, 1, -1, -1);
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
