// The hint search's play-outs: one seeded game from a position to its end, and the work it took.
#include "hint_playout.h"

#include "ability.h"
#include "tileboard.h"

#include <algorithm>

namespace tiles::hintsearch {

namespace {

// Exchanges a play-out tries, cheapest first, when it has no group it can take safely.
constexpr std::size_t exchangeAttempts = 6;

// The colour with the most tiles after skipping `rank` others (ties to the lower number);
// -1 when no colour has two tiles.
int savedColour(const Position& p, int rank, std::vector<int>& order)
{
    order.clear();
    for (std::size_t c = 0; c < p.count.size(); ++c) {
        if (p.count[c] >= 2)
            order.push_back(static_cast<int>(c));
    }
    if (order.empty())
        return -1;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return p.count[static_cast<std::size_t>(a)] > p.count[static_cast<std::size_t>(b)];
    });
    return order[static_cast<std::size_t>(rank) % order.size()];
}

} // namespace

uint64_t mix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

PlayOut::PlayOut(const ColourTable& colours) : m_colours(colours)
{
    // Pieces of equal cost are one tier, so the seed, not the piece type, chooses among them.
    std::vector<int> costs;
    for (int type = 1; type <= 7; ++type)
        costs.push_back(abilityCost(type));
    std::sort(costs.begin(), costs.end());
    costs.erase(std::unique(costs.begin(), costs.end()), costs.end());
    for (int type = 1; type <= 7; ++type)
        m_tierOf[static_cast<std::size_t>(type)] =
            static_cast<std::size_t>(std::lower_bound(costs.begin(), costs.end(), abilityCost(type)) - costs.begin());
    m_pieces.resize(costs.size());
}

// The slots a piece of this type reaches from the slot, as the game lists its cells.
std::span<const int> PlayOut::reach(int pieceType, const Position& p, int slot)
{
    Reach& table = m_reach[static_cast<std::size_t>(pieceType)];
    if (table.start.empty()) {
        TileBoard pattern(p.side);
        for (TileCell& cell : pattern.cells())
            cell.pieceType = pieceType;
        table.start.assign(p.colour.size() + 1, 0);
        for (int s = 0; s < static_cast<int>(p.colour.size()); ++s) {
            const int c = s / p.stride - 1;
            const int h = s % p.stride - 1;
            if (c >= 0 && c < p.side && h >= 0 && h < p.side) {
                for (int cell : abilityTargets(pattern, p.cellOf(s)))
                    table.reached.push_back(p.slot(pattern.column(cell), p.side - 1 - pattern.row(cell)));
            }
            table.start[static_cast<std::size_t>(s) + 1] = static_cast<int>(table.reached.size());
        }
    }
    const auto from = table.reached.begin() + table.start[static_cast<std::size_t>(slot)];
    const auto to = table.reached.begin() + table.start[static_cast<std::size_t>(slot) + 1];
    return {from, to};
}

int PlayOut::groupSize(const Position& p, int slot)
{
    const int size = m_measure.size(p, slot);
    work += size;
    return size;
}

// An exchange that gives the play a group it can take without leaving a lone tile: the
// cheapest the score affords, the seed choosing among equals. Pays for it from points.
bool PlayOut::exchange(Position& p, const EntryCounts& entries, uint64_t& seed, int64_t score, int64_t& points)
{
    for (std::vector<int>& tier : m_pieces)
        tier.clear();
    for (int c = 0; c < p.columns; ++c) {
        const int h0 = p.height[static_cast<std::size_t>(c)];
        work += h0;
        for (int a = p.slot(c, 0); a < p.slot(c, h0); ++a) {
            const int type = p.piece[static_cast<std::size_t>(a)];
            const int cost = type == 0 ? 0 : abilityCost(type);
            if (type != 0 && (cost == 0 || cost <= score))
                m_pieces[m_tierOf[static_cast<std::size_t>(type)]].push_back(a);
        }
    }
    seed = mix(seed);
    for (const std::vector<int>& tier : m_pieces) {
        m_swaps.clear();
        for (int a : tier) {
            const uint16_t colourA = p.colour[static_cast<std::size_t>(a)];
            const std::span<const int> targets = reach(p.piece[static_cast<std::size_t>(a)], p, a);
            work += 2 * static_cast<int64_t>(targets.size());
            for (int b : targets) {
                const uint16_t colourB = p.colour[static_cast<std::size_t>(b)];
                if (colourB != noTile && colourB != colourA && (touches(p, a, colourB, b) || touches(p, b, colourA, a)))
                    m_swaps.push_back({mix(seed ^ (static_cast<uint64_t>(a) << 20 | static_cast<uint64_t>(b))), a, b});
            }
        }
        const std::size_t attempts = std::min(m_swaps.size(), exchangeAttempts);
        std::partial_sort(m_swaps.begin(), m_swaps.begin() + static_cast<std::ptrdiff_t>(attempts), m_swaps.end(),
                          [](const Swap& x, const Swap& y) { return x.order < y.order; });
        for (std::size_t i = 0; i < attempts; ++i) {
            const Swap& s = m_swaps[i];
            std::swap(p.colour[static_cast<std::size_t>(s.a)], p.colour[static_cast<std::size_t>(s.b)]);
            for (const int at : {s.a, s.b}) {
                const int size = groupSize(p, at);
                if (size >= 2 &&
                    !leavesLone(entries, m_colours.entry(p.colour[static_cast<std::size_t>(at)]), size)) {
                    points -= abilityCost(p.piece[static_cast<std::size_t>(s.a)]);
                    p.piece[static_cast<std::size_t>(s.a)] = 0;
                    return true;
                }
            }
            std::swap(p.colour[static_cast<std::size_t>(s.a)], p.colour[static_cast<std::size_t>(s.b)]);
        }
    }
    return false;
}

// The scoring doubles with every tile of a group, so a group that holds all the tiles of
// its colour goes at once, and the play keeps one colour back until all its tiles form one
// group; the other groups go in a seeded random order. A group whose removal would leave
// one tile of its colour waits while anything else can be done, an exchange that makes a
// group when nothing else can.
Line PlayOut::run(const Position& start, uint64_t seed, int rank, int64_t score)
{
    Line line;
    Position& p = m_line;
    p = start;
    Groups& g = m_groups;
    int saved = -1;
    bool first = true;
    for (;;) {
        findGroups(p, g);
        work += g.tiles + 1;
        if (g.tiles == 0) {
            line.cleared = true;
            return line;
        }
        const EntryCounts entries = m_colours.entryCounts(p);
        const bool lost = stuck(entries);
        if (saved < 0 || p.count[static_cast<std::size_t>(saved)] < 2) {
            saved = savedColour(p, first ? rank : 0, m_order);
            first = false;
        }
        m_others.clear();
        m_risky.clear();
        int whole = -1;
        int largestSaved = -1;
        for (std::size_t id = 0; id < g.size.size(); ++id) {
            const int size = g.size[id];
            if (size < 2)
                continue;
            if (!lost && leavesLone(entries, m_colours.entry(g.colour[id]), size)) {
                m_risky.push_back(static_cast<int>(id));
            } else if (size == p.count[g.colour[id]]) {
                whole = static_cast<int>(id);
            } else if (g.colour[id] != saved) {
                m_others.push_back(static_cast<int>(id));
            } else if (largestSaved < 0 || size > g.size[static_cast<std::size_t>(largestSaved)]) {
                largestSaved = static_cast<int>(id);
            }
        }
        int chosen = whole;
        if (chosen < 0 && !m_others.empty()) {
            seed = mix(seed);
            chosen = m_others[static_cast<std::size_t>(seed % m_others.size())];
        }
        if (chosen < 0)
            chosen = largestSaved;
        if (chosen < 0 && !lost && exchange(p, entries, seed, score + line.points, line.points))
            continue;
        // The clear is lost: the play goes on for the points.
        if (chosen < 0 && !m_risky.empty()) {
            seed = mix(seed);
            chosen = m_risky[static_cast<std::size_t>(seed % m_risky.size())];
        }
        if (chosen < 0)
            return line;
        line.points += removeLabel(p, g, chosen);
        work += g.tiles;
    }
}

} // namespace tiles::hintsearch
