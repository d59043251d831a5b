// Figures for the hint: one search on the large board, and what hint-guided play reaches
// over 200 deals of each size against a deeper search and greedy play.
#include "ability.h"
#include "colorpalette.h"
#include "deal.h"
#include "endgame.h"
#include "hint.h"
#include "removal.h"
#include "sizemode.h"
#include "tileboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tiles;

const ColorPalette palette = ColorPalette::builtIn(false);

TileBoard dealt(int sizeMode, unsigned seed)
{
    std::mt19937 random(seed);
    TileBoard board;
    deal(board, sizeMode, palette, random);
    return board;
}

// The first cell of the largest group, lowest cell first on a tie; -1 when none.
int largestGroupCell(const TileBoard& board)
{
    std::vector<bool> seen(static_cast<size_t>(board.size()), false);
    int bestCell = -1;
    size_t bestSize = 1;
    for (int i = 0; i < board.size(); ++i) {
        if (seen[static_cast<size_t>(i)] || !board.cell(i).occupied)
            continue;
        const std::vector<int> group = findGroup(board, i);
        for (int k : group)
            seen[static_cast<size_t>(k)] = true;
        if (group.size() > bestSize) {
            bestSize = group.size();
            bestCell = i;
        }
    }
    return bestCell;
}

// The largest group first, at most `moves` times (all the way when negative).
int64_t playGreedy(TileBoard& board, int moves = -1)
{
    int32_t score = 0;
    for (int cell = largestGroupCell(board); cell >= 0 && moves != 0; cell = largestGroupCell(board), --moves)
        removeGroup(board, cell, score);
    return score;
}

struct Game {
    int64_t score = 0;
    bool cleared = false;
};

// Follows the hints of a search with this effort to the end. Borrowing stays off, as on a
// board where the player never ticks it.
Game playHints(TileBoard board, int effort)
{
    int32_t score = 0;
    for (;;) {
        const Hint hint = findHint(board, palette, score, false, effort);
        if (hint.kind == Hint::Remove)
            removeGroup(board, hint.cell, score);
        else if (hint.kind == Hint::Ability)
            useAbility(board, hint.cell, hint.target, score);
        else
            return {score, board.allColumnsEmpty()};
    }
}

// Fresh deals with score 0 (only the free abilities can be taken) and with a score that
// affords every ability, which gives the search the most exchanges to weigh; and boards
// greedy play has taken 50 and 100 groups from, with every ability still unspent.
void BM_HintLargeBoard(benchmark::State& state)
{
    const int32_t score = static_cast<int32_t>(state.range(0));
    std::vector<TileBoard> boards;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        boards.push_back(dealt(Large, seed));
        playGreedy(boards.back(), static_cast<int>(state.range(1)));
    }
    size_t next = 0;
    for (auto _ : state) {
        const Hint hint = findHint(boards[next], palette, score, false);
        benchmark::DoNotOptimize(hint.cell);
        next = (next + 1) % boards.size();
    }
}
BENCHMARK(BM_HintLargeBoard)
    ->ArgNames({"score", "greedy"})
    ->Args({0, 0})
    ->Args({1000000, 0})
    ->Args({0, 50})
    ->Args({1000000, 100})
    ->Unit(benchmark::kMillisecond);

// The rows of the table printed when the program ends, after the benchmarks' own report.
struct Table {
    std::vector<std::string> rows;

    ~Table()
    {
        if (rows.empty())
            return;
        std::printf("\n| board | deals | hint clears | hint mean score | greedy mean score | deeper search "
                    "| deeper clears | deeper mean score | hint clears / deeper clears |\n"
                    "|---|---|---|---|---|---|---|---|---|\n");
        for (const std::string& row : rows)
            std::printf("%s\n", row.c_str());
        std::fflush(stdout);
    }
};

Table table;

// Runs job(0) ... job(count - 1), the deals spread over the machine's threads.
template <class Job>
void forEachDeal(int count, const Job& job)
{
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::jthread> threads;
    for (unsigned t = 1; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back(worker);
    worker();
}

// A figure, run once: every game of the deals is played to the end by the hint, by the same
// search given `deeper` times the work for each move (seconds per deal), and greedily. The
// deals are spread over the threads; each game is the same whatever thread plays it.
void BM_HintClears(benchmark::State& state)
{
    const int sizeMode = static_cast<int>(state.range(0));
    // MAVRIN_HINT_DEALS plays fewer deals, for a quicker look at a size.
    const char* fewer = std::getenv("MAVRIN_HINT_DEALS");
    const int deals = fewer && std::atoi(fewer) > 0 ? std::min(std::atoi(fewer), static_cast<int>(state.range(1)))
                                                    : static_cast<int>(state.range(1));
    const int deeper = static_cast<int>(state.range(2));
    std::vector<Game> hinted(static_cast<size_t>(deals));
    std::vector<Game> searched(static_cast<size_t>(deals));
    std::vector<int64_t> greedy(static_cast<size_t>(deals));
    for (auto _ : state) {
        forEachDeal(deals, [&](int i) {
            const TileBoard board = dealt(sizeMode, static_cast<unsigned>(i + 1));
            hinted[static_cast<size_t>(i)] = playHints(board, 1);
            searched[static_cast<size_t>(i)] = playHints(board, deeper);
            TileBoard greedyBoard = board;
            greedy[static_cast<size_t>(i)] = playGreedy(greedyBoard);
        });
    }
    auto clears = [](const std::vector<Game>& games) {
        return static_cast<int>(std::count_if(games.begin(), games.end(), [](const Game& g) { return g.cleared; }));
    };
    auto mean = [deals](const auto& values, auto score) {
        double total = 0;
        for (const auto& v : values)
            total += static_cast<double>(score(v));
        return total / deals;
    };
    const auto gameScore = [](const Game& g) { return g.score; };
    const int hintClears = clears(hinted);
    const int deeperClears = clears(searched);
    int deeperOnly = 0;
    for (size_t i = 0; i < hinted.size(); ++i)
        deeperOnly += searched[i].cleared && !hinted[i].cleared ? 1 : 0;
    const double share = deeperClears > 0 ? 100.0 * hintClears / deeperClears : 100.0;
    state.counters["deals"] = deals;
    state.counters["hint_clears"] = hintClears;
    state.counters["hint_mean"] = mean(hinted, gameScore);
    state.counters["greedy_mean"] = mean(greedy, [](int64_t s) { return s; });
    state.counters["deeper_clears"] = deeperClears;
    state.counters["deeper_only"] = deeperOnly;
    state.counters["deeper_mean"] = mean(searched, gameScore);
    state.counters["share_pct"] = share;

    const int side = sideOf(sizeMode);
    char row[512];
    std::snprintf(row, sizeof row, "| %d × %d | %d | %d (%.1f %%) | %.0f | %.0f | effort %d | %d (%.1f %%) | %.0f | %.1f %% |",
                  side, side, deals, hintClears, 100.0 * hintClears / deals, mean(hinted, gameScore),
                  mean(greedy, [](int64_t s) { return s; }), deeper, deeperClears, 100.0 * deeperClears / deals,
                  mean(searched, gameScore), share);
    table.rows.emplace_back(row);
}
BENCHMARK(BM_HintClears)
    ->ArgNames({"size", "deals", "deeper"})
    ->Args({Small, 200, 16})
    ->Args({Medium, 200, 4})
    ->Args({Large, 200, 2})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
