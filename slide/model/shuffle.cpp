// The shuffle: random moves of the blank in batches until no piece is at its home.
#include "shuffle.h"

namespace slide {

int drawOf(std::mt19937& random, int n) {
    // r = value / 2^32, uniform in [0, 1); the integer part of n × r without rounding error.
    return static_cast<int>((static_cast<uint64_t>(random()) * static_cast<uint64_t>(n)) >> 32);
}

bool applyDraw(PuzzleBoard& board, int d) {
    static constexpr Dir kDirs[4] = {Dir::Left, Dir::Right, Dir::Up, Dir::Down};
    if (d < 0 || d > 3) return false;
    const int t = board.neighbour(board.blankPos(), kDirs[d]);
    if (t < 0) return false;
    board.PicChg(board.blankPos(), t);
    return true;
}

int shuffle(PuzzleBoard& board, std::mt19937& random) {
    const int n = board.side();
    int draws = 0;
    auto batch = [&] {
        for (int i = 0; i < kShuffleBatch; ++i) applyDraw(board, drawOf(random, n));
        draws += kShuffleBatch;
    };
    for (int b = 0; b < kShuffleFirstBatches; ++b) batch();
    while (board.homeCount() != 0) batch();
    return draws;
}

}  // namespace slide
