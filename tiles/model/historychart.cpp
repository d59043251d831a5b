// What the statistics window's chart shows of a size's kept games: each game's score (the
// cleared ones apart), the moving average of the score, the clear rate of the last games.
#include "historychart.h"

#include <algorithm>
#include <cstdint>

namespace tiles {

HistoryChart historyChart(const std::vector<GameRecord>& history)
{
    HistoryChart chart;
    const std::size_t first = history.size() > HistoryChart::kShown ? history.size() - HistoryChart::kShown : 0;
    chart.games = static_cast<int>(history.size() - first);
    for (std::size_t i = first; i < history.size(); ++i) {
        const double x = static_cast<double>(i - first + 1);
        const GameRecord& game = history[i];
        (game.end == GameEnd::Cleared ? chart.cleared : chart.scores).push_back({x, static_cast<double>(game.points)});
        chart.lowest = std::min(chart.lowest, game.points);
        chart.highest = std::max(chart.highest, game.points);

        const std::size_t averageFrom = i + 1 > HistoryChart::kAverageOf ? i + 1 - HistoryChart::kAverageOf : 0;
        std::int64_t sum = 0;
        for (std::size_t k = averageFrom; k <= i; ++k)
            sum += history[k].points;
        chart.average.push_back({x, static_cast<double>(sum) / static_cast<double>(i + 1 - averageFrom)});

        const std::size_t rateFrom = i + 1 > HistoryChart::kRateOf ? i + 1 - HistoryChart::kRateOf : 0;
        const auto clears = std::count_if(history.begin() + static_cast<std::ptrdiff_t>(rateFrom),
                                          history.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                          [](const GameRecord& g) { return g.end == GameEnd::Cleared; });
        chart.clearRate.push_back({x, 100.0 * static_cast<double>(clears) / static_cast<double>(i + 1 - rateFrom)});
    }
    return chart;
}

} // namespace tiles
