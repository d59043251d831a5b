// The statistics window's chart and day's line: the games of a known history drawn where they
// belong in their colours, the cleared ones apart, the averages' lines, the Japanese axis
// titles, and the chosen size followed.
#include "countinginifile.h"
#include "fakedialogs.h"
#include "statistics.h"
#include "statisticsfile.h"
#include "statsform.h"
#include "tempprogdir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>

#include <functional>

namespace {

const tiles::CivilDate kToday{2026, 12, 14};

tiles::DealPlayed ranked(std::uint32_t number) { return {number, false, std::nullopt}; }

// Small board: 1000 given up, 3000 cleared, 2000 found stuck and given up. Medium: one clear
// of 500 points. The day's deal of the small board played today.
tiles::Statistics knownHistory()
{
    tiles::Statistics s;
    s.gameStarted(0, ranked(1));
    s.gaveUp(0, 1000, 10, kToday);
    s.gameStarted(0, ranked(2));
    s.boardCleared(0, 3000, 20, kToday);
    s.gameStarted(0, tiles::DealPlayed{tiles::dailyDealNumber(kToday, 0), true, kToday});
    s.boardStuck(0, 40);
    s.gaveUp(0, 2000, 30, kToday);
    s.gameStarted(1, ranked(4));
    s.boardCleared(1, 500, 40, kToday);
    return s;
}

// Polls until the check holds or a generous deadline passes; the last answer counts.
bool eventually(const std::function<bool()>& check)
{
    QDeadlineTimer deadline(5000);
    while (!check()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

template <class Series>
Series* seriesNamed(QChart* chart, const QString& name)
{
    for (QAbstractSeries* s : chart->series()) {
        if (s->name() == name)
            return qobject_cast<Series*>(s);
    }
    return nullptr;
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Where a value of a series is drawn in the view's picture.
    static QPoint place(QChartView* view, QPointF value, QAbstractSeries* series)
    {
        QChart* chart = view->chart();
        const QPointF inScene = chart->mapToScene(chart->mapToPosition(value, series));
        return view->mapFromScene(inScene);
    }

    // The colour at each value's place in the view as drawn now.
    static std::vector<QColor> coloursAt(QChartView* view, const std::vector<QPointF>& values, QAbstractSeries* series)
    {
        const QImage picture = view->grab().toImage();
        std::vector<QColor> colours;
        for (const QPointF& v : values) {
            const QPoint p = place(view, v, series) * view->devicePixelRatioF();
            colours.push_back(picture.valid(p) ? picture.pixelColor(p) : QColor());
        }
        return colours;
    }

    TempProgDir dir;
    CountingIniFile ini;
    StatisticsFile file{ini, dir.file(QStringLiteral("Statistics.ini"))};
    FakeDialogs dialogs;
    tiles::Statistics stats = knownHistory();
};

TEST_F(ChartTest, ShowsEachGameWhereItBelongsClearedOnesApart)
{
    StatsForm form(stats, file, dialogs, nullptr, kToday, 0);
    form.show();
    auto* view = qobject_cast<QChartView*>(form.chart());
    ASSERT_NE(view, nullptr) << "the chart module was not loaded";
    QChart* chart = view->chart();

    QStringList titles;
    for (QAbstractAxis* axis : chart->axes())
        titles << axis->titleText();
    titles.sort();
    QStringList expected{QStringLiteral("ゲーム (古い順)"), QStringLiteral("得点"), QStringLiteral("クリア率 (%)")};
    expected.sort();
    EXPECT_EQ(titles, expected);

    auto* scores = seriesNamed<QScatterSeries>(chart, QStringLiteral("得点"));
    auto* cleared = seriesNamed<QScatterSeries>(chart, QStringLiteral("クリア"));
    auto* average = seriesNamed<QLineSeries>(chart, QStringLiteral("移動平均 (10 ゲーム)"));
    auto* rate = seriesNamed<QLineSeries>(chart, QStringLiteral("クリア率 (直近 20 ゲーム)"));
    ASSERT_TRUE(scores && cleared && average && rate);
    ASSERT_FALSE(near(scores->color(), cleared->color()));

    // Games 1 and 3 in the score's colour, game 2 (cleared) in the other; the average's line
    // halfway between the first two games' averages (1000, then 2000).
    const std::vector<QPointF> notCleared{{1, 1000}, {3, 2000}};
    EXPECT_TRUE(eventually([&] {
        const auto colours = coloursAt(view, notCleared, scores);
        return near(colours[0], scores->color()) && near(colours[1], scores->color());
    }));
    const QColor atClear = coloursAt(view, {{2, 3000}}, cleared)[0];
    EXPECT_TRUE(near(atClear, cleared->color())) << atClear.name().toStdString();
    // Where no game is: the game 2 place at the score of game 1 shows neither marker.
    const QColor nothing = coloursAt(view, {{2, 1000}}, scores)[0];
    EXPECT_FALSE(near(nothing, scores->color()) || near(nothing, cleared->color())) << nothing.name().toStdString();
    const QColor onAverage = coloursAt(view, {{1.5, 1500}}, average)[0];
    EXPECT_TRUE(near(onAverage, average->pen().color())) << onAverage.name().toStdString();
    // The clear rate runs 0 %, 50 %, 33 %: its dashes cross the way from game 2 to game 3.
    int dashes = 0;
    for (int step = 1; step < 20; ++step) {
        const double x = 2 + step / 20.0;
        dashes += near(coloursAt(view, {{x, 50 - (50 - 100 / 3.0) * step / 20.0}}, rate)[0], rate->pen().color());
    }
    EXPECT_GT(dashes, 3);
}

TEST_F(ChartTest, FollowsTheChosenSizeWithTheDaysLine)
{
    StatsForm form(stats, file, dialogs, nullptr, kToday, 0);
    EXPECT_EQ(form.dailyText(), QStringLiteral("今日の配置：最高得点 2000 点　最短時間 -　連続 1 日"));
    auto* view = qobject_cast<QChartView*>(form.chart());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(seriesNamed<QScatterSeries>(view->chart(), QStringLiteral("得点"))->count(), 2);

    form.chartSizeBox()->setCurrentIndex(1);
    EXPECT_EQ(form.dailyText(), QStringLiteral("今日の配置：まだ遊んでいません　連続 0 日"));
    view = qobject_cast<QChartView*>(form.chart());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(seriesNamed<QScatterSeries>(view->chart(), QStringLiteral("得点"))->count(), 0);
    const auto* cleared = seriesNamed<QScatterSeries>(view->chart(), QStringLiteral("クリア"));
    ASSERT_EQ(cleared->count(), 1);
    EXPECT_EQ(cleared->at(0), QPointF(1, 500));

    // The window opens on the size being played.
    StatsForm large(stats, file, dialogs, nullptr, kToday, 2);
    EXPECT_EQ(large.chartSizeBox()->currentIndex(), 2);
    EXPECT_EQ(large.chartSizeBox()->currentText(), QStringLiteral("大"));
}

} // namespace
