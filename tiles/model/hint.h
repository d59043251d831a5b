// The hint: the move a look-ahead search finds best, removals and paying special abilities.
#pragma once

#include <cstdint>
#include <vector>

namespace tiles {

class TileBoard;

struct Hint {
    enum Kind { None, Remove, Ability };
    Kind kind = None;
    int cell = -1;            // Remove: a cell of the group; Ability: the acting piece
    int target = -1;          // Ability: the target square
    std::vector<int> group;   // Remove: the cells of the group (to outline), sorted
    int32_t expectedGain = 0; // what the search expects this line to earn, for tests/bench
};

// The best move the search finds on this board with this score; None when no move exists
// (or only abilities that do not pay). borrowAvailable: the borrow option is ticked and
// enabled. The search counts its work instead of watching the clock, so the same board
// always gives the same hint.
Hint findHint(const TileBoard& board, int32_t score, bool borrowAvailable);

} // namespace tiles
