// Shortest solutions of 4 × 4 boards: IDA* over additive pattern databases (6-6-3 pieces).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace slide {

// Stops a search from another thread; a stopped search gives nothing.
using StopFlag = std::atomic<bool>;

// A 4 × 4 arrangement: the piece at each position, 15 the blank (home at the bottom right).
using Board16 = std::array<int8_t, 16>;

// The positions the blank moves to, one per move: each is the position of the piece moved.
using BlankWalk = std::vector<int>;

namespace fifteen {

// Builds the pattern databases once (about 12 MB); false when stopped first, in which case a
// later call builds them again. Safe to call from several threads.
bool prepare(const StopFlag* stop = nullptr);

// The search's lower bound for an arrangement (needs prepare()).
int lowerBound(const Board16& board);

// Whether the arrangement can be put in order by moves to true neighbours: the parity of the
// permutation equals the parity of the blank's distance from its home.
bool solvable(const Board16& board);

struct Options {
    // The heuristic is multiplied by weight / 4: 4 gives shortest solutions, more gives
    // longer ones found much faster.
    int weight = 4;
    // Expanded nodes after which the search gives up; 0 for no limit.
    long long nodeLimit = 0;
};

// A solution by true-neighbour moves, the shortest one with the default options. Nothing for
// an unsolvable arrangement, a stopped search or a spent node limit. nodes, when given,
// receives the number of expanded nodes.
std::optional<BlankWalk> solve(const Board16& board, const StopFlag* stop = nullptr, Options options = {},
                               long long* nodes = nullptr);

}  // namespace fifteen
}  // namespace slide
