// The hint search's play-outs: one seeded game from a position to its end, and the work it took.
#pragma once

#include "hint_position.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tiles::hintsearch {

// A cheap, well-spread hash: the seeds of the play-outs and their random choices.
uint64_t mix(uint64_t x);

// What one play-out reached: its points and whether it cleared the board.
struct Line {
    int64_t points = 0;
    bool cleared = false;
};

class PlayOut {
public:
    // The table must be the one the positions played were read through.
    explicit PlayOut(const ColourTable& colours);

    // One play to the end from a counted position. rank picks the colour kept back at the
    // start; score is the score before the play, for the costs of exchanges.
    Line run(const Position& start, uint64_t seed, int rank, int64_t score);

    // Tiles looked at so far, the measure the search shares out instead of time.
    int64_t work = 0;

private:
    bool exchange(Position& p, const EntryCounts& entries, uint64_t& seed, int64_t score, int64_t& points);
    std::span<const int> reach(int pieceType, const Position& p, int slot);
    int groupSize(const Position& p, int slot);

    const ColourTable& m_colours;
    Position m_line; // the board of the play-out under way, its buffers kept between plays
    Groups m_groups;
    GroupMeasure m_measure;
    std::vector<int> m_order; // savedColour's colours by count
    std::vector<int> m_others;
    std::vector<int> m_risky;
    struct Swap {
        uint64_t order;
        int a;
        int b;
    };
    std::vector<Swap> m_swaps;
    std::array<std::size_t, 8> m_tierOf{}; // per piece type: its place among the costs
    std::vector<std::vector<int>> m_pieces; // per cost, cheapest first: the slots of the pieces
    // Per piece type, the slots a piece reaches from slot s: reached[start[s]] up to
    // reached[start[s + 1]]. Built on first use, for the side of the first position asked.
    struct Reach {
        std::vector<int> start;
        std::vector<int> reached;
    };
    std::array<Reach, 8> m_reach{};
};

} // namespace tiles::hintsearch
