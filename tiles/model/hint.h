// The hint: the move a look-ahead search finds best, removals and special abilities.
#pragma once

#include <cstdint>
#include <vector>

namespace tiles {

class ColorPalette;
class TileBoard;

struct Hint {
    enum Kind { None, Remove, Ability };
    Kind kind = None;
    int cell = -1;            // Remove: a cell of the group; Ability: the acting piece
    int target = -1;          // Ability: the target square
    std::vector<int> group;   // Remove: the cells of the group (to outline), sorted
    int32_t expectedGain = 0; // what the search expects this line to earn, for tests/bench
};

// The best move the search finds on this board with this score; None when no move exists,
// or only exchanges that cost more than their line earns. borrowAvailable: the borrow
// option is ticked and enabled. The palette is the one the stuck test counts colours by.
//
// A cleared board is what the tables rank, so the clear comes first. The hint never leads
// into a stuck board (isStuck) while some move leaves it unstuck: when every removal would
// leave a lone tile, an exchange is the way out, paying or not. Once the search's play-outs
// see the end of the game, a move from which they found a clear goes before one from which
// they found none; among the rest, the points of the best line decide.
//
// The search counts its work instead of watching the clock, so the same board always gives
// the same hint. effort multiplies that work: 1 is the window's hint, which answers within
// 100 ms on the large board; the benchmarks ask for more to see what a deeper search finds.
Hint findHint(const TileBoard& board, const ColorPalette& palette, int32_t score, bool borrowAvailable,
              int effort = 1);

// While a picked piece waits for its target: the exchange of that piece the same search
// finds best (an Ability hint), or None when no square it reaches holds a tile of another
// colour. Paying or not, the player has chosen to use it; stuck boards are avoided as above.
Hint findTargetHint(const TileBoard& board, const ColorPalette& palette, int32_t score, int actingCell,
                    int effort = 1);

} // namespace tiles
