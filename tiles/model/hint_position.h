// The hint search's own copy of the board, with the game's rules made fast: groups, removal, the stuck count.
#pragma once

#include "colorpalette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tiles {

class TileBoard;

namespace hintsearch {

// The colour of an empty slot, and of the border around the board.
inline constexpr uint16_t noTile = std::numeric_limits<uint16_t>::max();

// Tiles per palette entry, the way isStuck counts them.
using EntryCounts = std::array<int, ColorPalette::Size>;

// The board for the play-outs: columns as stacks from the bottom, emptied columns dropped,
// colours as small numbers. The slots have a border of empty ones all round, so the
// neighbours of a slot are always slots: slot (column, height) is
// (column + 1) * stride + height + 1, and its cell on the board is row side - 1 - height.
// The game closes up emptied columns too, so column c here is column c on the board.
struct Position {
    int side = 0;
    int stride = 0;
    int columns = 0;
    std::vector<uint16_t> height;
    std::vector<uint16_t> colour; // noTile where no tile stands
    std::vector<uint8_t> piece;   // the type of a piece whose ability is unspent, else 0
    std::vector<int> count;       // tiles per colour

    int slot(int column, int h) const { return (column + 1) * stride + h + 1; }
    int cellOf(int s) const { return (side - s % stride) * side + s / stride - 1; }
};

// Numbers the colour values in the order they are met, so that every position read through
// the same table speaks the same numbers, and knows the palette entry each counts under.
class ColourTable {
public:
    explicit ColourTable(const ColorPalette& palette) : m_palette(palette) {}

    // Reads the stacks standing on the bottom row, the tiles a removal can reach. slotOf,
    // when given, maps each board cell to its slot (-1 for none). Leaves count empty.
    Position read(const TileBoard& board, std::vector<int>* slotOf = nullptr);
    // Fills p.count over the colours met so far, so a position is counted once every board
    // of the search has been read.
    void countColours(Position& p) const;
    // Tiles per palette entry, from p.count.
    EntryCounts entryCounts(const Position& p) const;

    int entry(uint16_t colour) const { return m_entry[colour]; }
    int32_t value(uint16_t colour) const { return m_values[colour]; }
    std::size_t size() const { return m_values.size(); }

private:
    uint16_t number(int32_t value);

    const ColorPalette& m_palette;
    std::vector<int32_t> m_values; // the colour values met, by number
    std::vector<int> m_entry;      // the palette entry each counts under
};

struct Groups {
    std::vector<int> label; // per slot: its group, -1 where no tile stands
    std::vector<int> size;  // per label
    std::vector<uint16_t> colour;
    std::vector<int> up; // per slot: the slot it joins towards its group's first
    int tiles = 0;
};

// Labels every tile with its group; the groups are numbered in the order of their first slots.
void findGroups(const Position& p, Groups& g);

// The size of the group holding one slot, without labelling the rest of the board: an
// exchange tried in a play-out needs only the two groups it touches.
class GroupMeasure {
public:
    int size(const Position& p, int slot);

private:
    std::vector<uint32_t> m_mark; // the slots visited, by stamp
    uint32_t m_stamp = 0;
    std::vector<int> m_stack;
};

// Whether the slot, given this colour, would touch another tile of it (leaving out one
// neighbour, the other square of an exchange).
inline bool touches(const Position& p, int slot, uint16_t colour, int except)
{
    for (const int n : {slot - 1, slot + 1, slot - p.stride, slot + p.stride}) {
        if (n != except && p.colour[static_cast<std::size_t>(n)] == colour)
            return true;
    }
    return false;
}

// Removes one group with the fall and close-up; returns the points the move earns, column
// bonus included.
int64_t removeLabel(Position& p, const Groups& g, int id);

// The points the present groups would give if each were removed as it stands.
int64_t groupValue(const Groups& g);

// Whether taking size tiles of the entry leaves exactly one of it: the board would be stuck.
inline bool leavesLone(const EntryCounts& entries, int entry, int size)
{
    return entries[static_cast<std::size_t>(entry)] - size == 1;
}

bool stuck(const EntryCounts& entries);

} // namespace hintsearch
} // namespace tiles
