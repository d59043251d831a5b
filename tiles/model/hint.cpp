// The hint search: every first move, judged by play-outs to the end of the game.
#include "hint.h"

#include "ability.h"
#include "removal.h"
#include "tileboard.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace tiles {

namespace {

// Work is counted in tiles looked at while finding groups, so a hint does not depend on
// the speed of the machine. A play-out costs about the square of the cell count, so this
// buys every board size about the same number of play-outs.
constexpr int64_t workPerSquaredCell = 70;
// Abilities worth a look at the first move: those that join the most valuable groups. The
// play-outs then decide whether the exchange pays for itself.
constexpr std::size_t abilityCandidates = 12;

// The board for the play-outs: columns as stacks from the bottom, emptied columns dropped,
// colours as small numbers. Pieces are left out: play-outs only remove groups.
struct Position {
    int side = 0;
    int columns = 0;
    std::vector<uint16_t> height;
    std::vector<uint16_t> colour; // column-major, bottom up: column * side + height
    std::vector<int> count;       // tiles per colour
};

struct Groups {
    std::vector<int> label; // per slot
    std::vector<int> size;      // per label
    std::vector<uint16_t> colour;
    std::vector<int> stack;
    int tiles = 0;
};

void findGroups(const Position& p, Groups& g)
{
    const int side = p.side;
    g.label.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), -1);
    g.size.clear();
    g.colour.clear();
    g.tiles = 0;
    for (int c = 0; c < p.columns; ++c) {
        const int h0 = p.height[static_cast<std::size_t>(c)];
        g.tiles += h0;
        for (int h = 0; h < h0; ++h) {
            const int start = c * side + h;
            if (g.label[static_cast<std::size_t>(start)] >= 0)
                continue;
            const int id = static_cast<int>(g.size.size());
            const uint16_t colour = p.colour[static_cast<std::size_t>(start)];
            int size = 0;
            g.stack.clear();
            g.stack.push_back(start);
            g.label[static_cast<std::size_t>(start)] = id;
            while (!g.stack.empty()) {
                const int k = g.stack.back();
                g.stack.pop_back();
                ++size;
                const int kc = k / side;
                const int kh = k % side;
                auto visit = [&](int n) {
                    if (g.label[static_cast<std::size_t>(n)] < 0 && p.colour[static_cast<std::size_t>(n)] == colour) {
                        g.label[static_cast<std::size_t>(n)] = id;
                        g.stack.push_back(n);
                    }
                };
                if (kh > 0)
                    visit(k - 1);
                if (kh + 1 < p.height[static_cast<std::size_t>(kc)])
                    visit(k + 1);
                if (kc > 0 && kh < p.height[static_cast<std::size_t>(kc - 1)])
                    visit(k - side);
                if (kc + 1 < p.columns && kh < p.height[static_cast<std::size_t>(kc + 1)])
                    visit(k + side);
            }
            g.size.push_back(size);
            g.colour.push_back(colour);
        }
    }
}

// Removes one group with gravity and close-up; returns the points the move earns.
int64_t removeLabel(Position& p, const Groups& g, int id)
{
    const int side = p.side;
    int removed = 0;
    int emptied = 0;
    int to = 0;
    for (int c = 0; c < p.columns; ++c) {
        const int base = c * side;
        const int h0 = p.height[static_cast<std::size_t>(c)];
        int kept = 0;
        for (int h = 0; h < h0; ++h) {
            if (g.label[static_cast<std::size_t>(base + h)] == id)
                ++removed;
            else
                p.colour[static_cast<std::size_t>(base + kept++)] = p.colour[static_cast<std::size_t>(base + h)];
        }
        if (kept == 0) {
            ++emptied;
            continue;
        }
        if (to != c)
            std::copy_n(p.colour.begin() + base, kept, p.colour.begin() + to * side);
        p.height[static_cast<std::size_t>(to)] = static_cast<uint16_t>(kept);
        ++to;
    }
    for (int c = to; c < p.columns; ++c)
        p.height[static_cast<std::size_t>(c)] = 0;
    p.columns = to;
    p.count[g.colour[static_cast<std::size_t>(id)]] -= removed;
    return int64_t{groupGain(removed)} + columnBonus(emptied);
}

// Reads the stacks standing on the bottom row, the tiles a removal can reach. slotOf, when
// given, maps each board cell to its slot (-1 for none).
Position toPosition(const TileBoard& board, std::vector<int32_t>& colours, std::vector<int>* slotOf = nullptr)
{
    Position p;
    p.side = board.side();
    p.height.assign(static_cast<std::size_t>(p.side), 0);
    p.colour.assign(static_cast<std::size_t>(p.side) * static_cast<std::size_t>(p.side), 0);
    if (slotOf)
        slotOf->assign(static_cast<std::size_t>(board.size()), -1);
    auto colourId = [&](int32_t value) {
        auto it = std::find(colours.begin(), colours.end(), value);
        if (it != colours.end())
            return static_cast<uint16_t>(it - colours.begin());
        colours.push_back(value);
        return static_cast<uint16_t>(colours.size() - 1);
    };
    for (int c = 0; c < p.side; ++c) {
        int h = 0;
        for (int r = p.side - 1; r >= 0 && board.cell(board.index(r, c)).occupied; --r, ++h) {
            const int slot = p.columns * p.side + h;
            p.colour[static_cast<std::size_t>(slot)] = colourId(board.cell(board.index(r, c)).color);
            if (slotOf)
                (*slotOf)[static_cast<std::size_t>(board.index(r, c))] = slot;
        }
        if (h > 0)
            p.height[static_cast<std::size_t>(p.columns++)] = static_cast<uint16_t>(h);
    }
    return p;
}

void countColours(Position& p, std::size_t colourCount)
{
    p.count.assign(colourCount, 0);
    for (int c = 0; c < p.columns; ++c) {
        for (int h = 0; h < p.height[static_cast<std::size_t>(c)]; ++h)
            ++p.count[p.colour[static_cast<std::size_t>(c * p.side + h)]];
    }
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
int savedColour(const Position& p, int rank)
{
    std::vector<int> order;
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

// One play to the end. The scoring doubles with every tile of a group, so the play keeps
// one colour back until all its tiles form one group and removes that group whole; the
// other groups go in a seeded random order. Returns the points of the play.
int64_t playOut(Position p, Groups& g, uint64_t seed, int rank, int64_t& work)
{
    int64_t total = 0;
    int saved = -1;
    bool first = true;
    std::vector<int> others;
    for (;;) {
        findGroups(p, g);
        work += g.tiles + 1;
        if (saved < 0 || p.count[static_cast<std::size_t>(saved)] < 2) {
            saved = savedColour(p, first ? rank : 0);
            first = false;
        }
        others.clear();
        int whole = -1;
        int largestSaved = -1;
        for (std::size_t id = 0; id < g.size.size(); ++id) {
            const int size = g.size[id];
            if (size < 2)
                continue;
            if (g.colour[id] != saved) {
                others.push_back(static_cast<int>(id));
            } else if (size == p.count[static_cast<std::size_t>(saved)]) {
                whole = static_cast<int>(id);
            } else if (largestSaved < 0 || size > g.size[static_cast<std::size_t>(largestSaved)]) {
                largestSaved = static_cast<int>(id);
            }
        }
        int chosen = whole;
        if (chosen < 0 && !others.empty()) {
            seed = mix(seed);
            chosen = others[static_cast<std::size_t>(seed % others.size())];
        }
        if (chosen < 0)
            chosen = largestSaved;
        if (chosen < 0)
            return total;
        if (chosen == whole)
            saved = -1;
        total += removeLabel(p, g, chosen);
    }
}

struct Candidate {
    Hint hint;
    int64_t firstGain = 0; // the move's own points, or minus the ability's cost
    Position after;
    int64_t best = std::numeric_limits<int64_t>::min();
    int plays = 0;

    int64_t value() const { return firstGain + (plays > 0 ? best : 0); }
};

// The abilities whose exchange adds most to the value of the groups, cost taken off; only
// those that join something. Column bonuses can make an exchange pay that joins little, so
// the cost does not rule one out here.
std::vector<Candidate> abilityMoves(const TileBoard& board, int32_t score, bool borrowAvailable,
                                    std::vector<int32_t>& colours)
{
    struct Swap {
        int64_t gain;
        int acting;
        int target;
    };
    std::vector<int> slotOf;
    Position root = toPosition(board, colours, &slotOf);
    countColours(root, colours.size());
    Groups g;
    findGroups(root, g);
    const int64_t before = groupValue(g);
    std::vector<Swap> swaps;
    for (int p = 0; p < board.size(); ++p) {
        const TileCell& acting = board.cell(p);
        const int ps = slotOf[static_cast<std::size_t>(p)];
        if (ps < 0 || acting.abilityUsed != 0 || abilityRefused(acting.pieceType, score, borrowAvailable))
            continue;
        const int cost = abilityCost(acting.pieceType);
        for (int q : abilityTargets(board, p)) {
            const int qs = board.contains(q) ? slotOf[static_cast<std::size_t>(q)] : -1;
            if (q == p || qs < 0 || board.cell(q).color == acting.color)
                continue;
            std::swap(root.colour[static_cast<std::size_t>(ps)], root.colour[static_cast<std::size_t>(qs)]);
            findGroups(root, g);
            const int64_t joined = groupValue(g) - before;
            std::swap(root.colour[static_cast<std::size_t>(ps)], root.colour[static_cast<std::size_t>(qs)]);
            if (joined > 0)
                swaps.push_back({joined - cost, p, q});
        }
    }
    std::stable_sort(swaps.begin(), swaps.end(), [](const Swap& a, const Swap& b) { return a.gain > b.gain; });
    if (swaps.size() > abilityCandidates)
        swaps.resize(abilityCandidates);
    std::vector<Candidate> moves;
    for (const Swap& s : swaps) {
        Candidate m;
        m.hint.kind = Hint::Ability;
        m.hint.cell = s.acting;
        m.hint.target = s.target;
        TileBoard after = board;
        int32_t afterScore = score;
        useAbility(after, s.acting, s.target, afterScore);
        m.firstGain = int64_t{afterScore} - score;
        m.after = toPosition(after, colours);
        moves.push_back(std::move(m));
    }
    return moves;
}

std::vector<Candidate> removalMoves(const TileBoard& board, std::vector<int32_t>& colours)
{
    std::vector<Candidate> moves;
    std::vector<bool> seen(static_cast<std::size_t>(board.size()), false);
    for (int i = 0; i < board.size(); ++i) {
        if (seen[static_cast<std::size_t>(i)] || !board.cell(i).occupied)
            continue;
        std::vector<int> group = findGroup(board, i);
        for (int k : group)
            seen[static_cast<std::size_t>(k)] = true;
        if (group.size() < 2)
            continue;
        TileBoard after = board;
        int32_t points = 0;
        const RemovalResult result = removeGroup(after, i, points);
        if (!result.removed)
            continue;
        Candidate m;
        m.hint.kind = Hint::Remove;
        m.hint.cell = i;
        m.hint.group = std::move(group);
        m.firstGain = int64_t{result.gain} + result.columnBonus;
        m.after = toPosition(after, colours);
        moves.push_back(std::move(m));
    }
    return moves;
}

} // namespace

Hint findHint(const TileBoard& board, int32_t score, bool borrowAvailable)
{
    if (board.side() <= 0 || board.size() != board.side() * board.side())
        return {};
    std::vector<int32_t> colours;
    std::vector<Candidate> moves = removalMoves(board, colours);
    const std::size_t removals = moves.size();
    for (Candidate& m : abilityMoves(board, score, borrowAvailable, colours))
        moves.push_back(std::move(m));
    if (moves.empty())
        return {};
    for (Candidate& m : moves)
        countColours(m.after, colours.size());

    // Successive halving: every move gets one play-out, then the better half twice as many,
    // and so on. The same seeds for every move, so the moves are compared on equal terms.
    const int64_t workBudget = workPerSquaredCell * board.size() * board.size();
    Groups g;
    int64_t work = 0;
    std::vector<std::size_t> alive(moves.size());
    for (std::size_t i = 0; i < alive.size(); ++i)
        alive[i] = i;
    int plays = 1;
    bool firstRound = true;
    while (!alive.empty()) {
        for (std::size_t i : alive) {
            Candidate& m = moves[i];
            while (m.plays < plays && (firstRound || work < workBudget)) {
                const int n = m.plays++;
                m.best = std::max(m.best, playOut(m.after, g, mix(static_cast<uint64_t>(n) + 1), n % 3, work));
            }
        }
        firstRound = false;
        if (alive.size() == 1 || work >= workBudget)
            break;
        std::stable_sort(alive.begin(), alive.end(),
                         [&](std::size_t a, std::size_t b) { return moves[a].value() > moves[b].value(); });
        alive.resize((alive.size() + 1) / 2);
        plays *= 2;
    }

    // Removals come first, so an ability wins only when its line earns strictly more, cost
    // included, than the best line without it.
    std::size_t best = 0;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        if (moves[i].value() > moves[best].value())
            best = i;
    }
    if (best >= removals && moves[best].value() <= 0)
        return {};
    Hint hint = moves[best].hint;
    hint.expectedGain = static_cast<int32_t>(
        std::clamp<int64_t>(moves[best].value(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return hint;
}

} // namespace tiles
