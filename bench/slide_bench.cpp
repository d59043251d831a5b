// Figures for the sliding-puzzle rules: the shuffle, the zoom settling, the cutting geometry and
// the hint search.
#include "piecegeometry.h"
#include "shuffle.h"
#include "solver.h"
#include "zoom.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void BM_SlideShuffle(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::mt19937 random(1);
    for (auto _ : state) {
        slide::PuzzleBoard board(side);
        benchmark::DoNotOptimize(slide::shuffle(board, random));
    }
}
BENCHMARK(BM_SlideShuffle)->DenseRange(4, 7);

void BM_SlideZoomSettle(benchmark::State& state) {
    const slide::ZoomBounds bounds{15360, 10000, 4155};
    for (auto _ : state) {
        // 1920 × 1080 at 15 twips a pixel, from far too large; and a long narrow picture
        benchmark::DoNotOptimize(slide::settleZoom(1000, 28800, 16200, bounds));
        benchmark::DoNotOptimize(slide::settleZoom(100, 20000, 300, bounds));
    }
}
BENCHMARK(BM_SlideZoomSettle);

void BM_SlideCutPlan49(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(slide::cutPlan(7, 28800, 16200, 15360, 8640).cells.data());
}
BENCHMARK(BM_SlideCutPlan49);

// The pattern databases, built once per program before the first 4 × 4 search.
void BM_SlideSolverTables(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(slide::fifteen::prepare());
}
BENCHMARK(BM_SlideSolverTables)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole solution of a shuffled board, as the hint asks for it (tables already built):
// shortest on 4 × 4, row and column reduction with a near-shortest corner on larger sides.
// Arguments: side, seed of the shuffle.
void BM_SlideSolveShuffled(benchmark::State& state) {
    slide::fifteen::prepare();
    const int side = static_cast<int>(state.range(0));
    std::mt19937 random(static_cast<unsigned>(state.range(1)));
    slide::PuzzleBoard board(side);
    slide::shuffle(board, random);
    std::size_t length = 0;
    for (auto _ : state) {
        const auto walk = slide::solve(board);
        length = walk ? walk->size() : 0;
        benchmark::DoNotOptimize(length);
    }
    state.counters["moves"] = static_cast<double>(length);
}
BENCHMARK(BM_SlideSolveShuffled)
    ->ArgsProduct({{4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->Unit(benchmark::kMillisecond);

// Two 4 × 4 boards of 54 moves at the fewest (a random board takes about 52 on average).
void BM_SlideSolveHardFour(benchmark::State& state) {
    slide::fifteen::prepare();
    static const slide::Board16 boards[] = {
        {5, 13, 4, 10, 7, 2, 6, 15, 12, 11, 1, 9, 0, 14, 3, 8},
        {4, 8, 7, 1, 13, 11, 0, 12, 5, 10, 14, 6, 3, 15, 9, 2},
    };
    const slide::Board16& b = boards[state.range(0)];
    long long nodes = 0;
    std::size_t length = 0;
    for (auto _ : state) {
        const auto walk = slide::fifteen::solve(b, nullptr, {}, &nodes);
        length = walk ? walk->size() : 0;
    }
    state.counters["moves"] = static_cast<double>(length);
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SlideSolveHardFour)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
