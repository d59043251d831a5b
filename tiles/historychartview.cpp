// The statistics chart drawn with Qt Charts, built as a module of its own: Qt Charts (and the
// graphics view it stands on) is loaded only when the statistics window first shows a chart.
#include "historychart.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

void fill(QXYSeries* series, const std::vector<tiles::ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const tiles::ChartPoint& p : points) list.append(QPointF(p.x, p.y));
    series->replace(list);
}

// Markers of one flat colour, so a game's point reads the same at any scale.
QScatterSeries* markers(const std::string& name, const QColor& colour, QScatterSeries::MarkerShape shape, qreal size) {
    auto* series = new QScatterSeries;
    series->setName(text(name));
    series->setColor(colour);
    series->setBorderColor(colour);
    series->setMarkerShape(shape);
    series->setMarkerSize(size);
    return series;
}

QLineSeries* line(const std::string& name, const QColor& colour, Qt::PenStyle style) {
    auto* series = new QLineSeries;
    series->setName(text(name));
    QPen pen(colour);
    pen.setWidthF(2);
    pen.setStyle(style);
    series->setPen(pen);
    return series;
}

// Steps of 1, 2 or 5 times a power of ten giving no more labels than asked for, and never
// below the smallest step that reads well (whole games, a hundred points).
double tickStep(double span, int labels, double least) {
    const double raw = std::max(span / labels, least);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

QValueAxis* axis(const std::string& title, const QFont& font, double low, double high, double step) {
    auto* a = new QValueAxis;
    a->setTitleText(text(title));
    QFont titleFont = font;
    titleFont.setBold(true);
    a->setTitleFont(titleFont);
    a->setLabelsFont(font);
    a->setRange(low, high);
    a->setTickType(QValueAxis::TicksDynamic);
    a->setTickAnchor(0);
    a->setTickInterval(step);
    a->setLabelFormat(QStringLiteral("%d"));
    return a;
}

}  // namespace

// The chart as a widget of the parent; the window owns and sizes it.
extern "C" __attribute__((visibility("default"))) QWidget* mavrin_chart_create(const tiles::HistoryChart* data,
                                                                              QWidget* parent) {
    const tiles::HistoryChart& d = *data;
    const QFont font = parent ? parent->font() : QFont();
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(font);
    if (d.games == 0) {
        chart->setTitle(text(d.emptyText));
        chart->setTitleFont(font);
    }

    // The rate behind, the average over it, the games' points on top.
    auto* rate = line(d.rateName, QColor(0xe0, 0x8a, 0x1e), Qt::DashLine);
    auto* average = line(d.averageName, QColor(0x2c, 0xa0, 0x2c), Qt::SolidLine);
    auto* scores = markers(d.scoreName, QColor(0x1f, 0x5f, 0xc8), QScatterSeries::MarkerShapeCircle, 7);
    auto* cleared = markers(d.clearedName, QColor(0xd0, 0x20, 0x30), QScatterSeries::MarkerShapeRectangle, 9);
    fill(rate, d.clearRate);
    fill(average, d.average);
    fill(scores, d.scores);
    fill(cleared, d.cleared);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(rate), static_cast<QAbstractSeries*>(average),
                               static_cast<QAbstractSeries*>(scores), static_cast<QAbstractSeries*>(cleared)})
        chart->addSeries(s);

    const double games = std::max(d.games, 1);
    auto* x = axis(d.gameTitle, font, 0, games + 1, tickStep(games, 8, 1));
    // Few score labels: the chart is low, and each label is a line of text high.
    const double step = tickStep(static_cast<double>(d.highest) - d.lowest, 4, 100);
    // Room above the best game and below the worst, so no point sits on the plot's edge.
    const double low = d.lowest < 0 ? (std::ceil(d.lowest / step) - 1) * step : 0;
    const double high = (std::floor(d.highest / step) + 1) * step;
    auto* y = axis(d.scoreTitle, font, low, high, step);
    auto* r = axis(d.rateTitle, font, 0, 100, 25);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(r, Qt::AlignRight);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(average), static_cast<QAbstractSeries*>(scores),
                               static_cast<QAbstractSeries*>(cleared)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    rate->attachAxis(x);
    rate->attachAxis(r);

    auto* view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("historyChart"));
    return view;
}
