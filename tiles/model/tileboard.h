// The square colour-tile board: cell numbering, neighbours and column tests.
#pragma once

#include "tilecell.h"

#include <cstddef>

#include <vector>

namespace tiles {

class TileBoard {
public:
    TileBoard() = default;
    explicit TileBoard(int side);

    // Throws away the old cells; the new ones are empty and unused.
    void reset(int side);

    // Columns and rows are always equal; 0 before the first deal.
    int side() const { return m_side; }
    int columns() const { return m_side; }
    int rows() const { return m_side; }
    int size() const { return static_cast<int>(m_cells.size()); }

    int index(int row, int column) const { return row * m_side + column; }
    int row(int i) const { return i / m_side; }
    int column(int i) const { return i % m_side; }
    bool contains(int i) const { return i >= 0 && i < size(); }

    bool hasUp(int i) const { return i - m_side >= 0; }
    bool hasDown(int i) const { return i + m_side < size(); }
    bool hasLeft(int i) const { return i % m_side != 0; }
    bool hasRight(int i) const { return (i + 1) % m_side != 0; }

    TileCell& cell(int i) { return m_cells[static_cast<std::size_t>(i)]; }
    const TileCell& cell(int i) const { return m_cells[static_cast<std::size_t>(i)]; }
    TileCell& operator[](int i) { return cell(i); }
    const TileCell& operator[](int i) const { return cell(i); }
    std::vector<TileCell>& cells() { return m_cells; }
    const std::vector<TileCell>& cells() const { return m_cells; }

    // A column counts as empty when its bottom cell holds no tile.
    bool columnEmpty(int column) const;
    bool allColumnsEmpty() const;
    int occupiedCount() const;

    bool operator==(const TileBoard&) const = default;

private:
    int m_side = 0;
    std::vector<TileCell> m_cells;
};

} // namespace tiles
