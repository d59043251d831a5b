// The statistics chart's points: the games shown, the cleared ones apart, the moving average
// and the clear rate over the games before each.
#include "historychart.h"

#include <gtest/gtest.h>

#include <vector>

namespace tiles {
namespace {

GameRecord game(int points, bool cleared) { return {{2026, 12, 14}, points, 60, cleared ? GameEnd::Cleared : GameEnd::GaveUp, false, 1}; }

TEST(HistoryChart, NothingToShowWithoutGames)
{
    const HistoryChart chart = historyChart({});
    EXPECT_EQ(chart.games, 0);
    EXPECT_TRUE(chart.scores.empty() && chart.cleared.empty() && chart.average.empty() && chart.clearRate.empty());
}

TEST(HistoryChart, FirstGamesAverageWhatThereIs)
{
    // Cleared, given up, cleared with fewer points below zero.
    const HistoryChart chart = historyChart({game(300, true), game(100, false), game(-40, true)});
    EXPECT_EQ(chart.games, 3);
    EXPECT_EQ(chart.cleared, (std::vector<ChartPoint>{{1, 300}, {3, -40}}));
    EXPECT_EQ(chart.scores, (std::vector<ChartPoint>{{2, 100}}));
    EXPECT_EQ(chart.average, (std::vector<ChartPoint>{{1, 300}, {2, 200}, {3, 120}}));
    ASSERT_EQ(chart.clearRate.size(), 3u);
    EXPECT_DOUBLE_EQ(chart.clearRate[1].y, 50);
    EXPECT_NEAR(chart.clearRate[2].y, 66.67, 0.01);
    EXPECT_EQ(chart.lowest, -40);
    EXPECT_EQ(chart.highest, 300);
}

TEST(HistoryChart, ShowsTheLatestGamesWithTheOnesBeforeInTheirAverages)
{
    // Game n scores n; every fourth is cleared.
    std::vector<GameRecord> history;
    for (int n = 1; n <= 130; ++n)
        history.push_back(game(n, n % 4 == 0));
    const HistoryChart chart = historyChart(history);
    ASSERT_EQ(chart.games, static_cast<int>(HistoryChart::kShown));
    EXPECT_EQ(chart.scores.size() + chart.cleared.size(), HistoryChart::kShown);
    // The oldest shown is game 31: not cleared, placed first.
    EXPECT_EQ(chart.scores.front(), (ChartPoint{1, 31}));
    EXPECT_EQ(chart.cleared.front(), (ChartPoint{2, 32}));
    EXPECT_EQ(chart.cleared.back(), (ChartPoint{98, 128}));
    EXPECT_EQ(chart.scores.back(), (ChartPoint{100, 130}));
    // Games 22..31 average 26.5; the last 20 games up to any one hold five clears.
    EXPECT_EQ(chart.average.front(), (ChartPoint{1, 26.5}));
    EXPECT_EQ(chart.average.back(), (ChartPoint{100, 125.5}));
    for (const ChartPoint& p : chart.clearRate)
        EXPECT_DOUBLE_EQ(p.y, 25) << "game " << p.x;
    EXPECT_EQ(chart.lowest, 0);
    EXPECT_EQ(chart.highest, 130);
}

} // namespace
} // namespace tiles
