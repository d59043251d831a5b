// The hint search: every first move, judged by play-outs to the end of the game.
#include "hint.h"

#include "ability.h"
#include "colorpalette.h"
#include "endgame.h"
#include "hint_playout.h"
#include "hint_position.h"
#include "removal.h"
#include "tileboard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tiles {

namespace {

using hintsearch::ColourTable;
using hintsearch::Groups;
using hintsearch::Position;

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
// The play-outs see the end of the game once one in this many clears the board; from then
// on a move from which no clear was seen falls behind one from which a clear was. Before,
// a clear seen is luck, and the points alone rank the moves.
constexpr int64_t clearsSeenOneIn = 10;

constexpr int64_t none = std::numeric_limits<int64_t>::min();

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
    void countColours(Position& p) const { m_colours.countColours(p); }
    // One more play-out from the move; score is the score before the move.
    void play(Candidate& m, int64_t score);
    // Ahead in the ranking of the moves.
    bool ahead(const Candidate& a, const Candidate& b) const;
    int64_t value(const Candidate& m) const;
    int64_t work() const { return m_playOut.work; }

private:
    Candidate candidate(const TileBoard& after);
    bool clearFirst() const { return m_clears * clearsSeenOneIn >= m_plays && m_clears > 0; }

    const TileBoard& m_board;
    const ColorPalette& m_palette;
    // Every move's board is read through the one table, so that the play-outs of all the
    // moves number the colours alike and their seeds lead to like choices.
    ColourTable m_colours;
    hintsearch::PlayOut m_playOut;
    int64_t m_plays = 0;
    int64_t m_clears = 0;
};

Search::Search(const TileBoard& board, const ColorPalette& palette)
    : m_board(board), m_palette(palette), m_colours(palette), m_playOut(m_colours)
{
}

void Search::play(Candidate& m, int64_t score)
{
    const int n = m.plays++;
    const hintsearch::Line line =
        m_playOut.run(m.after, hintsearch::mix(static_cast<uint64_t>(n) + 1), n % 3, score + m.firstGain);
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
    m.after = m_colours.read(after);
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
    Position root = m_colours.read(m_board, &slotOf);
    Groups g;
    hintsearch::findGroups(root, g);
    const int64_t before = hintsearch::groupValue(g);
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
            hintsearch::findGroups(root, g);
            const int64_t joined = hintsearch::groupValue(g) - before;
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
        if (roundsLeft == 0 || search.work() >= workBudget)
            break;
        const int64_t share = (workBudget - search.work()) / roundsLeft / static_cast<int64_t>(alive.size());
        for (std::size_t i : alive) {
            const int64_t until = search.work() + share;
            while (search.work() < until)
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
