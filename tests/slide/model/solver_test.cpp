// The hint search: shortest solutions on 4 × 4 boards, legal and complete walks on every size.
#include "shuffle.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unordered_map>

namespace {

using slide::BlankWalk;
using slide::Board16;
using slide::PuzzleBoard;

// "0 1 2 3 / 4 5 ..." (rows separated by "/"; 15 is the blank) as a board.
Board16 board16(const std::string& rows) {
    Board16 b{};
    std::istringstream in(rows);
    std::string word;
    int p = 0;
    while (in >> word)
        if (word != "/") b[static_cast<std::size_t>(p++)] = static_cast<int8_t>(std::stoi(word));
    return b;
}

PuzzleBoard puzzle(const Board16& b) { return *PuzzleBoard::fromPieces(4, std::vector<int>(b.begin(), b.end())); }

// Follows walk on board; every step must be one the click rule allows.
::testing::AssertionResult followsToSolved(PuzzleBoard board, const BlankWalk& walk) {
    for (std::size_t i = 0; i < walk.size(); ++i) {
        if (!board.clickMoves(walk[i]))
            return ::testing::AssertionFailure() << "step " << i << " to " << walk[i] << " is no move";
        board.PicChg(board.blankPos(), walk[i]);
    }
    if (!board.solved()) return ::testing::AssertionFailure() << "not solved after " << walk.size() << " steps";
    return ::testing::AssertionSuccess();
}

std::vector<int> trueNeighbours(int p) {
    std::vector<int> out;
    if (p / 4 != 0) out.push_back(p - 4);
    if (p % 4 != 0) out.push_back(p - 1);
    if (p % 4 != 3) out.push_back(p + 1);
    if (p / 4 != 3) out.push_back(p + 4);
    return out;
}

int blankOf(const Board16& b) {
    for (int p = 0; p < 16; ++p)
        if (b[static_cast<std::size_t>(p)] == 15) return p;
    return -1;
}

// Exact by exhaustion: breadth-first from the board until the goal, up to maxDepth moves.
int breadthFirstLength(const Board16& start, int maxDepth) {
    auto key = [](const Board16& b) {
        uint64_t k = 0;
        for (const int8_t v : b) k = (k << 4) | static_cast<uint64_t>(v);
        return k;
    };
    Board16 goal{};
    for (int p = 0; p < 16; ++p) goal[static_cast<std::size_t>(p)] = static_cast<int8_t>(p);
    std::unordered_map<uint64_t, int> depth{{key(start), 0}};
    std::vector<Board16> frontier{start};
    for (int d = 0; d <= maxDepth; ++d) {
        std::vector<Board16> next;
        for (const Board16& b : frontier) {
            if (b == goal) return d;
            const int blank = blankOf(b);
            for (const int q : trueNeighbours(blank)) {
                Board16 c = b;
                std::swap(c[static_cast<std::size_t>(blank)], c[static_cast<std::size_t>(q)]);
                if (depth.emplace(key(c), d + 1).second) next.push_back(c);
            }
        }
        frontier.swap(next);
    }
    return -1;
}

// A second exact search with a different admissible bound: IDA* on Manhattan distance plus
// linear conflicts (two pieces in their home row or column in reverse order cost two more).
class ManhattanSearch {
public:
    explicit ManhattanSearch(const Board16& b) : m_b(b) {}

    int length() {
        for (int bound = estimate();;) {
            m_next = INT_MAX;
            if (dfs(0, bound, -1)) return bound;
            bound = m_next;
        }
    }

private:
    int estimate() const {
        int h = 0;
        for (int p = 0; p < 16; ++p) {
            const int k = m_b[static_cast<std::size_t>(p)];
            if (k == 15) continue;
            h += std::abs(k / 4 - p / 4) + std::abs(k % 4 - p % 4);
        }
        for (int line = 0; line < 4; ++line) {
            for (int i = 0; i < 4; ++i) {
                for (int j = i + 1; j < 4; ++j) {
                    // in a row: positions line*4+i < line*4+j
                    const int a = m_b[static_cast<std::size_t>(line * 4 + i)], b = m_b[static_cast<std::size_t>(line * 4 + j)];
                    if (a != 15 && b != 15 && a / 4 == line && b / 4 == line && a > b) h += 2;
                    // in a column
                    const int c = m_b[static_cast<std::size_t>(i * 4 + line)], d = m_b[static_cast<std::size_t>(j * 4 + line)];
                    if (c != 15 && d != 15 && c % 4 == line && d % 4 == line && c > d) h += 2;
                }
            }
        }
        return h;
    }

    bool dfs(int g, int bound, int from) {
        const int h = estimate();
        if (g + h > bound) {
            m_next = std::min(m_next, g + h);
            return false;
        }
        if (h == 0) return true;
        const int blank = blankOf(m_b);
        for (const int q : trueNeighbours(blank)) {
            if (q == from) continue;
            std::swap(m_b[static_cast<std::size_t>(blank)], m_b[static_cast<std::size_t>(q)]);
            const bool found = dfs(g + 1, bound, blank);
            std::swap(m_b[static_cast<std::size_t>(blank)], m_b[static_cast<std::size_t>(q)]);
            if (found) return true;
        }
        return false;
    }

    Board16 m_b;
    int m_next = INT_MAX;
};

struct OptimalCase {
    const char* rows;
    int length;   // the fewest moves
};

class ShortestOnFourByFour : public ::testing::TestWithParam<OptimalCase> {};

TEST_P(ShortestOnFourByFour, SolvesWithTheFewestMoves) {
    const OptimalCase c = GetParam();
    const Board16 b = board16(c.rows);
    ASSERT_TRUE(slide::fifteen::solvable(b));
    const std::optional<BlankWalk> walk = slide::fifteen::solve(b);
    ASSERT_TRUE(walk.has_value());
    EXPECT_EQ(static_cast<int>(walk->size()), c.length);
    EXPECT_TRUE(followsToSolved(puzzle(b), *walk));
    // The search's bound never exceeds the true length.
    EXPECT_LE(slide::fifteen::lowerBound(b), c.length);
    // The whole-board search gives the same on a board true moves can solve.
    const std::optional<BlankWalk> again = slide::solve(puzzle(b));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->size(), walk->size());
}

TEST_P(ShortestOnFourByFour, TheTableAgreesWithTheSearchesThatDoNotUseTheDatabases) {
    const OptimalCase c = GetParam();
    const Board16 b = board16(c.rows);
    if (c.length <= 14) {
        EXPECT_EQ(breadthFirstLength(b, c.length), c.length);
    }
    // The plain search takes seconds on the 54-move board; the bench times the tables' search on it.
    if (c.length <= 50) {
        EXPECT_EQ(ManhattanSearch(b).length(), c.length);
    }
}

// The par of a game started on the board is the known fewest moves.
TEST_P(ShortestOnFourByFour, TheParIsTheFewestMoves) {
    const OptimalCase c = GetParam();
    const PuzzleBoard b = puzzle(board16(c.rows));
    EXPECT_TRUE(slide::hasPar(b));
    EXPECT_EQ(slide::findPar(b), c.length);
}

// Scrambled from the solved board with a fixed seed (6 to 1000 random moves, no step straight
// back); every length up to 48 is confirmed by the Manhattan search, the short ones by exhaustion too.
INSTANTIATE_TEST_SUITE_P(Boards, ShortestOnFourByFour,
                         ::testing::Values(OptimalCase{"0 1 2 3 / 4 5 6 7 / 8 9 10 11 / 12 13 14 15", 0},
                                           OptimalCase{"0 1 2 3 / 4 5 6 7 / 8 9 10 11 / 12 13 15 14", 1},
                                           OptimalCase{"0 1 15 3 / 4 5 2 6 / 8 9 11 7 / 12 13 10 14", 6},
                                           OptimalCase{"0 1 2 3 / 4 5 7 10 / 8 6 15 11 / 12 9 13 14", 10},
                                           OptimalCase{"0 1 2 3 / 4 5 9 6 / 15 12 8 7 / 13 10 14 11", 14},
                                           OptimalCase{"0 1 2 10 / 4 5 3 7 / 8 9 15 6 / 12 13 14 11", 16},
                                           OptimalCase{"0 1 3 6 / 5 10 13 2 / 4 8 15 14 / 12 11 9 7", 22},
                                           OptimalCase{"1 2 0 3 / 4 12 5 6 / 13 9 15 7 / 8 14 11 10", 26},
                                           OptimalCase{"4 0 7 6 / 8 1 3 11 / 12 5 2 9 / 13 10 14 15", 28},
                                           OptimalCase{"8 1 5 2 / 12 0 4 11 / 15 7 6 10 / 9 13 3 14", 38},
                                           OptimalCase{"4 6 14 0 / 9 1 7 2 / 10 8 15 3 / 13 12 11 5", 42},
                                           OptimalCase{"6 1 10 5 / 0 13 14 15 / 3 7 9 8 / 12 2 4 11", 48},
                                           OptimalCase{"5 13 4 10 / 7 2 6 15 / 12 11 1 9 / 0 14 3 8", 54}));

TEST(FifteenSolver, AnArrangementTrueMovesCannotSolveHasNoSolution) {
    // Two pieces exchanged: the permutation is odd, the blank at home.
    const Board16 b = board16("1 0 2 3 / 4 5 6 7 / 8 9 10 11 / 12 13 14 15");
    EXPECT_FALSE(slide::fifteen::solvable(b));
    EXPECT_FALSE(slide::fifteen::solve(b).has_value());
}

TEST(FifteenSolver, AStoppedSearchGivesNothing) {
    slide::StopFlag stop{true};
    EXPECT_FALSE(slide::fifteen::solve(board16("5 13 4 10 / 7 2 6 15 / 12 11 1 9 / 0 14 3 8"), &stop).has_value());
    EXPECT_FALSE(slide::solve(puzzle(board16("5 13 4 10 / 7 2 6 15 / 12 11 1 9 / 0 14 3 8")), &stop).has_value());
    slide::StopFlag going{false};
    EXPECT_TRUE(slide::fifteen::solve(board16("0 1 2 3 / 4 5 6 7 / 8 9 10 11 / 12 13 15 14"), &going).has_value());
}

// Where no shortest solution is known there is no par: the larger boards, and a 4 × 4 board
// true moves cannot solve (the hint's solution clicks across a row end there).
TEST(Par, NoneOnLargerBoardsOrOnABoardTrueMovesCannotSolve) {
    for (const int side : {5, 6, 7}) {
        std::mt19937 random(static_cast<unsigned>(side));
        PuzzleBoard board(side);
        slide::shuffle(board, random);
        EXPECT_FALSE(slide::hasPar(board)) << side;
        EXPECT_FALSE(slide::findPar(board).has_value()) << side;
    }
    const PuzzleBoard odd = puzzle(board16("1 0 2 3 / 4 5 6 7 / 8 9 10 11 / 12 13 14 15"));
    EXPECT_FALSE(slide::hasPar(odd));
    EXPECT_FALSE(slide::findPar(odd).has_value());
    ASSERT_TRUE(slide::solve(odd).has_value());   // solvable all the same, only not shortest
    // A stopped search gives no par either.
    slide::StopFlag stop{true};
    EXPECT_FALSE(slide::findPar(puzzle(board16("5 13 4 10 / 7 2 6 15 / 12 11 1 9 / 0 14 3 8")), &stop).has_value());
}

// Every size: from shuffled boards, asking again as the player does, after every step or, on
// the boards where each answer takes long, after every `stride` steps of the last answer.
// (The bench times whole solutions of shuffled boards of every size.)
struct FollowCase {
    int side;
    unsigned seed;
    int stride;
};

class FollowingTheHints : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowingTheHints, ReachesTheSolvedBoardWithLegalMovesOnly) {
    const FollowCase c = GetParam();
    std::mt19937 random(c.seed);
    PuzzleBoard board(c.side);
    slide::shuffle(board, random);
    ASSERT_TRUE(slide::solvableByTrueMoves(board));
    const std::optional<BlankWalk> whole = slide::solve(board);
    ASSERT_TRUE(whole.has_value());
    EXPECT_TRUE(followsToSolved(board, *whole));
    // Asking again after each step may choose other ways, but never wanders far from the first.
    int steps = 0;
    const int cap = static_cast<int>(whole->size()) * 2 + 100;
    std::optional<BlankWalk> walk;
    std::size_t next = 0;
    while (!board.solved() && steps < cap) {
        if (steps % c.stride == 0 || !walk || next >= walk->size()) {
            walk = slide::solve(board);
            next = 0;
            ASSERT_TRUE(walk.has_value());
            ASSERT_FALSE(walk->empty());
        }
        const int to = (*walk)[next++];
        // A shuffled board never needs a click across a row end: every step is a true neighbour.
        bool neighbour = false;
        for (const slide::Dir d : {slide::Dir::Left, slide::Dir::Right, slide::Dir::Up, slide::Dir::Down})
            neighbour = neighbour || board.neighbour(board.blankPos(), d) == to;
        ASSERT_TRUE(neighbour) << "step " << steps << " to " << to;
        board.PicChg(board.blankPos(), to);
        ++steps;
    }
    EXPECT_TRUE(board.solved());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FollowingTheHints,
                         ::testing::Values(FollowCase{4, 1, 1}, FollowCase{4, 2, 1}, FollowCase{5, 1, 1},
                                           FollowCase{5, 2, 10}, FollowCase{5, 3, 10}, FollowCase{6, 1, 10},
                                           FollowCase{6, 2, 10}, FollowCase{6, 3, 10}, FollowCase{7, 1, 10},
                                           FollowCase{7, 2, 10}, FollowCase{7, 3, 10}));

// A click across a row end exchanges two pieces in effect: on an even side true moves can no
// longer solve the board, on an odd side they still can.
struct CrossCase {
    int side;
    int blank;   // where the blank is walked before the click across
};

class AfterAClickAcrossARowEnd : public ::testing::TestWithParam<CrossCase> {};

TEST_P(AfterAClickAcrossARowEnd, TheHintsStillSolveTheBoard) {
    const CrossCase c = GetParam();
    const int n = c.side;
    std::mt19937 random(7);
    PuzzleBoard board(n);
    slide::shuffle(board, random);
    // Walk the blank to the end of a row by true moves, then click across.
    while (board.blankPos() % n != c.blank % n)
        board.PicChg(board.blankPos(), board.blankPos() + (c.blank % n > board.blankPos() % n ? 1 : -1));
    while (board.blankPos() / n != c.blank / n)
        board.PicChg(board.blankPos(), board.blankPos() + (c.blank / n > board.blankPos() / n ? n : -n));
    const int across = c.blank % n == n - 1 ? c.blank + 1 : c.blank - 1;
    ASSERT_TRUE(board.requestMove(board.pieceAt(across)).has_value());
    EXPECT_EQ(slide::solvableByTrueMoves(board), n % 2 == 1);
    const std::optional<BlankWalk> walk = slide::solve(board);
    ASSERT_TRUE(walk.has_value());
    EXPECT_TRUE(followsToSolved(board, *walk));
}

INSTANTIATE_TEST_SUITE_P(Sides, AfterAClickAcrossARowEnd,
                         ::testing::Values(CrossCase{4, 3}, CrossCase{4, 8}, CrossCase{5, 9}, CrossCase{6, 17},
                                           CrossCase{6, 30}, CrossCase{7, 13}));

TEST(HintPlan, ServesTheNextStepAlongItsWayAndNothingOffIt) {
    std::mt19937 random(3);
    PuzzleBoard board(5);
    slide::shuffle(board, random);
    const BlankWalk walk = *slide::solve(board);
    const slide::HintPlan plan(board, walk);
    PuzzleBoard along = board;
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(plan.nextFor(along), walk[i]) << i;
        along.PicChg(along.blankPos(), walk[i]);
    }
    // A step the plan does not take leaves its way.
    PuzzleBoard off = board;
    for (const slide::Dir d : {slide::Dir::Left, slide::Dir::Right, slide::Dir::Up, slide::Dir::Down}) {
        const int t = off.neighbour(off.blankPos(), d);
        if (t >= 0 && t != walk[0]) {
            off.PicChg(off.blankPos(), t);
            break;
        }
    }
    EXPECT_FALSE(plan.nextFor(off).has_value());
    EXPECT_FALSE(plan.nextFor(PuzzleBoard(4)).has_value());
    // At the end of the way there is nothing left to do.
    PuzzleBoard end = board;
    for (const int to : walk) end.PicChg(end.blankPos(), to);
    EXPECT_FALSE(plan.nextFor(end).has_value());
}

}  // namespace
