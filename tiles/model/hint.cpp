// The hint search: every first move, judged by play-outs to the end of the game.
#include "hint.h"

#include "ability.h"
#include "colorpalette.h"
#include "endgame.h"
#include "removal.h"
#include "tileboard.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>

namespace tiles {

namespace {

// Work is counted in tiles looked at while finding, removing and joining groups, so a hint
// does not depend on the speed of the machine. A play-out costs about the square of the
// cell count, and a bigger board has more first moves and longer games to weigh, so the
// work allowed grows faster still: about 70 ms on the large board, 2 ms on the small one.
constexpr int64_t workAllowed(int64_t cells)
{
    return cells * cells * (3 + cells * cells / 1400);
}
// Abilities worth a look at the first move: those that join the most valuable groups. The
// play-outs then decide whether the exchange pays for itself.
constexpr std::size_t abilityCandidates = 12;
// Exchanges a play-out tries, cheapest first, when it has no group it can take safely.
constexpr std::size_t exchangeAttempts = 6;
// The play-outs see the end of the game once one in this many clears the board; from then
// on a move from which no clear was seen falls behind one from which a clear was. Before,
// a clear seen is luck, and the points alone rank the moves.
constexpr int64_t clearsSeenOneIn = 10;

constexpr int64_t none = std::numeric_limits<int64_t>::min();
// The colour of an empty slot, and of the border around the board.
constexpr uint16_t noTile = std::numeric_limits<uint16_t>::max();

using EntryCounts = std::array<int, ColorPalette::Size>;

// The board for the play-outs: columns as stacks from the bottom, emptied columns dropped,
// colours as small numbers. The slots have a border of empty ones all round, so the
// neighbours of a slot are always slots: slot (column, height) is
// (column + 1) * stride + height + 1, and its cell on the board is row side - 1 - height.
struct Position {
    int side = 0;
    int stride = 0;
    int columns = 0;
    std::vector<uint16_t> height;
    std::vector<uint16_t> colour; // noTile where no tile stands
    std::vector<uint8_t> piece;   // the type of a piece whose ability is unspent, else 0
    std::vector<int> count;       // tiles per colour

    int slot(int column, int h) const { return (column + 1) * stride + h + 1; }
    int cellOf(int s) const { return (side - s % stride) * side + s / stride - 1; }
};

struct Groups {
    std::vector<int> label; // per slot
    std::vector<int> size;  // per label
    std::vector<uint16_t> colour;
    std::vector<int> stack;
    std::vector<int> up; // per slot: the slot it joins towards its group's first
    int tiles = 0;
};

// One pass joins each tile to the like tiles below and to its left, each group under its
// first slot; a second numbers the groups in the order of those first slots.
void findGroups(const Position& p, Groups& g)
{
    const int stride = p.stride;
    std::vector<int>& up = g.up;
    up.resize(p.colour.size());
    const auto root = [&up](int x) {
        while (up[static_cast<std::size_t>(x)] != x) {
            const int next = up[static_cast<std::size_t>(up[static_cast<std::size_t>(x)])];
            up[static_cast<std::size_t>(x)] = next;
            x = next;
        }
        return x;
    };
    const auto join = [&](int a, int b) {
        a = root(a);
        b = root(b);
        if (a < b)
            up[static_cast<std::size_t>(b)] = a;
        else if (b < a)
            up[static_cast<std::size_t>(a)] = b;
    };
    g.label.assign(p.colour.size(), -1);
    g.size.clear();
    g.colour.clear();
    g.tiles = 0;
    for (int c = 0; c < p.columns; ++c) {
        for (int k = p.slot(c, 0); k < p.slot(c, p.height[static_cast<std::size_t>(c)]); ++k) {
            const uint16_t colour = p.colour[static_cast<std::size_t>(k)];
            up[static_cast<std::size_t>(k)] = k;
            if (p.colour[static_cast<std::size_t>(k - 1)] == colour)
                join(k - 1, k);
            if (p.colour[static_cast<std::size_t>(k - stride)] == colour)
                join(k - stride, k);
        }
    }
    for (int c = 0; c < p.columns; ++c) {
        const int h0 = p.height[static_cast<std::size_t>(c)];
        g.tiles += h0;
        for (int k = p.slot(c, 0); k < p.slot(c, h0); ++k) {
            const int r = root(k);
            if (r == k) {
                g.label[static_cast<std::size_t>(k)] = static_cast<int>(g.size.size());
                g.size.push_back(0);
                g.colour.push_back(p.colour[static_cast<std::size_t>(k)]);
            } else {
                g.label[static_cast<std::size_t>(k)] = g.label[static_cast<std::size_t>(r)];
            }
            ++g.size[static_cast<std::size_t>(g.label[static_cast<std::size_t>(k)])];
        }
    }
}

// Whether the slot, given this colour, would touch another tile of it (leaving out one
// neighbour, the other square of an exchange).
bool touches(const Position& p, int slot, uint16_t colour, int except)
{
    for (const int n : {slot - 1, slot + 1, slot - p.stride, slot + p.stride}) {
        if (n != except && p.colour[static_cast<std::size_t>(n)] == colour)
            return true;
    }
    return false;
}

// Removes one group with gravity and close-up; returns the points the move earns.
int64_t removeLabel(Position& p, const Groups& g, int id)
{
    int removed = 0;
    int emptied = 0;
    int to = 0;
    for (int c = 0; c < p.columns; ++c) {
        const int base = p.slot(c, 0);
        const int h0 = p.height[static_cast<std::size_t>(c)];
        int kept = 0;
        for (int h = 0; h < h0; ++h) {
            if (g.label[static_cast<std::size_t>(base + h)] == id) {
                ++removed;
                continue;
            }
            p.colour[static_cast<std::size_t>(base + kept)] = p.colour[static_cast<std::size_t>(base + h)];
            p.piece[static_cast<std::size_t>(base + kept)] = p.piece[static_cast<std::size_t>(base + h)];
            ++kept;
        }
        std::fill(p.colour.begin() + base + kept, p.colour.begin() + base + h0, noTile);
        if (kept == 0) {
            ++emptied;
            continue;
        }
        if (to != c) {
            // The columns to the left are empty up to here, so the stack moves onto empty slots.
            const int dest = p.slot(to, 0);
            std::copy_n(p.colour.begin() + base, kept, p.colour.begin() + dest);
            std::copy_n(p.piece.begin() + base, kept, p.piece.begin() + dest);
            std::fill(p.colour.begin() + base, p.colour.begin() + base + kept, noTile);
        }
        p.height[static_cast<std::size_t>(to)] = static_cast<uint16_t>(kept);
        ++to;
    }
    for (int c = to; c < p.columns; ++c)
        p.height[static_cast<std::size_t>(c)] = 0;
    p.columns = to;
    p.count[g.colour[static_cast<std::size_t>(id)]] -= removed;
    return int64_t{groupGain(removed)} + columnBonus(emptied);
}

// The points the present groups would give if each were removed as it stands.
int64_t groupValue(const Groups& g)
{
    int64_t value = 0;
    for (int size : g.size) {
        if (size >= 2)
            value += groupGain(size);
    }
    return value;
}

uint64_t mix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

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

bool leavesLone(const EntryCounts& entries, int entry, int size)
{
    return entries[static_cast<std::size_t>(entry)] - size == 1;
}

bool stuck(const EntryCounts& entries)
{
    return std::find(entries.begin(), entries.end(), 1) != entries.end();
}

// What one play-out reached: its points and whether it cleared the board.
struct Line {
    int64_t points = 0;
    bool cleared = false;
};

struct Candidate {
    Hint hint;
    int64_t firstGain = 0; // the move's own points, or minus the ability's cost
    Position after;
    bool stuck = false; // the board is stuck after this move
    int plays = 0;
    int64_t best = none;      // the points of the best line
    int64_t bestClear = none; // the points of the best line that clears the board

    bool clearSeen() const { return bestClear != none; }
};

class Search {
public:
    Search(const TileBoard& board, const ColorPalette& palette);

    std::vector<Candidate> removalMoves();
    std::vector<Candidate> abilityMoves(int32_t score, bool borrowAvailable, bool anyExchange, int onlyActing = -1);
    void countColours(Position& p) const;
    // One more play-out from the move; score is the score before the move.
    void play(Candidate& m, int64_t score);
    // Ahead in the ranking of the moves.
    bool ahead(const Candidate& a, const Candidate& b) const;
    int64_t value(const Candidate& m) const;

    int64_t work = 0;

private:
    Position toPosition(const TileBoard& board, std::vector<int>* slotOf = nullptr);
    uint16_t colourId(int32_t value);
    EntryCounts entryCounts(const Position& p) const;
    Line playOut(const Position& start, uint64_t seed, int rank, int64_t score);
    bool exchange(Position& p, const EntryCounts& entries, uint64_t& seed, int64_t score, int64_t& points);
    std::span<const int> reach(int pieceType, const Position& p, int slot);
    int groupSize(const Position& p, int slot);
    Candidate candidate(const TileBoard& after);
    bool clearFirst() const { return m_clears * clearsSeenOneIn >= m_plays && m_clears > 0; }

    const TileBoard& m_board;
    const ColorPalette& m_palette;
    std::vector<int32_t> m_colours; // the colour values met, by number
    std::vector<int> m_entry;       // the palette entry each counts under
    int64_t m_plays = 0;
    int64_t m_clears = 0;
    Position m_line; // the board of the play-out under way
    Groups m_groups;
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
    // reached[start[s + 1]].
    struct Reach {
        std::vector<int> start;
        std::vector<int> reached;
    };
    std::array<Reach, 8> m_reach{};
    std::vector<uint32_t> m_mark; // the slots groupSize has visited, by stamp
    uint32_t m_stamp = 0;
};

Search::Search(const TileBoard& board, const ColorPalette& palette)
    : m_board(board), m_palette(palette)
{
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

uint16_t Search::colourId(int32_t value)
{
    auto it = std::find(m_colours.begin(), m_colours.end(), value);
    if (it != m_colours.end())
        return static_cast<uint16_t>(it - m_colours.begin());
    m_colours.push_back(value);
    m_entry.push_back(m_palette.col(value));
    return static_cast<uint16_t>(m_colours.size() - 1);
}

// Reads the stacks standing on the bottom row, the tiles a removal can reach. slotOf, when
// given, maps each board cell to its slot (-1 for none).
Position Search::toPosition(const TileBoard& board, std::vector<int>* slotOf)
{
    Position p;
    p.side = board.side();
    p.stride = p.side + 2;
    const std::size_t slots = static_cast<std::size_t>(p.stride) * static_cast<std::size_t>(p.stride);
    p.height.assign(static_cast<std::size_t>(p.side), 0);
    p.colour.assign(slots, noTile);
    p.piece.assign(slots, 0);
    if (slotOf)
        slotOf->assign(static_cast<std::size_t>(board.size()), -1);
    for (int c = 0; c < p.side; ++c) {
        int h = 0;
        for (int r = p.side - 1; r >= 0 && board.cell(board.index(r, c)).occupied; --r, ++h) {
            const TileCell& cell = board.cell(board.index(r, c));
            const std::size_t slot = static_cast<std::size_t>(p.slot(p.columns, h));
            p.colour[slot] = colourId(cell.color);
            const bool unspent = cell.abilityUsed == 0 && cell.pieceType >= 1 && cell.pieceType <= 7;
            p.piece[slot] = static_cast<uint8_t>(unspent ? cell.pieceType : 0);
            if (slotOf)
                (*slotOf)[static_cast<std::size_t>(board.index(r, c))] = static_cast<int>(slot);
        }
        if (h > 0)
            p.height[static_cast<std::size_t>(p.columns++)] = static_cast<uint16_t>(h);
    }
    return p;
}

void Search::countColours(Position& p) const
{
    p.count.assign(m_colours.size(), 0);
    for (int c = 0; c < p.columns; ++c) {
        for (int s = p.slot(c, 0); s < p.slot(c, p.height[static_cast<std::size_t>(c)]); ++s)
            ++p.count[p.colour[static_cast<std::size_t>(s)]];
    }
}

// Tiles per palette entry, counted as the stuck test counts them.
EntryCounts Search::entryCounts(const Position& p) const
{
    EntryCounts entries{};
    for (std::size_t id = 0; id < p.count.size(); ++id)
        entries[static_cast<std::size_t>(m_entry[id])] += p.count[id];
    return entries;
}

// The slots a piece of this type reaches from the slot, as the game lists its cells.
std::span<const int> Search::reach(int pieceType, const Position& p, int slot)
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

// The size of the group holding the slot.
int Search::groupSize(const Position& p, int slot)
{
    if (m_mark.size() != p.colour.size() || ++m_stamp == 0) {
        m_mark.assign(p.colour.size(), 0);
        m_stamp = 1;
    }
    const uint16_t colour = p.colour[static_cast<std::size_t>(slot)];
    std::vector<int>& stack = m_groups.stack;
    stack.clear();
    stack.push_back(slot);
    m_mark[static_cast<std::size_t>(slot)] = m_stamp;
    int size = 0;
    while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        ++size;
        for (const int n : {k - 1, k + 1, k - p.stride, k + p.stride}) {
            if (p.colour[static_cast<std::size_t>(n)] == colour && m_mark[static_cast<std::size_t>(n)] != m_stamp) {
                m_mark[static_cast<std::size_t>(n)] = m_stamp;
                stack.push_back(n);
            }
        }
    }
    work += size;
    return size;
}

// An exchange that gives the play a group it can take without leaving a lone tile: the
// cheapest the score affords, the seed choosing among equals. Pays for it from points.
bool Search::exchange(Position& p, const EntryCounts& entries, uint64_t& seed, int64_t score, int64_t& points)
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
                if (size >= 2 && !leavesLone(entries, m_entry[p.colour[static_cast<std::size_t>(at)]], size)) {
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

// One play to the end. The scoring doubles with every tile of a group, so a group that
// holds all the tiles of its colour goes at once, and the play keeps one colour back until
// all its tiles form one group; the other groups go in a seeded random order. A group
// whose removal would leave one tile of its colour waits while anything else can be done,
// an exchange that makes a group when nothing else can. score is the score before the
// play, for the costs of exchanges.
Line Search::playOut(const Position& start, uint64_t seed, int rank, int64_t score)
{
    Line line;
    Position& p = m_line;
    p = start; // into the buffers of the last play-out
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
        const EntryCounts entries = entryCounts(p);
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
            if (!lost && leavesLone(entries, m_entry[g.colour[id]], size)) {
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

void Search::play(Candidate& m, int64_t score)
{
    const int n = m.plays++;
    const Line line = playOut(m.after, mix(static_cast<uint64_t>(n) + 1), n % 3, score + m.firstGain);
    m.best = std::max(m.best, line.points);
    ++m_plays;
    if (line.cleared) {
        m.bestClear = std::max(m.bestClear, line.points);
        ++m_clears;
    }
}

// The move's own points and those of its best line; once the play-outs see the end of the
// game, of its best line that clears the board when it has one.
int64_t Search::value(const Candidate& m) const
{
    if (m.plays == 0)
        return m.firstGain;
    return m.firstGain + (m.clearSeen() && clearFirst() ? m.bestClear : m.best);
}

bool Search::ahead(const Candidate& a, const Candidate& b) const
{
    if (clearFirst() && a.clearSeen() != b.clearSeen())
        return a.clearSeen();
    return value(a) > value(b);
}

Candidate Search::candidate(const TileBoard& after)
{
    Candidate m;
    m.after = toPosition(after);
    m.stuck = isStuck(after, m_palette);
    return m;
}

std::vector<Candidate> Search::removalMoves()
{
    std::vector<Candidate> moves;
    std::vector<bool> seen(static_cast<std::size_t>(m_board.size()), false);
    for (int i = 0; i < m_board.size(); ++i) {
        if (seen[static_cast<std::size_t>(i)] || !m_board.cell(i).occupied)
            continue;
        std::vector<int> group = findGroup(m_board, i);
        for (int k : group)
            seen[static_cast<std::size_t>(k)] = true;
        if (group.size() < 2)
            continue;
        TileBoard after = m_board;
        int32_t points = 0;
        const RemovalResult result = removeGroup(after, i, points);
        if (!result.removed)
            continue;
        Candidate m = candidate(after);
        m.hint.kind = Hint::Remove;
        m.hint.cell = i;
        m.hint.group = std::move(group);
        m.firstGain = int64_t{result.gain} + result.columnBonus;
        moves.push_back(std::move(m));
    }
    return moves;
}

// The abilities whose exchange adds most to the value of the groups, cost taken off; only
// those that join something, unless anyExchange. Column bonuses can make an exchange pay
// that joins little, so the cost does not rule one out here. onlyActing: that piece's alone.
std::vector<Candidate> Search::abilityMoves(int32_t score, bool borrowAvailable, bool anyExchange, int onlyActing)
{
    struct Swap {
        int64_t gain;
        int acting;
        int target;
    };
    std::vector<int> slotOf;
    Position root = toPosition(m_board, &slotOf);
    Groups g;
    findGroups(root, g);
    const int64_t before = groupValue(g);
    std::vector<Swap> swaps;
    for (int p = 0; p < m_board.size(); ++p) {
        const TileCell& acting = m_board.cell(p);
        const int ps = slotOf[static_cast<std::size_t>(p)];
        if (ps < 0 || acting.abilityUsed != 0 || abilityRefused(acting.pieceType, score, borrowAvailable) ||
            (onlyActing >= 0 && p != onlyActing))
            continue;
        const int cost = abilityCost(acting.pieceType);
        for (int q : abilityTargets(m_board, p)) {
            const int qs = m_board.contains(q) ? slotOf[static_cast<std::size_t>(q)] : -1;
            if (q == p || qs < 0 || m_board.cell(q).color == acting.color)
                continue;
            std::swap(root.colour[static_cast<std::size_t>(ps)], root.colour[static_cast<std::size_t>(qs)]);
            findGroups(root, g);
            const int64_t joined = groupValue(g) - before;
            std::swap(root.colour[static_cast<std::size_t>(ps)], root.colour[static_cast<std::size_t>(qs)]);
            if (joined > 0 || anyExchange)
                swaps.push_back({joined - cost, p, q});
        }
    }
    std::stable_sort(swaps.begin(), swaps.end(), [](const Swap& a, const Swap& b) { return a.gain > b.gain; });
    if (swaps.size() > abilityCandidates)
        swaps.resize(abilityCandidates);
    std::vector<Candidate> moves;
    for (const Swap& s : swaps) {
        TileBoard after = m_board;
        int32_t afterScore = score;
        useAbility(after, s.acting, s.target, afterScore);
        Candidate m = candidate(after);
        m.hint.kind = Hint::Ability;
        m.hint.cell = s.acting;
        m.hint.target = s.target;
        m.firstGain = int64_t{afterScore} - score;
        moves.push_back(std::move(m));
    }
    return moves;
}

} // namespace

namespace {

// Plays the moves out and returns the best: sequential halving, every move gets one play-out,
// then the better half goes on; the rest of the work is shared evenly between the rounds left
// and, in each round, between the moves still in it. The same seeds for every move, so they
// compare on equal terms. Among equals the earlier move wins.
std::size_t bestMove(Search& search, std::vector<Candidate>& moves, int32_t score, int64_t workBudget,
                     std::size_t end)
{
    for (Candidate& m : moves)
        search.countColours(m.after);
    std::vector<std::size_t> alive(moves.size());
    for (std::size_t i = 0; i < alive.size(); ++i) {
        alive[i] = i;
        search.play(moves[i], score);
    }
    const auto byRank = [&](std::size_t a, std::size_t b) { return search.ahead(moves[a], moves[b]); };
    while (alive.size() > 1) {
        std::stable_sort(alive.begin(), alive.end(), byRank);
        alive.resize((alive.size() + 1) / 2);
        int64_t roundsLeft = 0;
        for (std::size_t k = alive.size(); k > 1; k = (k + 1) / 2)
            ++roundsLeft;
        if (roundsLeft == 0 || search.work >= workBudget)
            break;
        const int64_t share = (workBudget - search.work) / roundsLeft / static_cast<int64_t>(alive.size());
        for (std::size_t i : alive) {
            const int64_t until = search.work + share;
            while (search.work < until)
                search.play(moves[i], score);
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < end; ++i) {
        if (search.ahead(moves[i], moves[best]))
            best = i;
    }
    return best;
}

// The hint of a move with what its line is expected to earn.
Hint hintOf(const Search& search, const Candidate& move)
{
    Hint hint = move.hint;
    hint.expectedGain = static_cast<int32_t>(std::clamp<int64_t>(
        search.value(move), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return hint;
}

// Moves that leave the board stuck go while another is there.
void dropStuckMoves(std::vector<Candidate>& moves)
{
    if (std::any_of(moves.begin(), moves.end(), [](const Candidate& m) { return !m.stuck; }))
        std::erase_if(moves, [](const Candidate& m) { return m.stuck; });
}

bool wholeBoard(const TileBoard& board)
{
    return board.side() > 0 && board.size() == board.side() * board.side();
}

} // namespace

Hint findHint(const TileBoard& board, const ColorPalette& palette, int32_t score, bool borrowAvailable, int effort)
{
    if (!wholeBoard(board))
        return {};
    Search search(board, palette);
    std::vector<Candidate> moves = search.removalMoves();
    // A removal that leaves a lone tile makes the board stuck for good, while an exchange
    // keeps the count of every colour: when every removal would do it, any exchange is a
    // way out.
    const bool removalsStick =
        !moves.empty() && std::all_of(moves.begin(), moves.end(), [](const Candidate& m) { return m.stuck; });
    const bool wayOut = removalsStick && !isStuck(board, palette);
    for (Candidate& m : search.abilityMoves(score, borrowAvailable, wayOut))
        moves.push_back(std::move(m));
    dropStuckMoves(moves);
    if (moves.empty())
        return {};
    const std::size_t removals = static_cast<std::size_t>(
        std::count_if(moves.begin(), moves.end(), [](const Candidate& m) { return m.hint.kind == Hint::Remove; }));

    // Removals come first, so an ability wins only when it is strictly ahead, cost included,
    // of the best move without it.
    const int64_t workBudget = workAllowed(board.size()) * std::max(effort, 1);
    std::size_t best = bestMove(search, moves, score, workBudget, moves.size());
    // An exchange that does not pay for itself is not worth proposing, unless it is the way
    // out of a stuck board.
    if (best >= removals && search.value(moves[best]) <= 0 && !wayOut) {
        if (removals == 0)
            return {};
        best = 0;
        for (std::size_t i = 1; i < removals; ++i) {
            if (search.ahead(moves[i], moves[best]))
                best = i;
        }
    }
    return hintOf(search, moves[best]);
}

Hint findTargetHint(const TileBoard& board, const ColorPalette& palette, int32_t score, int actingCell, int effort)
{
    if (!wholeBoard(board) || !board.contains(actingCell))
        return {};
    Search search(board, palette);
    // The piece is picked: its cost was allowed then, so the borrow rule does not count here.
    std::vector<Candidate> moves = search.abilityMoves(score, true, true, actingCell);
    dropStuckMoves(moves);
    if (moves.empty())
        return {};
    const int64_t workBudget = workAllowed(board.size()) * std::max(effort, 1);
    return hintOf(search, moves[bestMove(search, moves, score, workBudget, moves.size())]);
}

} // namespace tiles
