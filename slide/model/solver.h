// The hint search: a solution of any board as the blank's walk, shortest on 4 × 4 boards.
#pragma once

#include "fifteensolver.h"
#include "puzzleboard.h"

#include <optional>

namespace slide {

// Whether the board can be put in order by moves to true neighbours alone. The shuffle keeps
// this; a click across a row end (the click rule allows it) changes it.
bool solvableByTrueMoves(const PuzzleBoard& board);

// A solution of board; every step moves a piece that the click rule lets move. A board that
// true moves can solve is solved by true moves only: on 4 × 4 with the fewest moves, on
// larger boards by putting the top row and the left column in order until a 4 × 4 corner is
// left, which is then solved as above (with a bounded search that falls back to a quicker,
// longer one on the rare hard corner). Any other board first walks the blank to the nearest
// row end and clicks across it. Nothing when stopped.
std::optional<BlankWalk> solve(const PuzzleBoard& board, const StopFlag* stop = nullptr);

// The par of a board is the fewest moves that put it in order. It is known for a 4 × 4 board
// that true moves can solve (every shuffled one): there the search above is shortest. Larger
// boards have none.
bool hasPar(const PuzzleBoard& board);
// The par of board; nothing for a board without one or when stopped.
std::optional<int> findPar(const PuzzleBoard& board, const StopFlag* stop = nullptr);

// A solution kept with the board it starts from, so that a player who follows it gets the
// next step without a new search.
class HintPlan {
public:
    HintPlan() = default;
    HintPlan(const PuzzleBoard& start, BlankWalk walk);

    // The position of the piece to move next when board lies on the plan's way (reached by
    // following its first steps); nothing otherwise or at its end.
    std::optional<int> nextFor(const PuzzleBoard& board) const;

private:
    std::vector<int16_t> m_start;
    int m_side = 0;
    BlankWalk m_walk;
};

}  // namespace slide
