// Figures for the hint: one search on the large board, and hint-guided against greedy play.
#include "ability.h"
#include "colorpalette.h"
#include "deal.h"
#include "hint.h"
#include "removal.h"
#include "sizemode.h"
#include "tileboard.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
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

int64_t playGreedy(TileBoard board)
{
    int32_t score = 0;
    for (int cell = largestGroupCell(board); cell >= 0; cell = largestGroupCell(board))
        removeGroup(board, cell, score);
    return score;
}

// Borrowing stays off, as on a board where the player never ticks it.
int64_t playHints(TileBoard board)
{
    int32_t score = 0;
    for (;;) {
        const Hint hint = findHint(board, palette, score, false);
        if (hint.kind == Hint::Remove)
            removeGroup(board, hint.cell, score);
        else if (hint.kind == Hint::Ability)
            useAbility(board, hint.cell, hint.target, score);
        else
            return score;
    }
}

// Fresh deals with score 0 (only the free abilities can be taken), and the same deals with
// a score that affords every ability, which gives the search the most exchanges to weigh.
void BM_HintLargeBoard(benchmark::State& state)
{
    const int32_t score = static_cast<int32_t>(state.range(0));
    std::vector<TileBoard> boards;
    for (unsigned seed = 1; seed <= 4; ++seed)
        boards.push_back(dealt(Large, seed));
    size_t next = 0;
    for (auto _ : state) {
        const Hint hint = findHint(boards[next], palette, score, false);
        benchmark::DoNotOptimize(hint.cell);
        next = (next + 1) % boards.size();
    }
}
BENCHMARK(BM_HintLargeBoard)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A figure, run once: the whole of each game is played, so this takes minutes on the
// large board. Counters: the mean points of each play and how often the hints won.
void BM_HintVersusGreedy(benchmark::State& state)
{
    const int sizeMode = static_cast<int>(state.range(0));
    const int deals = static_cast<int>(state.range(1));
    double hintTotal = 0;
    double greedyTotal = 0;
    int wins = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= deals; ++seed) {
            const TileBoard board = dealt(sizeMode, static_cast<unsigned>(seed));
            const int64_t hinted = playHints(board);
            const int64_t greedy = playGreedy(board);
            hintTotal += static_cast<double>(hinted);
            greedyTotal += static_cast<double>(greedy);
            wins += hinted > greedy ? 1 : 0;
        }
    }
    state.counters["hint_mean"] = hintTotal / deals;
    state.counters["greedy_mean"] = greedyTotal / deals;
    state.counters["ratio"] = greedyTotal > 0 ? hintTotal / greedyTotal : 0;
    state.counters["hint_wins"] = wins;
    state.counters["deals"] = deals;
}
BENCHMARK(BM_HintVersusGreedy)
    ->Args({Small, 200})
    ->Args({Medium, 200})
    ->Args({Large, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
