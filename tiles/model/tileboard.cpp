// The square colour-tile board.
#include "tileboard.h"

namespace tiles {

// Keeps the cells in one row-by-row vector and reads emptiness and tile counts from their occupied
// flags.
TileBoard::TileBoard(int side)
{
    reset(side);
}

void TileBoard::reset(int side)
{
    m_side = side > 0 ? side : 0;
    m_cells.assign(static_cast<size_t>(m_side) * static_cast<size_t>(m_side), TileCell{});
}

bool TileBoard::columnEmpty(int column) const
{
    // With side 5, column 2 is tested at index 4 * 5 + 2 = 22.
    return !cell(index(m_side - 1, column)).occupied;
}

bool TileBoard::allColumnsEmpty() const
{
    for (int c = 0; c < m_side; ++c) {
        if (!columnEmpty(c))
            return false;
    }
    return true;
}

int TileBoard::occupiedCount() const
{
    int count = 0;
    for (const TileCell& c : m_cells)
        count += c.occupied ? 1 : 0;
    return count;
}

} // namespace tiles
