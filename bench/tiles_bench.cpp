// Figures for the colour-tile rules on the large board: deal, removal, stuck test, undo.
#include "tilesmodel.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tiles;

// Times the tile rules on large boards dealt from fixed seeds, so that two runs can be compared.
// Boards are prepared outside the timed loops, and the two removal benchmarks copy theirs back in
// with the clock paused, because a removal changes the board it is given. One palette, built on
// first use, serves dealing, recolouring, the stuck test and the snapshots. DoNotOptimize keeps
// the compiler from dropping work whose result is not used.
const ColorPalette& palette()
{
    static const ColorPalette p = ColorPalette::vivid();
    return p;
}

TileBoard dealtLarge(unsigned seed)
{
    std::mt19937 random(seed);
    TileBoard board;
    deal(board, Large, palette(), random);
    return board;
}

// A large board with a red group of over 100 tiles that empties four whole columns and cuts
// into six more, so the move has falls in every touched column and a long close-up.
TileBoard boardWithBigGroup()
{
    TileBoard board = dealtLarge(99);
    const int32_t red = palette().color(0);
    for (int i = 0; i < board.size(); ++i) {
        const int r = board.row(i);
        const int c = board.column(i);
        const bool wholeColumn = c >= 3 && c <= 6;
        // On 19 × 19 cells the whole columns give 4 × 19 = 76 tiles and this block 6 × 10 less a 3
        // × 2 corner, 54, so the group has 130. Column 7 touches column 6, which joins the two
        // parts.
        const bool lowerBlock = c >= 7 && c <= 12 && r >= 9 && r <= 18 && !(r >= 16 && c >= 11);
        // A red tile outside the shape could join the group, so it is recoloured by the parity of
        // r + c: palette index 1 when even, 3 when odd.
        if (wholeColumn || lowerBlock)
            board.cell(i).color = red;
        else if (board.cell(i).color == red)
            board.cell(i).color = palette().color(1 + (r + c) % 2 * 2);
    }
    return board;
}

void BM_DealLarge(benchmark::State& state)
{
    std::mt19937 random(1);
    TileBoard board;
    for (auto _ : state) {
        // The generator lives outside the loop, so each pass deals a different board from one
        // running sequence.
        deal(board, Large, palette(), random);
        benchmark::DoNotOptimize(board.cells().data());
    }
}
BENCHMARK(BM_DealLarge);

void BM_FindGroupLarge(benchmark::State& state)
{
    const TileBoard board = boardWithBigGroup();
    for (auto _ : state) {
        std::vector<int> group = findGroup(board, board.index(18, 3));
        benchmark::DoNotOptimize(group.data());
    }
}
BENCHMARK(BM_FindGroupLarge);

void BM_RemoveBigGroupLarge(benchmark::State& state)
{
    const TileBoard prepared = boardWithBigGroup();
    TileBoard board;
    int groupSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board = prepared;
        int32_t score = 0;
        state.ResumeTiming();
        const RemovalResult result = removeGroup(board, board.index(18, 3), score);
        groupSize = result.n;
        benchmark::DoNotOptimize(score);
    }
    state.counters["tiles"] = groupSize;
}
BENCHMARK(BM_RemoveBigGroupLarge);

void BM_RemovePairLarge(benchmark::State& state)
{
    const TileBoard prepared = dealtLarge(5);
    int clicked = -1;
    // Takes the first cell whose group has exactly two tiles. removeGroup gets this index
    // unchecked, so another seed must also deal a pair.
    for (int i = 0; i < prepared.size() && clicked < 0; ++i) {
        if (findGroup(prepared, i).size() == 2)
            clicked = i;
    }
    TileBoard board;
    for (auto _ : state) {
        state.PauseTiming();
        board = prepared;
        int32_t score = 0;
        state.ResumeTiming();
        const RemovalResult result = removeGroup(board, clicked, score);
        benchmark::DoNotOptimize(result.n);
    }
}
BENCHMARK(BM_RemovePairLarge);

void BM_IsStuckLarge(benchmark::State& state)
{
    const TileBoard board = dealtLarge(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(isStuck(board, palette()));
}
BENCHMARK(BM_IsStuckLarge);

void BM_UndoPushPopLarge(benchmark::State& state)
{
    TileBoard board = dealtLarge(4);
    UndoHistory history;
    for (auto _ : state) {
        // Each push is matched by a pop, and the board gets its own snapshot back, so every pass
        // starts from the same state.
        history.push(takeSnapshot(board, palette(), 1234));
        std::optional<Snapshot> snapshot = history.pop();
        restore(board, *snapshot, palette());
        benchmark::DoNotOptimize(board.cells().data());
    }
}
BENCHMARK(BM_UndoPushPopLarge);

} // namespace
