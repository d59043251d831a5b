// Shortest solutions of 4 × 4 boards: IDA* over additive pattern databases (6-6-3 pieces).
#include "fifteensolver.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <mutex>

namespace slide::fifteen {

namespace {

constexpr int kCells = 16;
// Both the blank's number in a board and its home cell.
constexpr int kBlank = 15;

// The pieces of each database, by number (a piece's number is its home). The three groups
// are disjoint and only count moves of their own pieces, so their values add up.
const std::vector<int> kGroups[3] = {{0, 1, 2, 4, 5}, {3, 6, 7, 10, 11}, {8, 9, 12, 13, 14}};

// Swaps row and column: cell 1 becomes 4 and back, while 0, 5, 10 and 15 stay. It serves piece
// numbers as well as cells, because a piece's number is its home.
constexpr int mirrorOf(int p) { return (p % 4) * 4 + p / 4; }

// The cells one step from each cell. Only the first count[p] entries of at[p] mean anything; the
// rest stay 0, which is also a real cell.
struct Neighbours {
    std::array<std::array<int8_t, 4>, kCells> at{};
    std::array<int8_t, kCells> count{};
    Neighbours() {
        for (int p = 0; p < kCells; ++p) {
            auto add = [&](int q) { at[static_cast<std::size_t>(p)][static_cast<std::size_t>(count[static_cast<std::size_t>(p)]++)] = static_cast<int8_t>(q); };
            if (p / 4 != 0) add(p - 4);
            if (p % 4 != 0) add(p - 1);
            if (p % 4 != 3) add(p + 1);
            if (p / 4 != 3) add(p + 4);
        }
    }
};
const Neighbours kNb;

// Set bits of a 16-bit value, without a library call on processors the build does not assume.
constexpr uint32_t bitCount16(uint32_t x) {
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return (x + (x >> 8)) & 0x1Fu;
}

// Rank of k distinct positions among the 16 (a partial permutation), 0 .. 16!/(16-k)! - 1.
uint32_t rankOf(const uint8_t* pos, int k) {
    // Each digit is the number of still unused cells below the piece's cell, in a base that
    // shrinks from 16 by one per piece. Cells {2, 0} give 2, then 2 * 15 + 0 = 30; cells {0, 2}
    // give 0, then 0 * 15 + 1 = 1. A repeated cell would break the one-to-one numbering.
    uint32_t r = 0;
    uint32_t used = 0;
    for (int i = 0; i < k; ++i) {
        const uint32_t p = pos[i];
        const uint32_t smaller = p - bitCount16(used & ((1u << p) - 1u));
        r = r * static_cast<uint32_t>(kCells - i) + smaller;
        used |= 1u << p;
    }
    return r;
}

// For five pieces this is 16 * 15 * 14 * 13 * 12 = 524160.
uint32_t rankCount(int k) {
    uint32_t n = 1;
    for (int i = 0; i < k; ++i) n *= static_cast<uint32_t>(kCells - i);
    return n;
}

// The cells the blank can reach from seed through free cells.
uint32_t flood(uint32_t seed, uint32_t free) {
    // Bit p stands for cell p, so a shift by one is a step sideways. The masks drop bits that
    // wrapped into the neighbouring row, such as cell 3 stepping to 4.
    constexpr uint32_t kNotCol0 = 0xEEEE, kNotCol3 = 0x7777;
    uint32_t r = seed;
    for (;;) {
        const uint32_t n = (r | ((r << 1) & kNotCol0) | ((r >> 1) & kNotCol3) | ((r << 4) & 0xFFFFu) | (r >> 4)) & free;
        if (n == r) return r;
        r = n;
    }
}

// A null flag means the work cannot be stopped. Relaxed order is enough, as no other data is read
// on the strength of the flag.
bool stopped(const StopFlag* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Breadth-first from the goal over the group's positions and the region the blank can reach
// (moves of other pieces cost nothing, so the blank's exact cell within its region does not
// matter). dist[rank] is the fewest moves of the group's pieces that bring them home.
bool build(const std::vector<int>& group, std::vector<uint8_t>& dist, const StopFlag* stop) {
    const int k = static_cast<int>(group.size());
    const uint32_t size = rankCount(k);
    // 0xFF marks a rank not met yet, so real distances must stay below it.
    dist.assign(size, 0xFF);
    // One bit for each pair of rank and region. The same piece positions can occur with the blank
    // shut into different regions, and those are different states.
    std::vector<uint64_t> seen((static_cast<std::size_t>(size) * kCells + 63) / 64);
    auto mark = [&](uint32_t index) {
        uint64_t& word = seen[index >> 6];
        const uint64_t bit = uint64_t{1} << (index & 63);
        if (word & bit) return false;
        word |= bit;
        return true;
    };
    // A state packs each piece's cell in 4 bits and the region's lowest cell above them.
    auto pack = [k](const uint8_t* pos, uint32_t rep) {
        // The region's cell needs 4 bits too, so a 32-bit state has room for at most seven pieces.
        uint32_t s = rep << (4 * k);
        for (int i = 0; i < k; ++i) s |= uint32_t{pos[i]} << (4 * i);
        return s;
    };
    std::array<uint8_t, 8> pos{};
    uint32_t occupied = 0;
    for (int i = 0; i < k; ++i) {
        pos[static_cast<std::size_t>(i)] = static_cast<uint8_t>(group[static_cast<std::size_t>(i)]);
        occupied |= 1u << group[static_cast<std::size_t>(i)];
    }
    // The lowest cell names the whole region. For the group 0, 1, 2, 4, 5 at home, the blank gets
    // from 15 up to 3, so the region's name is 3.
    const uint32_t rep0 = static_cast<uint32_t>(std::countr_zero(flood(1u << kBlank, ~occupied & 0xFFFFu)));
    std::vector<uint32_t> current{pack(pos.data(), rep0)}, next;
    const uint32_t r0 = rankOf(pos.data(), k);
    mark(r0 * kCells + rep0);
    dist[r0] = 0;
    uint64_t work = 0;
    for (uint8_t level = 0; !current.empty(); ++level) {
        next.clear();
        for (const uint32_t s : current) {
            // Looks at the flag once in 65536 states. Giving up leaves dist half filled, and the
            // caller has to discard it.
            if ((++work & 0xFFFF) == 0 && stopped(stop)) return false;
            occupied = 0;
            for (int i = 0; i < k; ++i) {
                pos[static_cast<std::size_t>(i)] = static_cast<uint8_t>((s >> (4 * i)) & 15u);
                occupied |= 1u << pos[static_cast<std::size_t>(i)];
            }
            const uint32_t free = ~occupied & 0xFFFFu;
            // The regions are connected, so flooding from the stored lowest cell brings back the
            // whole region.
            const uint32_t region = flood(1u << (s >> (4 * k)), free);
            for (int i = 0; i < k; ++i) {
                const int p = pos[static_cast<std::size_t>(i)];
                for (int j = 0; j < kNb.count[static_cast<std::size_t>(p)]; ++j) {
                    const int q = kNb.at[static_cast<std::size_t>(p)][static_cast<std::size_t>(j)];
                    // A piece can step only onto a cell the blank can get to. This also rules out
                    // cells held by other pieces of the group, since the region holds free cells
                    // only.
                    if (!((region >> q) & 1u)) continue;
                    pos[static_cast<std::size_t>(i)] = static_cast<uint8_t>(q);
                    // After the step the blank stands on p, and q is taken. The move may have
                    // split or joined regions, so the new one is flooded from p.
                    const uint32_t movedFree = (free & ~(1u << q)) | (1u << p);
                    const uint32_t rep = static_cast<uint32_t>(std::countr_zero(flood(1u << p, movedFree)));
                    const uint32_t r = rankOf(pos.data(), k);
                    if (mark(r * kCells + rep)) {
                        // Levels grow, so the first visit to a rank has the smallest distance; a
                        // later visit with another region must not overwrite it. Moves can be
                        // reversed, so the distance from the goal is also the distance to it.
                        if (dist[r] == 0xFF) dist[r] = static_cast<uint8_t>(level + 1);
                        next.push_back(pack(pos.data(), rep));
                    }
                    pos[static_cast<std::size_t>(i)] = static_cast<uint8_t>(p);
                }
            }
        }
        current.swap(next);
    }
    return true;
}

// Shared by all searches. The mutex covers building only; once ready is set, dist and groupOf no
// longer change and are read without a lock.
struct Tables {
    std::mutex mutex;
    std::atomic<bool> ready{false};
    std::array<std::vector<uint8_t>, 3> dist;
    std::array<int, kCells> groupOf{};
};

Tables& tables() {
    static Tables t;
    return t;
}

// One search: the board, where each piece is, and the heuristic kept up to date move by move
// for the board and for its mirror image in the main diagonal (the goal is its own mirror).
class Search {
public:
    // Needs a valid arrangement and a successful prepare(), since the group values are looked up
    // in the tables at once.
    Search(const Board16& board, const StopFlag* stop, Options options)
        : m_t(tables()), m_stop(stop), m_options(options) {
        for (int p = 0; p < kCells; ++p) {
            m_board[static_cast<std::size_t>(p)] = board[static_cast<std::size_t>(p)];
            m_pos[static_cast<std::size_t>(board[static_cast<std::size_t>(p)])] = static_cast<int8_t>(p);
            if (board[static_cast<std::size_t>(p)] == kBlank) m_blank = p;
        }
        for (int g = 0; g < 3; ++g) {
            m_h[static_cast<std::size_t>(g)] = groupValue(g, false);
            m_hm[static_cast<std::size_t>(g)] = groupValue(g, true);
        }
    }

    std::optional<BlankWalk> run() {
        // Deepens pass by pass, each bound being the smallest estimate that exceeded the last one.
        // At weight 4 the estimate never exceeds the true number of moves, so the first walk found
        // is a shortest one; a larger weight gives up that guarantee.
        int bound = weighted(heuristic());
        for (;;) {
            if (stopped(m_stop)) return std::nullopt;
            m_next = INT_MAX;
            if (dfs(0, bound, -1)) return m_path;
            // After an abort the pass is incomplete, so m_next must not become the next bound.
            if (m_aborted || m_next == INT_MAX) return std::nullopt;
            bound = m_next;
        }
    }

    long long nodes() const { return m_nodes; }

private:
    // Cells are listed in the group's own order, as build() ranked them. Mirrored example: for
    // piece 1 the code looks up piece 4; if that lies at 8, piece 1 of the mirror image lies at 2.
    int groupValue(int g, bool mirrored) const {
        const std::vector<int>& group = kGroups[g];
        std::array<uint8_t, 8> pos{};
        for (std::size_t i = 0; i < group.size(); ++i) {
            // In the mirror image piece m(t) lies at m(where t lies).
            pos[i] = mirrored ? static_cast<uint8_t>(mirrorOf(m_pos[static_cast<std::size_t>(mirrorOf(group[i]))]))
                              : static_cast<uint8_t>(m_pos[static_cast<std::size_t>(group[i])]);
        }
        return m_t.dist[static_cast<std::size_t>(g)][rankOf(pos.data(), static_cast<int>(group.size()))];
    }

    int heuristic() const {
        const int a = m_h[0] + m_h[1] + m_h[2];
        const int b = m_hm[0] + m_hm[1] + m_hm[2];
        // A board and its mirror image need equally many moves, so both sums are lower bounds and
        // the larger one prunes more.
        return std::max(a, b);
    }
    // Weight 4 leaves h unchanged; weight 5 turns 41 into 205 / 4 = 51, rounded down.
    int weighted(int h) const { return h * m_options.weight / 4; }

    bool dfs(int g, int bound, int from) {
        const int h = heuristic();
        const int f = g + weighted(h);
        if (f > bound) {
            m_next = std::min(m_next, f);
            return false;
        }
        if (h == 0) return true;   // every piece at home, so the blank too
        ++m_nodes;
        // A limit of 0 or less means none, and the flag is read every 16384 nodes. The false
        // returned here does not mean a dead end, which is why m_aborted is set.
        if ((m_options.nodeLimit > 0 && m_nodes > m_options.nodeLimit) || ((m_nodes & 0x3FFF) == 0 && stopped(m_stop))) {
            m_aborted = true;
            return false;
        }
        const int blank = m_blank;
        for (int j = 0; j < kNb.count[static_cast<std::size_t>(blank)]; ++j) {
            const int q = kNb.at[static_cast<std::size_t>(blank)][static_cast<std::size_t>(j)];
            // Stepping straight back would only undo the last move. The -1 passed at the root
            // matches no cell.
            if (q == from) continue;
            const int piece = m_board[static_cast<std::size_t>(q)];
            // A move changes one group's value on the board and one in the mirror image, where the
            // moving piece bears its mirrored number. Piece 3 touches group 1 here and, as piece
            // 12, group 2 there.
            const int g1 = m_t.groupOf[static_cast<std::size_t>(piece)];
            const int g2 = m_t.groupOf[static_cast<std::size_t>(mirrorOf(piece))];
            const int oldH = m_h[static_cast<std::size_t>(g1)], oldHm = m_hm[static_cast<std::size_t>(g2)];
            movePiece(q, blank);
            m_h[static_cast<std::size_t>(g1)] = groupValue(g1, false);
            m_hm[static_cast<std::size_t>(g2)] = groupValue(g2, true);
            // The walk records the cells the blank enters, without its starting cell.
            m_path.push_back(q);
            if (dfs(g + 1, bound, blank)) return true;
            m_path.pop_back();
            // Everything is put back before the abort check, so a failed search leaves board,
            // values and path as they were.
            movePiece(blank, q);
            m_h[static_cast<std::size_t>(g1)] = oldH;
            m_hm[static_cast<std::size_t>(g2)] = oldHm;
            if (m_aborted) return false;
        }
        return false;
    }

    // The piece at `from` moves into the blank at `to`.
    void movePiece(int from, int to) {
        const int8_t piece = m_board[static_cast<std::size_t>(from)];
        m_board[static_cast<std::size_t>(to)] = piece;
        m_pos[static_cast<std::size_t>(piece)] = static_cast<int8_t>(to);
        m_board[static_cast<std::size_t>(from)] = kBlank;
        m_pos[kBlank] = static_cast<int8_t>(from);
        m_blank = from;
    }

    Tables& m_t;
    const StopFlag* m_stop;
    Options m_options;
    // m_board and m_pos are inverses of each other, blank included; movePiece() keeps them so.
    std::array<int8_t, kCells> m_board{};
    std::array<int8_t, kCells> m_pos{};
    int m_blank = kBlank;
    std::array<int, 3> m_h{}, m_hm{};
    BlankWalk m_path;
    int m_next = INT_MAX;
    long long m_nodes = 0;
    bool m_aborted = false;
};

bool validArrangement(const Board16& board) {
    uint32_t seen = 0;
    for (const int8_t k : board) {
        // The range is checked before the shift. Sixteen entries can fill all sixteen bits only
        // when none repeats.
        if (k < 0 || k >= kCells) return false;
        seen |= 1u << k;
    }
    return seen == 0xFFFFu;
}

}  // namespace

bool prepare(const StopFlag* stop) {
    Tables& t = tables();
    if (t.ready.load(std::memory_order_acquire)) return true;
    const std::lock_guard lock(t.mutex);
    // Another thread may have finished the build while this one waited for the lock.
    if (t.ready.load(std::memory_order_relaxed)) return true;
    t.groupOf.fill(-1);   // the blank belongs to no group: its moves are free
    for (int g = 0; g < 3; ++g) {
        for (const int piece : kGroups[g]) t.groupOf[static_cast<std::size_t>(piece)] = g;
    }
    for (int g = 0; g < 3; ++g) {
        if (!build(kGroups[g], t.dist[static_cast<std::size_t>(g)], stop)) {
            // A stopped build keeps nothing: ready stays false and the next call starts again.
            for (auto& d : t.dist) d.clear();
            return false;
        }
    }
    // Set last, so that a thread seeing ready also sees the filled tables.
    t.ready.store(true, std::memory_order_release);
    return true;
}

bool solvable(const Board16& board) {
    if (!validArrangement(board)) return false;
    int inversions = 0;
    for (int i = 0; i < kCells; ++i)
        for (int j = i + 1; j < kCells; ++j) inversions += board[static_cast<std::size_t>(i)] > board[static_cast<std::size_t>(j)] ? 1 : 0;
    int blank = 0;
    while (board[static_cast<std::size_t>(blank)] != kBlank) ++blank;
    // Each move flips the parity of both the inversions and the blank's distance from home, so the
    // two must agree. With only 13 and 14 swapped there is 1 inversion at distance 0: unsolvable.
    const int distance = (3 - blank / 4) + (3 - blank % 4);
    return (inversions % 2) == (distance % 2);
}

int lowerBound(const Board16& board) {
    // An invalid board gives 0. The first call may have to build the tables, and solvability is
    // not checked.
    if (!validArrangement(board) || !prepare()) return 0;
    std::array<int8_t, kCells> pos{};
    for (int p = 0; p < kCells; ++p) pos[static_cast<std::size_t>(board[static_cast<std::size_t>(p)])] = static_cast<int8_t>(p);
    int sumN = 0, sumM = 0;
    for (int g = 0; g < 3; ++g) {
        std::array<uint8_t, 8> n{}, m{};
        for (std::size_t i = 0; i < kGroups[g].size(); ++i) {
            n[i] = static_cast<uint8_t>(pos[static_cast<std::size_t>(kGroups[g][i])]);
            m[i] = static_cast<uint8_t>(mirrorOf(pos[static_cast<std::size_t>(mirrorOf(kGroups[g][i]))]));
        }
        const int k = static_cast<int>(kGroups[g].size());
        sumN += tables().dist[static_cast<std::size_t>(g)][rankOf(n.data(), k)];
        sumM += tables().dist[static_cast<std::size_t>(g)][rankOf(m.data(), k)];
    }
    return std::max(sumN, sumM);
}

std::optional<BlankWalk> solve(const Board16& board, const StopFlag* stop, Options options, long long* nodes) {
    if (nodes) *nodes = 0;
    // The cheap parity test comes first, so a hopeless board never costs a table build. An empty
    // optional can also mean a stop or the node limit, while a solved board gives an empty walk.
    if (!solvable(board) || !prepare(stop)) return std::nullopt;
    Search s(board, stop, options);
    std::optional<BlankWalk> walk = s.run();
    if (nodes) *nodes = s.nodes();
    return walk;
}

}  // namespace slide::fifteen
