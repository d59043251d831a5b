// The hint search: a solution of any board as the blank's walk, shortest on 4 × 4 boards.
#include "solver.h"

#include <algorithm>
#include <cstdlib>

namespace slide {

namespace {

// A working copy of a board that records the blank's walk as it changes.
struct Work {
    int n = 0;
    std::vector<int> piece;     // by position
    std::vector<char> locked;   // positions already in order that the blank must not enter
    int blank = 0;
    BlankWalk walk;

    explicit Work(const PuzzleBoard& b) : n(b.side()), piece(b.pieces().begin(), b.pieces().end()),
                                          locked(b.pieces().size(), 0), blank(b.blankPos()) {}

    int cells() const { return n * n; }
    void step(int to) {
        std::swap(piece[static_cast<std::size_t>(blank)], piece[static_cast<std::size_t>(to)]);
        blank = to;
        walk.push_back(to);
    }
    template <typename F>
    void forNeighbours(int p, F f) const {
        if (p / n != 0) f(p - n);
        if (p % n != 0) f(p - 1);
        if (p % n != n - 1) f(p + 1);
        if (p / n != n - 1) f(p + n);
    }
};

// Brings pieces `homes` (one or two pieces, each numbered by its home) to their homes by the
// fewest moves of the blank through unlocked cells; other pieces may go anywhere. Breadth-first
// over the blank's cell and the cells of those pieces.
bool place(Work& w, const std::vector<int>& homes, const StopFlag* stop) {
    const int cells = w.cells();
    const int k = static_cast<int>(homes.size());
    std::vector<int> at(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i)
        at[static_cast<std::size_t>(i)] = static_cast<int>(std::find(w.piece.begin(), w.piece.end(), homes[static_cast<std::size_t>(i)]) - w.piece.begin());
    auto done = [&](const std::vector<int>& a) {
        for (int i = 0; i < k; ++i)
            if (a[static_cast<std::size_t>(i)] != homes[static_cast<std::size_t>(i)]) return false;
        return true;
    };
    auto lock = [&] {
        for (const int h : homes) w.locked[static_cast<std::size_t>(h)] = 1;
    };
    if (done(at)) {
        lock();
        return true;
    }
    // State index: the pieces' cells, then the blank's.
    auto encode = [&](const std::vector<int>& a, int blank) {
        int s = 0;
        for (int i = 0; i < k; ++i) s = s * cells + a[static_cast<std::size_t>(i)];
        return s * cells + blank;
    };
    auto decode = [&](int s, std::vector<int>& a) {
        const int blank = s % cells;
        s /= cells;
        for (int i = k - 1; i >= 0; --i) {
            a[static_cast<std::size_t>(i)] = s % cells;
            s /= cells;
        }
        return blank;
    };
    int states = cells;
    for (int i = 0; i < k; ++i) states *= cells;
    std::vector<int> parent(static_cast<std::size_t>(states), -1);
    const int start = encode(at, w.blank);
    parent[static_cast<std::size_t>(start)] = start;
    std::vector<int> queue{start};
    std::vector<int> a(static_cast<std::size_t>(k));
    int goal = -1;
    for (std::size_t head = 0; head < queue.size() && goal < 0; ++head) {
        if ((head & 0xFFF) == 0 && stop && stop->load(std::memory_order_relaxed)) return false;
        const int s = queue[head];
        const int blank = decode(s, a);
        w.forNeighbours(blank, [&](int q) {
            if (goal >= 0 || w.locked[static_cast<std::size_t>(q)]) return;
            std::vector<int> b = a;
            for (int i = 0; i < k; ++i)
                if (b[static_cast<std::size_t>(i)] == q) b[static_cast<std::size_t>(i)] = blank;
            const int t = encode(b, q);
            if (parent[static_cast<std::size_t>(t)] >= 0) return;
            parent[static_cast<std::size_t>(t)] = s;
            queue.push_back(t);
            if (done(b)) goal = t;
        });
    }
    if (goal < 0) return false;
    BlankWalk back;
    for (int s = goal; s != start; s = parent[static_cast<std::size_t>(s)]) back.push_back(s % cells);
    for (auto it = back.rbegin(); it != back.rend(); ++it) w.step(*it);
    lock();
    return true;
}

// Puts row `top` and column `top` of the lower-right (n - top) square in order: the pieces one
// by one, the last two of each line together (the last one cannot be put in alone without
// moving the one before it).
bool reduceLine(Work& w, int top, const StopFlag* stop) {
    const int n = w.n;
    std::vector<int> row, column;
    for (int c = top; c < n; ++c) row.push_back(top * n + c);
    for (int r = top + 1; r < n; ++r) column.push_back(r * n + top);
    for (const std::vector<int>* line : {&row, &column}) {
        const std::size_t len = line->size();
        for (std::size_t i = 0; i + 2 < len; ++i)
            if (!place(w, {(*line)[i]}, stop)) return false;
        if (!place(w, {(*line)[len - 2], (*line)[len - 1]}, stop)) return false;
    }
    return true;
}

// The lower-right 4 × 4 corner of a board whose other pieces are in order.
bool solveCorner(Work& w, const StopFlag* stop) {
    const int n = w.n;
    const int o = n - 4;
    auto toCorner = [&](int p) { return (p / n - o) * 4 + (p % n - o); };
    auto fromCorner = [&](int q) { return (q / 4 + o) * n + (q % 4 + o); };
    Board16 corner{};
    for (int q = 0; q < 16; ++q) corner[static_cast<std::size_t>(q)] = static_cast<int8_t>(toCorner(w.piece[static_cast<std::size_t>(fromCorner(q))]));
    std::optional<BlankWalk> walk;
    if (n == 4) {
        walk = fifteen::solve(corner, stop);
    } else {
        // Near the shortest and quick; on the rare corner where that search runs long, a
        // quicker and longer one.
        walk = fifteen::solve(corner, stop, {5, 400000});
        if (!walk && !(stop && stop->load())) walk = fifteen::solve(corner, stop, {8, 0});
    }
    if (!walk) return false;
    for (const int q : *walk) w.step(fromCorner(q));
    return true;
}

// The cells from which a click crosses a row end: the last column but the bottom row, the
// first column but the top row.
int crossingOf(int p, int n) {
    if (p % n == n - 1 && p / n != n - 1) return p + 1;
    if (p % n == 0 && p / n != 0) return p - 1;
    return -1;
}

// Walks the blank to the nearest cell that can click across a row end (along its row first)
// and clicks across; the nearest such cell gets one step nearer with every step.
void crossRowEnd(Work& w) {
    const int n = w.n;
    int best = -1, bestDistance = 1 << 30;
    for (int p = 0; p < w.cells(); ++p) {
        if (crossingOf(p, n) < 0) continue;
        const int d = std::abs(p / n - w.blank / n) + std::abs(p % n - w.blank % n);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    while (w.blank % n != best % n) w.step(w.blank + (best % n > w.blank % n ? 1 : -1));
    while (w.blank / n != best / n) w.step(w.blank + (best / n > w.blank / n ? n : -n));
    w.step(crossingOf(best, n));
}

}  // namespace

bool solvableByTrueMoves(const PuzzleBoard& board) {
    const int cells = board.lastIndex() + 1;
    const int n = board.side();
    // Parity of the permutation by its cycles.
    std::vector<char> seen(static_cast<std::size_t>(cells), 0);
    int transpositions = 0;
    for (int p = 0; p < cells; ++p) {
        int len = 0;
        for (int q = p; !seen[static_cast<std::size_t>(q)]; q = board.pieceAt(q)) {
            seen[static_cast<std::size_t>(q)] = 1;
            ++len;
        }
        if (len > 0) transpositions += len - 1;
    }
    const int b = board.blankPos();
    const int distance = (n - 1 - b / n) + (n - 1 - b % n);
    return transpositions % 2 == distance % 2;
}

std::optional<BlankWalk> solve(const PuzzleBoard& board, const StopFlag* stop) {
    Work w(board);
    if (!solvableByTrueMoves(board)) crossRowEnd(w);
    for (int top = 0; w.n - top > 4; ++top)
        if (!reduceLine(w, top, stop)) return std::nullopt;
    if (!solveCorner(w, stop)) return std::nullopt;
    return std::move(w.walk);
}

bool hasPar(const PuzzleBoard& board) { return board.side() == 4 && solvableByTrueMoves(board); }

std::optional<int> findPar(const PuzzleBoard& board, const StopFlag* stop) {
    if (!hasPar(board)) return std::nullopt;
    const std::optional<BlankWalk> walk = solve(board, stop);
    if (!walk) return std::nullopt;
    return static_cast<int>(walk->size());
}

HintPlan::HintPlan(const PuzzleBoard& start, BlankWalk walk)
    : m_start(start.pieces()), m_side(start.side()), m_walk(std::move(walk)) {}

std::optional<int> HintPlan::nextFor(const PuzzleBoard& board) const {
    if (board.side() != m_side || m_start.size() != board.pieces().size()) return std::nullopt;
    std::vector<int16_t> now = m_start;
    int blank = static_cast<int>(std::find(now.begin(), now.end(), static_cast<int16_t>(now.size() - 1)) - now.begin());
    for (const int to : m_walk) {
        if (now == board.pieces()) return to;
        std::swap(now[static_cast<std::size_t>(blank)], now[static_cast<std::size_t>(to)]);
        blank = to;
    }
    return std::nullopt;
}

}  // namespace slide
