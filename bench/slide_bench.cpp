// Figures for the sliding-puzzle rules: the shuffle, the zoom settling and the cutting geometry.
#include "piecegeometry.h"
#include "shuffle.h"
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

}  // namespace
