// The hint: possible moves only, abilities only when allowed and paying, never a stuck board
// while a way out exists, beating greedy play.
#include "ability.h"
#include "boardtext.h"
#include "colorpalette.h"
#include "deal.h"
#include "endgame.h"
#include "hint.h"
#include "removal.h"
#include "sizemode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tiles {
namespace {

using test::parseBoard;
using test::removableCells;

// The palette the boards here are dealt and written in, which the stuck test counts by.
const ColorPalette palette = ColorPalette::vivid();

TileBoard dealt(int sizeMode, unsigned seed)
{
    std::mt19937 random(seed);
    TileBoard board;
    deal(board, sizeMode, palette, random);
    return board;
}

bool hasRemoval(const TileBoard& board)
{
    return !removableCells(board).empty();
}

// The removals on the board, one for each group, and how many of them leave it stuck.
struct Removals {
    int total = 0;
    int sticking = 0;

    bool allStick() const { return total > 0 && sticking == total; }
};

Removals removals(const TileBoard& board)
{
    Removals r;
    for (int cell : removableCells(board)) {
        if (findGroup(board, cell).front() != cell)
            continue;
        TileBoard after = board;
        int32_t points = 0;
        removeGroup(after, cell, points);
        ++r.total;
        r.sticking += isStuck(after, palette) ? 1 : 0;
    }
    return r;
}

// Whether some move the rules allow leaves the board unstuck: a removal that leaves no
// colour with one tile, or an exchange of two colours, which keeps every colour's count.
bool wayOutExists(const TileBoard& board, int32_t score, bool borrowAvailable)
{
    if (isStuck(board, palette))
        return false;
    for (int p = 0; p < board.size(); ++p) {
        const TileCell& acting = board.cell(p);
        if (!acting.occupied || acting.abilityUsed != 0 || abilityRefused(acting.pieceType, score, borrowAvailable))
            continue;
        for (int q : abilityTargets(board, p)) {
            if (board.cell(q).occupied && board.cell(q).color != acting.color)
                return true;
        }
    }
    const Removals r = removals(board);
    return r.sticking < r.total;
}

// The board and score after the hinted move.
TileBoard played(TileBoard board, int32_t& score, const Hint& hint)
{
    if (hint.kind == Hint::Remove)
        EXPECT_TRUE(removeGroup(board, hint.cell, score).removed);
    else if (hint.kind == Hint::Ability)
        useAbility(board, hint.cell, hint.target, score);
    return board;
}

// A stuck board keeps its lone tile for good, so the hint leads into one only when every
// move does.
void expectNoNeedlessStuck(const TileBoard& board, int32_t score, bool borrowAvailable, const Hint& hint)
{
    const TileBoard after = played(board, score, hint);
    if (isStuck(after, palette)) {
        EXPECT_FALSE(wayOutExists(board, score, borrowAvailable))
            << "the hinted move (cell " << hint.cell << ") leaves the board stuck";
    }
}

// Everything the window relies on when it outlines a hint and the player follows it.
void expectPossible(const TileBoard& board, int32_t score, bool borrowAvailable, const Hint& hint)
{
    switch (hint.kind) {
    case Hint::None:
        EXPECT_FALSE(hasRemoval(board)) << "a group of two or more was passed over";
        EXPECT_EQ(hint.cell, -1);
        break;
    case Hint::Remove: {
        ASSERT_TRUE(board.contains(hint.cell));
        const std::vector<int> group = findGroup(board, hint.cell);
        EXPECT_GE(group.size(), 2u);
        EXPECT_EQ(hint.group, group);
        EXPECT_GT(hint.expectedGain, 0);
        break;
    }
    case Hint::Ability: {
        ASSERT_TRUE(board.contains(hint.cell));
        ASSERT_TRUE(board.contains(hint.target));
        const TileCell& acting = board.cell(hint.cell);
        EXPECT_TRUE(acting.occupied);
        EXPECT_EQ(acting.abilityUsed, 0);
        EXPECT_FALSE(abilityRefused(acting.pieceType, score, borrowAvailable))
            << "type " << acting.pieceType << " at score " << score;
        EXPECT_NE(hint.target, hint.cell);
        EXPECT_TRUE(board.cell(hint.target).occupied);
        const std::vector<int> targets = abilityTargets(board, hint.cell);
        EXPECT_NE(std::find(targets.begin(), targets.end(), hint.target), targets.end());
        EXPECT_NE(board.cell(hint.target).color, acting.color) << "an exchange that changes nothing";
        if (hint.expectedGain <= 0) {
            EXPECT_TRUE(removals(board).allStick()) << "an exchange that does not pay, and is no way out";
        }
        EXPECT_TRUE(hint.group.empty());
        break;
    }
    }
}

// Random play to reach the positions of a game in progress: removals, and now and then an
// ability the rules allow.
void playRandomly(TileBoard& board, int32_t& score, int moves, std::mt19937& random)
{
    for (int m = 0; m < moves; ++m) {
        std::vector<std::pair<int, int>> abilities;
        for (int p = 0; p < board.size(); ++p) {
            const TileCell& cell = board.cell(p);
            if (!cell.occupied || cell.abilityUsed != 0 || abilityRefused(cell.pieceType, score, false))
                continue;
            for (int q : abilityTargets(board, p)) {
                if (board.cell(q).occupied)
                    abilities.emplace_back(p, q);
            }
        }
        const std::vector<int> cells = removableCells(board);
        if (!abilities.empty() && (cells.empty() || random() % 4 == 0)) {
            const auto [p, q] = abilities[random() % abilities.size()];
            useAbility(board, p, q, score);
        } else if (!cells.empty()) {
            removeGroup(board, cells[random() % cells.size()], score);
        } else {
            return;
        }
    }
}

int largestGroupCell(const TileBoard& board)
{
    int bestCell = -1;
    size_t bestSize = 1;
    for (int i = 0; i < board.size(); ++i) {
        const size_t size = findGroup(board, i).size();
        if (size > bestSize) {
            bestSize = size;
            bestCell = i;
        }
    }
    return bestCell;
}

int32_t playGreedy(TileBoard board)
{
    int32_t score = 0;
    for (int cell = largestGroupCell(board); cell >= 0; cell = largestGroupCell(board))
        removeGroup(board, cell, score);
    return score;
}

struct Played {
    int32_t score = 0;
    TileBoard board;
};

// Follows the hints to the end, checking each one before it is played.
Played playHints(TileBoard board, bool borrowAvailable)
{
    int32_t score = 0;
    for (int moves = 0; moves <= board.size() * 2; ++moves) {
        const Hint hint = findHint(board, palette, score, borrowAvailable);
        expectPossible(board, score, borrowAvailable, hint);
        expectNoNeedlessStuck(board, score, borrowAvailable, hint);
        if (hint.kind == Hint::None)
            return {score, board};
        board = played(board, score, hint);
        if (score < 0)
            borrowAvailable = false; // the game disables the borrow item after a loan
    }
    ADD_FAILURE() << "the hints never reached the end of the game";
    return {score, board};
}

struct DealCase {
    int sizeMode;
    int deals;
};

class HintOnDeals : public ::testing::TestWithParam<DealCase> {};

TEST_P(HintOnDeals, FreshBoardsGetAPossibleMove)
{
    const DealCase& c = GetParam();
    for (int seed = 1; seed <= c.deals; ++seed) {
        SCOPED_TRACE(seed);
        const TileBoard board = dealt(c.sizeMode, static_cast<unsigned>(seed));
        for (const bool borrow : {false, true}) {
            const Hint hint = findHint(board, palette, 0, borrow);
            EXPECT_NE(hint.kind, Hint::None);
            expectPossible(board, 0, borrow, hint);
        }
    }
}

TEST_P(HintOnDeals, GamesInProgressGetAPossibleMove)
{
    const DealCase& c = GetParam();
    std::mt19937 random(static_cast<unsigned>(1000 + c.sizeMode));
    for (int seed = 1; seed <= c.deals; ++seed) {
        SCOPED_TRACE(seed);
        TileBoard board = dealt(c.sizeMode, static_cast<unsigned>(seed));
        int32_t score = 0;
        playRandomly(board, score, 5 + static_cast<int>(random() % 40), random);
        // Scores around the costs, negative ones from a loan, and plenty.
        for (const int32_t s : {score, int32_t{-500}, int32_t{150}, int32_t{1999}, int32_t{4000}}) {
            for (const bool borrow : {false, true}) {
                SCOPED_TRACE(testing::Message() << "score " << s << (borrow ? " borrowing" : ""));
                expectPossible(board, s, borrow, findHint(board, palette, s, borrow));
            }
        }
    }
}

TEST_P(HintOnDeals, SameBoardSameHint)
{
    const TileBoard board = dealt(GetParam().sizeMode, 77);
    const Hint first = findHint(board, palette, 2500, false);
    const Hint second = findHint(board, palette, 2500, false);
    EXPECT_EQ(first.kind, second.kind);
    EXPECT_EQ(first.cell, second.cell);
    EXPECT_EQ(first.target, second.target);
    EXPECT_EQ(first.group, second.group);
    EXPECT_EQ(first.expectedGain, second.expectedGain);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HintOnDeals,
                         ::testing::Values(DealCase{Small, 10}, DealCase{Medium, 3}, DealCase{Large, 1}),
                         [](const auto& info) { return std::to_string(sideOf(info.param.sizeMode)); });

TEST(HintPlay, FollowingHintsToTheEndStaysPossible)
{
    // Borrowing on: the loan and the disabled borrow item are part of the line.
    for (unsigned seed : {3u, 4u}) {
        SCOPED_TRACE(seed);
        playHints(dealt(Small, seed), true);
    }
}

// The deals a player followed the hints into a stuck board on, some 45 hints in: a group
// that left one tile of its colour was hinted while a pair that cleared its colour was there.
TEST(HintPlay, NoStuckBoardWhileAWayOutExists)
{
    for (const unsigned number : {3121399798u, 160188849u}) {
        SCOPED_TRACE(number);
        playHints(dealt(Small, number), false);
    }
}

// The bench plays 200 deals of each size against greedy play; ten small ones make the test.
TEST(HintPlay, BeatsGreedyOnTenSmallDeals)
{
    int64_t hinted = 0;
    int64_t greedy = 0;
    int wins = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const TileBoard board = dealt(Small, seed);
        const int32_t h = playHints(board, false).score;
        const int32_t g = playGreedy(board);
        hinted += h;
        greedy += g;
        wins += h > g ? 1 : 0;
    }
    EXPECT_GT(hinted, greedy);
    EXPECT_GE(wins, 8) << "hints " << hinted << ", greedy " << greedy;
}

struct NoMoveCase {
    const char* name;
    std::vector<std::string> rows;
    bool spent;     // every ability already used
    int pieceType;  // 0: as parseBoard numbers them
    int32_t score;
    bool borrowAvailable;
};

class HintWithoutMove : public ::testing::TestWithParam<NoMoveCase> {};

TEST_P(HintWithoutMove, IsNone)
{
    const NoMoveCase& c = GetParam();
    TileBoard board = c.rows.empty() ? TileBoard{} : parseBoard(c.rows);
    for (TileCell& cell : board.cells()) {
        cell.abilityUsed = c.spent ? 1 : 0;
        if (c.pieceType != 0)
            cell.pieceType = c.pieceType;
    }
    const Hint hint = findHint(board, palette, c.score, c.borrowAvailable);
    EXPECT_EQ(hint.kind, Hint::None);
    EXPECT_EQ(hint.cell, -1);
    EXPECT_EQ(hint.target, -1);
    EXPECT_TRUE(hint.group.empty());
}

const std::vector<std::string> checkerboard = {"RBRB", "BRBR", "RBRB", "BRBR"};

INSTANTIATE_TEST_SUITE_P(
    Boards, HintWithoutMove,
    ::testing::Values(
        NoMoveCase{"NoBoard", {}, false, 0, 0, false},
        NoMoveCase{"Cleared", {"...", "...", "..."}, false, 0, 0, false},
        NoMoveCase{"LoneTile", {"...", "...", "R.."}, false, 0, 0, true},
        NoMoveCase{"StuckAndSpent", checkerboard, true, 0, 100000, true},
        // Every exchange of a queen here would join a pair, but it is not affordable.
        NoMoveCase{"QueensNotAffordable", checkerboard, false, 1, 3999, false},
        // Each piece can only reach empty cells.
        NoMoveCase{"TargetsEmpty", {"...", "...", "RBR"}, false, 7, 1000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two red halves of 21 tiles split by a column of alternating colours: no removal joins
// them, but one exchange by a queen makes a group of 43, worth far more than its cost.
TileBoard splitRed(int abilityUsed)
{
    TileBoard board = parseBoard({"RRRBRRR", "RRRWRRR", "RRRBRRR", "RRRWRRR", "RRRBRRR", "RRRWRRR", "RRRBRRR"});
    for (TileCell& cell : board.cells()) {
        cell.pieceType = 1;
        cell.abilityUsed = abilityUsed;
    }
    return board;
}

struct AbilityCase {
    const char* name;
    int abilityUsed;
    int32_t score;
    bool borrowAvailable;
    Hint::Kind expected;
};

class HintAbility : public ::testing::TestWithParam<AbilityCase> {};

TEST_P(HintAbility, OnlyWhenAllowedAndAffordable)
{
    const AbilityCase& c = GetParam();
    const TileBoard board = splitRed(c.abilityUsed);
    const Hint hint = findHint(board, palette, c.score, c.borrowAvailable);
    expectPossible(board, c.score, c.borrowAvailable, hint);
    ASSERT_EQ(hint.kind, c.expected);
    if (hint.kind == Hint::Remove) {
        EXPECT_EQ(hint.group.size(), 21u);
        return;
    }
    // The line with the exchange: the joined group and its cost.
    TileBoard after = board;
    int32_t score = c.score;
    useAbility(after, hint.cell, hint.target, score);
    size_t largest = 0;
    for (int i = 0; i < after.size(); ++i)
        largest = std::max(largest, findGroup(after, i).size());
    EXPECT_GE(largest, 40u);
    EXPECT_GE(hint.expectedGain, groupGain(40) - 4000);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, HintAbility,
    ::testing::Values(AbilityCase{"Affordable", 0, 4000, false, Hint::Ability},
                      AbilityCase{"OneShort", 0, 3999, false, Hint::Remove},
                      AbilityCase{"OnLoan", 0, 0, true, Hint::Ability},
                      AbilityCase{"NegativeWithoutLoan", 0, -10, false, Hint::Remove},
                      AbilityCase{"AllSpent", 1, 100000, true, Hint::Remove}),
    [](const auto& info) { return std::string(info.param.name); });

// Two pairs set crosswise: one exchange lines them up. By a column (rook, type 7 or type 3)
// two pairs follow, the second one emptying both columns: 40 + 40 + 2800. By a row (rook
// only) it is 40 + 1100 + 40 + 1100. Diagonal exchanges swap equal colours and change
// nothing, and a queen costs more than any line can earn.
struct CrossCase {
    const char* name;
    int pieceType;
    int abilityUsed;
    int32_t score;
    bool borrowAvailable;
    Hint::Kind expected;
    int32_t expectedGain;
};

class HintCrossedPairs : public ::testing::TestWithParam<CrossCase> {};

TEST_P(HintCrossedPairs, AbilityOnlyWhenItPays)
{
    const CrossCase& c = GetParam();
    TileBoard board = parseBoard({"RB", "BR"});
    for (TileCell& cell : board.cells()) {
        cell.pieceType = c.pieceType;
        cell.abilityUsed = c.abilityUsed;
    }
    const Hint hint = findHint(board, palette, c.score, c.borrowAvailable);
    expectPossible(board, c.score, c.borrowAvailable, hint);
    EXPECT_EQ(hint.kind, c.expected);
    if (c.expected == Hint::Ability) {
        EXPECT_EQ(hint.expectedGain, c.expectedGain);
        EXPECT_EQ(board.column(hint.cell), board.column(hint.target)) << "the row exchange earns less";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, HintCrossedPairs,
    ::testing::Values(CrossCase{"Rook", 4, 0, 2000, false, Hint::Ability, 2880 - 2000},
                      CrossCase{"RookOneShort", 4, 0, 1999, false, Hint::None, 0},
                      CrossCase{"RookOnLoan", 4, 0, 0, true, Hint::Ability, 2880 - 2000},
                      CrossCase{"ShortStep", 7, 0, 200, false, Hint::Ability, 2880 - 200},
                      CrossCase{"Orthogonal", 3, 0, -300, false, Hint::Ability, 2880},
                      CrossCase{"Diagonal", 2, 0, 0, true, Hint::None, 0},
                      CrossCase{"QueenDoesNotPay", 1, 0, 100000, true, Hint::None, 0},
                      CrossCase{"Spent", 3, 1, 100000, true, Hint::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Greedy takes a red half first; removing the small blue column first joins the reds, whose
// one group of 12 is worth more than everything else on the board.
TEST(HintRemoval, ClearsTheWayForTheBiggerGroup)
{
    TileBoard board = parseBoard({"WG.WG", "GW.GW", "RRBRR", "RRBRR", "RRBRR"});
    for (TileCell& cell : board.cells())
        cell.abilityUsed = 1;
    ASSERT_EQ(findGroup(board, largestGroupCell(board)).size(), 6u);
    const Hint hint = findHint(board, palette, 0, false);
    ASSERT_EQ(hint.kind, Hint::Remove);
    EXPECT_EQ(hint.group, (std::vector<int>{12, 17, 22}));
    EXPECT_EQ(hint.expectedGain, groupGain(3) + columnBonus(1) + groupGain(12));
    EXPECT_GT(playHints(board, false).score, playGreedy(board));
}

// A lime pair parts two blue stacks, and a third lime stands on the right one. Taking the
// pair joins the blues into a group worth more than any line that clears the board, but
// leaves the lime alone; taking a blue stack first brings the lime down to the pair.
TEST(HintRemoval, LeavesNoLoneTileWhereTheBoardCanClear)
{
    TileBoard board = parseBoard({"..L..", "B.B..", "B.B..", "BLB..", "BLB.."});
    for (TileCell& cell : board.cells())
        cell.abilityUsed = 1;
    int32_t score = 0;
    const Hint hint = findHint(board, palette, score, false);
    ASSERT_EQ(hint.kind, Hint::Remove);
    EXPECT_FALSE(isStuck(played(board, score, hint), palette)) << "cell " << hint.cell;
    EXPECT_TRUE(playHints(board, false).board.allColumnsEmpty());
}

} // namespace
} // namespace tiles
