// What the statistics window's chart shows of a size's kept games: each game's score (the
// cleared ones apart), the moving average of the score, the clear rate of the last games.
#pragma once

#include "gamerecord.h"

#include <string>
#include <vector>

namespace tiles {

struct ChartPoint {
    double x = 0;   // the game's place among those shown, 1 the oldest
    double y = 0;

    bool operator==(const ChartPoint&) const = default;
};

struct HistoryChart {
    // Games shown: the most recent ones kept.
    static constexpr std::size_t kShown = 100;
    // The moving average is of this many games up to each one; the clear rate of this many.
    static constexpr std::size_t kAverageOf = 10;
    static constexpr std::size_t kRateOf = 20;

    std::vector<ChartPoint> scores;    // games that were not cleared
    std::vector<ChartPoint> cleared;   // games that were
    std::vector<ChartPoint> average;   // the mean score of the games up to each (fewer at first)
    std::vector<ChartPoint> clearRate; // the share in % of the games up to each that were cleared
    int games = 0;                     // how many are shown
    int lowest = 0;                    // the score axis runs over these, 0 always included
    int highest = 0;

    // The chart's texts.
    std::string gameTitle = "ゲーム (古い順)";
    std::string scoreTitle = "得点";
    std::string rateTitle = "クリア率 (%)";
    std::string scoreName = "得点";
    std::string clearedName = "クリア";
    std::string averageName = "移動平均 (10 ゲーム)";
    std::string rateName = "クリア率 (直近 20 ゲーム)";
    std::string emptyText = "まだ終わったゲームがありません";
};

// The chart of a history, oldest game first. The average and the rate take in games kept
// before the ones shown, so the first points shown are as full as the rest.
HistoryChart historyChart(const std::vector<GameRecord>& history);

} // namespace tiles
