// The shuffle: random moves of the blank in batches until no piece is at its home.
#pragma once

#include "puzzleboard.h"

#include <random>

namespace slide {

constexpr int kShuffleBatch = 101;
constexpr int kShuffleFirstBatches = 5;

// One draw: the integer part of n × r for a uniform r in [0, 1), so 0..n-1.
int drawOf(std::mt19937& random, int n);

// Applies one draw d to the blank: 0 left, 1 right, 2 up, 3 down; 4 and more, and a move off
// the board or across a row end, change nothing. True when the blank moved.
bool applyDraw(PuzzleBoard& board, int d);

// Five batches of draws, then one more batch at a time while some position holds its own
// piece. Returns the number of draws made. The move count is not touched.
int shuffle(PuzzleBoard& board, std::mt19937& random);

}  // namespace slide
