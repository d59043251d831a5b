// The shuffle: draws, blocked moves, batches until no piece is home.
#include "shuffle.h"

#include <gtest/gtest.h>

namespace {

using slide::PuzzleBoard;

struct DrawCase {
    int side;
    int blank;   // start position of the blank (pieces otherwise in order)
    int d;
    int expectBlank;   // -1: nothing changes
};

PuzzleBoard withBlankAt(int side, int blank) {
    PuzzleBoard b(side);
    // walk the blank there along true neighbours: up the column, then left along the row
    while (b.blankPos() / side > blank / side) slide::applyDraw(b, 2);
    while (b.blankPos() % side > blank % side) slide::applyDraw(b, 0);
    return b;
}

class Draw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Draw, MovesTheBlankOrChangesNothing) {
    const DrawCase c = GetParam();
    PuzzleBoard b = withBlankAt(c.side, c.blank);
    ASSERT_EQ(b.blankPos(), c.blank);
    const auto before = b.pieces();
    const bool moved = slide::applyDraw(b, c.d);
    if (c.expectBlank < 0) {
        EXPECT_FALSE(moved);
        EXPECT_EQ(b.pieces(), before);
        EXPECT_EQ(b.blankPos(), c.blank);
    } else {
        EXPECT_TRUE(moved);
        EXPECT_EQ(b.blankPos(), c.expectBlank);
        EXPECT_EQ(b.pieceAt(c.blank), before[static_cast<std::size_t>(c.expectBlank)]);
    }
    EXPECT_EQ(b.moveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Draw,
    ::testing::Values(DrawCase{5, 12, 4, -1}, DrawCase{7, 24, 5, -1}, DrawCase{7, 24, 6, -1},
                      DrawCase{5, 0, 0, -1}, DrawCase{5, 0, 2, -1}, DrawCase{5, 0, 1, 1}, DrawCase{5, 0, 3, 5},
                      DrawCase{4, 4, 0, -1},   // never across a row end to the left
                      DrawCase{4, 3, 1, -1},   // nor to the right
                      DrawCase{4, 15, 3, -1}, DrawCase{4, 15, 1, -1}, DrawCase{4, 15, 0, 14}, DrawCase{4, 15, 2, 11},
                      DrawCase{6, 14, 0, 13}, DrawCase{6, 14, 1, 15}, DrawCase{6, 14, 2, 8}, DrawCase{6, 14, 3, 20}));

TEST(Shuffle, DrawsAreTheIntegerPartOfNTimesAUniformNumber) {
    std::mt19937 random(7);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int d = slide::drawOf(random, 7);
        ASSERT_GE(d, 0);
        ASSERT_LT(d, 7);
        ++seen[static_cast<std::size_t>(d)];
    }
    for (int d = 0; d < 7; ++d) EXPECT_GT(seen[static_cast<std::size_t>(d)], 800) << d;
}

// The shuffle ends at the first whole batch (five at least) after which no piece is home.
TEST(Shuffle, EndsWithNoPieceHomeAtTheFirstBatchThatAllows) {
    for (int side = 4; side <= 7; ++side)
        for (unsigned seed : {1u, 2u, 3u, 12345u}) {
            std::mt19937 random(seed);
            const std::mt19937 replay = random;
            PuzzleBoard b(side);
            const int draws = slide::shuffle(b, random);
            EXPECT_EQ(b.homeCount(), 0) << side << " " << seed;
            EXPECT_NE(b.blankPos(), b.lastIndex());
            EXPECT_EQ(draws % slide::kShuffleBatch, 0);
            ASSERT_GE(draws, slide::kShuffleFirstBatches * slide::kShuffleBatch);
            // Replaying the same draws: every earlier batch end had a piece at home.
            std::mt19937 again = replay;
            PuzzleBoard r(side);
            for (int i = 1; i <= draws; ++i) {
                slide::applyDraw(r, slide::drawOf(again, side));
                if (i % slide::kShuffleBatch == 0 && i >= 505 && i < draws) {
                    ASSERT_GT(r.homeCount(), 0) << "batch end " << i << " needed no more batches";
                }
            }
            EXPECT_EQ(r.pieces(), b.pieces());
            EXPECT_EQ(b.moveCount(), 0);
        }
}

}  // namespace
