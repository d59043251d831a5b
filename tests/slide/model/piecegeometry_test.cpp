// Cutting geometry and the dragged blank's target.
#include "piecegeometry.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Checks the arithmetic that cuts a picture into a board and steers a dragged blank. cutPlan gives
// one piece size and one source size for the whole board plus a corner for each cell, cellCorner
// gives a single corner with its rounding, and trackTarget uses a blank's corner and the piece
// size to tell where the pointer pulls it.
TEST(CutPlan, FourByFourOn4800By3600) {
    // The picture of 9600 by 7200 goes onto a board of 4800 by 3600. A source cell is 9600 / 4 =
    // 2400 wide, a board cell 4800 / 4 = 1200, and a piece is 10 larger than its cell, 1210. Cell
    // 5 is column 1, row 1, hence left 1200 and srcX 2400.
    const slide::CutPlan plan = slide::cutPlan(4, 9600, 7200, 4800, 3600);
    EXPECT_DOUBLE_EQ(plan.pieceW, 1210);
    EXPECT_DOUBLE_EQ(plan.pieceH, 910);
    EXPECT_EQ(plan.srcW, 2400);
    EXPECT_EQ(plan.srcH, 1800);
    ASSERT_EQ(plan.cells.size(), 16u);
    EXPECT_EQ(plan.cells[5].left, 1200);
    EXPECT_EQ(plan.cells[5].top, 900);
    EXPECT_EQ(plan.cells[5].srcX, 2400);
    EXPECT_EQ(plan.cells[5].srcY, 1800);
    EXPECT_EQ(plan.cells[15].left, 3600);
    EXPECT_EQ(plan.cells[15].top, 2700);
}

struct CornerCase {
    int p, n;
    long BW, BH;
    long left, top;
};

class CellRule : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CellRule, CornersRoundHalvesToEven) {
    const CornerCase c = GetParam();
    const slide::CellCorner at = slide::cellCorner(c.p, c.n, c.BW, c.BH);
    EXPECT_EQ(at.left, c.left);
    EXPECT_EQ(at.top, c.top);
}

// The first two rows work only as a pair: rounding halves up would turn 250.5 into 251, and
// cutting them off would turn 751.5 into 751. Position 48 on a side of 7 is column 6, row 6, so 6
// * 7000 / 7 = 6000.
INSTANTIATE_TEST_SUITE_P(Table, CellRule,
                         ::testing::Values(CornerCase{1, 4, 1002, 1000, 250, 0},    // 250.5
                                           CornerCase{3, 4, 1002, 1000, 752, 0},    // 751.5
                                           CornerCase{8, 7, 1000, 1000, 143, 143},  // 142.86
                                           CornerCase{48, 7, 7000, 700, 6000, 600},
                                           CornerCase{5, 4, 4800, 3600, 1200, 900}));

TEST(CutPlan, PiecesOverlapAndLeaveNoGap) {
    for (int n = 4; n <= 7; ++n) {
        // 5003 divides by none of 4 to 7, so the corners are rounded on every side tried. For 4
        // they are 0, 1251, 2502 and 3752: the steps differ while the piece width is the same for
        // the whole board.
        const long BW = 5003, BH = 3997;
        const slide::CutPlan plan = slide::cutPlan(n, 1234, 987, BW, BH);
        for (int i = 0; i < n * n; ++i) {
            const auto& c = plan.cells[static_cast<std::size_t>(i)];
            // The last column has no right neighbour; i + 1 would be the first cell of the next
            // row.
            if (i % n != n - 1) {
                EXPECT_GT(c.left + plan.pieceW, plan.cells[static_cast<std::size_t>(i + 1)].left);
            }
            if (i / n != n - 1) {
                EXPECT_GT(c.top + plan.pieceH, plan.cells[static_cast<std::size_t>(i + n)].top);
            }
        }
        EXPECT_GE(plan.cells.back().left + plan.pieceW, BW);
        EXPECT_GE(plan.cells.back().top + plan.pieceH, BH);
    }
}

// A 4 × 4 board (inner 4800 × 3600) with the blank at `blank`, pieces otherwise in order.
slide::PuzzleBoard blankAt(int blank) {
    std::vector<int> pieces(16);
    std::iota(pieces.begin(), pieces.end(), 0);
    std::swap(pieces[static_cast<std::size_t>(blank)], pieces.back());
    return *slide::PuzzleBoard::fromPieces(4, pieces);
}

struct TrackCase {
    const char* name;
    int blank;
    double x, y;
    int target;
};

class Track : public ::testing::TestWithParam<TrackCase> {};

TEST_P(Track, TheBlankStepsTowardsThePointerOneCell) {
    const TrackCase c = GetParam();
    const slide::PuzzleBoard b = blankAt(c.blank);
    const slide::CellCorner at = slide::cellCorner(c.blank, 4, 4800, 3600);
    // Pointer (1500, 800) is within the blank's width and above its top of 900, so the blank goes
    // from 5 to 5 - 4 = 1. Outside on both axes gives -1, and x = 1200 exactly, with the pointer
    // above, gives -1 too: the edge does not count as within.
    EXPECT_EQ(slide::trackTarget(b, c.x, c.y, at.left, at.top, 1210, 910), c.target) << c.name;
}

// The blank at 5 covers 1200..2410 across and 900..1810 down.
INSTANTIATE_TEST_SUITE_P(
    Table, Track,
    ::testing::Values(TrackCase{"above", 5, 1500, 800, 1}, TrackCase{"below", 5, 1500, 1900, 9},
                      TrackCase{"left", 5, 1100, 1300, 4}, TrackCase{"right", 5, 2500, 1300, 6},
                      TrackCase{"above and left", 5, 1100, 800, -1}, TrackCase{"below and right", 5, 2500, 1900, -1},
                      TrackCase{"on the blank", 5, 1500, 1300, -1},
                      TrackCase{"on the left edge", 5, 1200, 800, -1},
                      TrackCase{"right of the last column", 7, 4900, 2000, -1},
                      TrackCase{"left of the first column", 4, 10, 1300, -1},
                      TrackCase{"above the top row", 3, 3700, -10, -1},
                      TrackCase{"below the bottom row", 15, 3700, 3700, -1},
                      TrackCase{"left from the corner", 15, 3500, 3000, 14}));

}  // namespace
