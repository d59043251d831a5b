// The sliding puzzle's board: exchanges, the click rule and the home count.
#include "puzzleboard.h"

#include <algorithm>
#include <cassert>

namespace slide {

// Keeps the pieces by position in one array and the blank's position beside it, so a move needs no
// search for the blank. The two must agree: the reset, the exchange and fromPieces each update
// both. requestMove finds the piece, asks the click rule, then exchanges and counts, while PicChg
// alone leaves the move count as it is.
PuzzleBoard::PuzzleBoard(int side)
    : m_side(side), m_pieceAt(static_cast<std::size_t>(side * side)), m_blankPos(side * side - 1) {
    assert(side >= 4 && side <= 7);
    resetToHome();
}

std::optional<PuzzleBoard> PuzzleBoard::fromPieces(int side, const std::vector<int>& pieces) {
    if (side < 4 || side > 7 || pieces.size() != static_cast<std::size_t>(side * side)) return std::nullopt;
    std::vector<bool> seen(pieces.size(), false);
    for (int k : pieces) {
        // With exactly side * side numbers, each in range and none repeated, every piece must
        // occur once, so a missing one needs no check of its own.
        if (k < 0 || k >= side * side || seen[static_cast<std::size_t>(k)]) return std::nullopt;
        seen[static_cast<std::size_t>(k)] = true;
    }
    PuzzleBoard b(side);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        b.m_pieceAt[p] = static_cast<int16_t>(pieces[p]);
        if (pieces[p] == b.lastIndex()) b.m_blankPos = static_cast<int>(p);
    }
    return b;
}

void PuzzleBoard::resetToHome() {
    for (std::size_t p = 0; p < m_pieceAt.size(); ++p) m_pieceAt[p] = static_cast<int16_t>(p);
    m_blankPos = lastIndex();
}

void PuzzleBoard::PicChg(int x, int y) {
    if (x < 0 || y < 0 || x > lastIndex() || y > lastIndex()) return;
    std::swap(m_pieceAt[static_cast<std::size_t>(x)], m_pieceAt[static_cast<std::size_t>(y)]);
    if (pieceAt(x) == lastIndex())
        m_blankPos = x;
    else if (pieceAt(y) == lastIndex())
        m_blankPos = y;
}

int PuzzleBoard::positionOf(int k) const {
    const auto it = std::find(m_pieceAt.begin(), m_pieceAt.end(), k);
    return it == m_pieceAt.end() ? -1 : static_cast<int>(it - m_pieceAt.begin());
}

bool PuzzleBoard::clickMoves(int p) const {
    // requestMove passes on the -1 of an unknown piece, and it must not reach the comparisons:
    // with the blank at 0, b == p + 1 would hold for p = -1.
    if (p < 0 || p > lastIndex()) return false;
    const int b = m_blankPos;
    return b == p - m_side || b == p + m_side || p == b + 1 || b == p + 1;
}

std::optional<Exchange> PuzzleBoard::requestMove(int k) {
    const int p = positionOf(k);
    if (!clickMoves(p)) return std::nullopt;
    // Taken before PicChg, which moves m_blankPos to p; afterwards both ends would read the same.
    const Exchange e{p, m_blankPos};
    PicChg(m_blankPos, p);
    ++m_moveCount;
    return e;
}

int PuzzleBoard::neighbour(int p, Dir d) const {
    const int n = m_side;
    switch (d) {
    case Dir::Left: return p % n != 0 ? p - 1 : -1;
    case Dir::Right: return p % n != n - 1 ? p + 1 : -1;
    case Dir::Up: return p / n != 0 ? p - n : -1;
    case Dir::Down: return p / n != n - 1 ? p + n : -1;
    }
    return -1;
}

int PuzzleBoard::homeCount() const {
    int h = 0;
    for (std::size_t p = 0; p < m_pieceAt.size(); ++p) h += m_pieceAt[p] == static_cast<int16_t>(p) ? 1 : 0;
    return h;
}

}  // namespace slide
