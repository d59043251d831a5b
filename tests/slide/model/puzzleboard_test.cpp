// The board: the click rule, PicChg and the home count.
#include "puzzleboard.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using slide::PuzzleBoard;

// A 4 × 4 board in order except that the blank and the piece at `blank` have changed places.
PuzzleBoard blankAt(int blank, int side = 4) {
    std::vector<int> pieces(static_cast<std::size_t>(side * side));
    std::iota(pieces.begin(), pieces.end(), 0);
    // The last piece number is the blank, so this exchange puts it at `blank`; with `blank` the
    // last position the board stays in order.
    std::swap(pieces[static_cast<std::size_t>(blank)], pieces.back());
    return *PuzzleBoard::fromPieces(side, pieces);
}

struct ClickCase {
    int blank;
    int clicked;   // a position
    bool moves;
};

class ClickRule : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickRule, MovesOnlyNextToTheBlankByPositionNumber) {
    const ClickCase c = GetParam();
    PuzzleBoard b = blankAt(c.blank);
    // requestMove takes a piece number and the table gives positions, so the piece is looked up
    // before the move changes the board.
    const int piece = b.pieceAt(c.clicked);
    const auto e = b.requestMove(piece);
    EXPECT_EQ(e.has_value(), c.moves);
    if (c.moves) {
        EXPECT_EQ(b.pieceAt(c.blank), piece);
        EXPECT_EQ(b.blankPos(), c.clicked);
        EXPECT_EQ(b.pieceAt(c.clicked), b.lastIndex());
        EXPECT_EQ(b.moveCount(), 1);
        EXPECT_EQ(e->from, c.clicked);
        EXPECT_EQ(e->to, c.blank);
    } else {
        // The helper builds the same board afresh, which shows that a refused click left every
        // piece in place.
        EXPECT_EQ(b.pieces(), blankAt(c.blank).pieces());
        EXPECT_EQ(b.moveCount(), 0);
    }
}

// Neighbours are positions that differ by 1 or by the side. From 5 that is 1, 4, 6 and 9, while
// the diagonals 0, 2, 8 and 10 differ by 5 or 3 and are refused.
INSTANTIATE_TEST_SUITE_P(
    FourByFour, ClickRule,
    ::testing::Values(ClickCase{5, 1, true}, ClickCase{5, 4, true}, ClickCase{5, 6, true}, ClickCase{5, 9, true},
                      ClickCase{5, 0, false}, ClickCase{5, 2, false}, ClickCase{5, 8, false}, ClickCase{5, 10, false},
                      // the end of one row and the start of the next count as neighbours
                      ClickCase{4, 3, true}, ClickCase{3, 4, true}, ClickCase{8, 7, true}, ClickCase{11, 12, true},
                      // the blank itself never moves
                      ClickCase{5, 5, false}, ClickCase{15, 15, false}, ClickCase{0, 0, false},
                      ClickCase{15, 14, true}, ClickCase{15, 11, true}, ClickCase{15, 10, false}));

TEST(PuzzleBoard, ARequestForNoPieceIsRefused) {
    PuzzleBoard b = blankAt(5);
    for (int k : {-1, 16, 100}) EXPECT_FALSE(b.requestMove(k)) << k;
    EXPECT_EQ(b.moveCount(), 0);
}

TEST(PuzzleBoard, PicChgFromTheBlankAlwaysLeavesTheBlankAtY) {
    for (int side = 4; side <= 7; ++side) {
        const int last = side * side - 1;
        for (int blank = 0; blank <= last; ++blank)
            for (int y = 0; y <= last; ++y) {
                // A fresh board for each pair keeps the exchanges from adding up. The pairs
                // include y equal to the blank's own position, where the exchange must change
                // nothing.
                PuzzleBoard b = blankAt(blank, side);
                const int atY = b.pieceAt(y);
                b.PicChg(b.blankPos(), y);
                ASSERT_EQ(b.blankPos(), y) << side << " " << blank << " " << y;
                ASSERT_EQ(b.pieceAt(y), last);
                ASSERT_EQ(b.pieceAt(blank), atY);
            }
    }
}

TEST(PuzzleBoard, PicChgBetweenTwoPiecesKeepsTheBlank) {
    PuzzleBoard b = blankAt(5);
    // Neither position is beside the blank at 5, so PicChg is a bare exchange that does not apply
    // the click rule.
    b.PicChg(0, 1);
    EXPECT_EQ(b.blankPos(), 5);
    EXPECT_EQ(b.pieceAt(0), 1);
    EXPECT_EQ(b.pieceAt(1), 0);
}

TEST(PuzzleBoard, HomeCountCountsTheBlankToo) {
    PuzzleBoard b(4);
    EXPECT_EQ(b.homeCount(), 16);
    EXPECT_TRUE(b.solved());
    b.PicChg(0, 1);   // two pieces exchanged
    EXPECT_EQ(b.homeCount(), 14);
    EXPECT_FALSE(b.solved());
    // Positions 14 and 15 are both wrong here, which leaves 16 - 2 = 14 at home.
    EXPECT_EQ(blankAt(14).homeCount(), 14);   // blank off its home is not solved either
    EXPECT_FALSE(blankAt(14).solved());
}

TEST(PuzzleBoard, FromPiecesRefusesWhatIsNoBoard) {
    // Refused in turn are too few pieces, one piece repeated sixteen times, and a complete set of
    // nine for a side of 3, which is below the smallest board.
    EXPECT_FALSE(PuzzleBoard::fromPieces(4, {0, 1, 2}));
    std::vector<int> twice(16, 0);
    EXPECT_FALSE(PuzzleBoard::fromPieces(4, twice));
    std::vector<int> ok(9);
    std::iota(ok.begin(), ok.end(), 0);
    EXPECT_FALSE(PuzzleBoard::fromPieces(3, ok));
}

// Stricter than the click rule: on a side of 5, positions 4 and 5 follow each other in number but
// lie in different rows, so neither is the other's neighbour here. From the centre, 12, the
// vertical steps are 5 and the horizontal ones 1.
TEST(PuzzleBoard, NeighboursNeverCrossARowEnd) {
    const PuzzleBoard b(5);
    EXPECT_EQ(b.neighbour(4, slide::Dir::Right), -1);
    EXPECT_EQ(b.neighbour(5, slide::Dir::Left), -1);
    EXPECT_EQ(b.neighbour(2, slide::Dir::Up), -1);
    EXPECT_EQ(b.neighbour(22, slide::Dir::Down), -1);
    EXPECT_EQ(b.neighbour(12, slide::Dir::Up), 7);
    EXPECT_EQ(b.neighbour(12, slide::Dir::Down), 17);
    EXPECT_EQ(b.neighbour(12, slide::Dir::Left), 11);
    EXPECT_EQ(b.neighbour(12, slide::Dir::Right), 13);
}

}  // namespace
