// The sliding puzzle's board: which piece lies at which position, the blank and the move count.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace slide {

// Directions of the blank's true neighbours (never across a row end or off the board).
enum class Dir { Left, Right, Up, Down };

// One exchange of the blank with a piece: the piece came from `from` and now lies at `to`,
// where the blank was; the blank now lies at `from`.
struct Exchange {
    int from = -1;
    int to = -1;
};

// A board of side n (4..7). Position p lies in row p / n and column p % n; piece k belongs at
// position k; piece lastIndex() is the blank, whose home is the bottom-right position.
class PuzzleBoard {
public:
    explicit PuzzleBoard(int side = 4);
    // A board with the given pieces by position; nothing when they are no permutation of
    // 0..side*side-1 or side is outside 4..7.
    static std::optional<PuzzleBoard> fromPieces(int side, const std::vector<int>& pieces);

    int side() const { return m_side; }
    int lastIndex() const { return m_side * m_side - 1; }
    int pieceAt(int p) const { return m_pieceAt[static_cast<std::size_t>(p)]; }
    const std::vector<int16_t>& pieces() const { return m_pieceAt; }
    int blankPos() const { return m_blankPos; }
    int32_t moveCount() const { return m_moveCount; }
    void setMoveCount(int32_t n) { m_moveCount = n; }

    // Every piece back at its home, the blank at the bottom right.
    void resetToHome();

    // Exchanges the pieces at positions x and y; the blank position follows the blank.
    void PicChg(int x, int y);

    // The first position holding piece k; -1 for a number that is no piece.
    int positionOf(int k) const;

    // Whether a click on the piece at position p moves it. Positions are compared as numbers,
    // so the end of one row and the start of the next count as neighbours for a click.
    bool clickMoves(int p) const;
    // The move request for piece k: exchanges it with the blank and counts the move when the
    // click rule allows it; nothing otherwise.
    std::optional<Exchange> requestMove(int k);

    // The true neighbour of position p in that direction, or -1.
    int neighbour(int p, Dir d) const;

    // Positions holding their own piece (the blank's included).
    int homeCount() const;
    bool solved() const { return homeCount() == lastIndex() + 1; }

private:
    int m_side;
    std::vector<int16_t> m_pieceAt;
    int m_blankPos;
    int32_t m_moveCount = 0;
};

}  // namespace slide
