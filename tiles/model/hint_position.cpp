// The hint search's own copy of the board, with the game's rules made fast: groups, removal, the stuck count.
#include "hint_position.h"

#include "removal.h"
#include "tileboard.h"

#include <algorithm>
#include <cstddef>

namespace tiles::hintsearch {

uint16_t ColourTable::number(int32_t value)
{
    auto it = std::find(m_values.begin(), m_values.end(), value);
    if (it != m_values.end())
        return static_cast<uint16_t>(it - m_values.begin());
    m_values.push_back(value);
    m_entry.push_back(m_palette.col(value));
    return static_cast<uint16_t>(m_values.size() - 1);
}

Position ColourTable::read(const TileBoard& board, std::vector<int>* slotOf)
{
    Position p;
    p.side = board.side();
    p.stride = p.side + 2;
    const std::size_t slots = static_cast<std::size_t>(p.stride) * static_cast<std::size_t>(p.stride);
    p.height.assign(static_cast<std::size_t>(p.side), 0);
    p.colour.assign(slots, noTile);
    p.piece.assign(slots, 0);
    if (slotOf)
        slotOf->assign(static_cast<std::size_t>(board.size()), -1);
    for (int c = 0; c < p.side; ++c) {
        int h = 0;
        for (int r = p.side - 1; r >= 0 && board.cell(board.index(r, c)).occupied; --r, ++h) {
            const TileCell& cell = board.cell(board.index(r, c));
            const std::size_t slot = static_cast<std::size_t>(p.slot(p.columns, h));
            p.colour[slot] = number(cell.color);
            const bool unspent = cell.abilityUsed == 0 && cell.pieceType >= 1 && cell.pieceType <= 7;
            p.piece[slot] = static_cast<uint8_t>(unspent ? cell.pieceType : 0);
            if (slotOf)
                (*slotOf)[static_cast<std::size_t>(board.index(r, c))] = static_cast<int>(slot);
        }
        if (h > 0)
            p.height[static_cast<std::size_t>(p.columns++)] = static_cast<uint16_t>(h);
    }
    return p;
}

void ColourTable::countColours(Position& p) const
{
    p.count.assign(m_values.size(), 0);
    for (int c = 0; c < p.columns; ++c) {
        for (int s = p.slot(c, 0); s < p.slot(c, p.height[static_cast<std::size_t>(c)]); ++s)
            ++p.count[p.colour[static_cast<std::size_t>(s)]];
    }
}

EntryCounts ColourTable::entryCounts(const Position& p) const
{
    // Summed by entry, so that a colour the palette holds twice, or not at all, counts as
    // the stuck test counts it.
    EntryCounts entries{};
    for (std::size_t id = 0; id < p.count.size(); ++id)
        entries[static_cast<std::size_t>(m_entry[id])] += p.count[id];
    return entries;
}

// One pass joins each tile to the like tiles below and to its left, each group under its
// first slot; a second numbers the groups in the order of those first slots.
void findGroups(const Position& p, Groups& g)
{
    const int stride = p.stride;
    std::vector<int>& up = g.up;
    up.resize(p.colour.size());
    const auto root = [&up](int x) {
        while (up[static_cast<std::size_t>(x)] != x) {
            const int next = up[static_cast<std::size_t>(up[static_cast<std::size_t>(x)])];
            up[static_cast<std::size_t>(x)] = next;
            x = next;
        }
        return x;
    };
    const auto join = [&](int a, int b) {
        a = root(a);
        b = root(b);
        if (a < b)
            up[static_cast<std::size_t>(b)] = a;
        else if (b < a)
            up[static_cast<std::size_t>(a)] = b;
    };
    g.label.assign(p.colour.size(), -1);
    g.size.clear();
    g.colour.clear();
    g.tiles = 0;
    // The border and the slots above the stacks hold noTile, which matches no colour, so
    // only slots holding tiles are ever joined.
    for (int c = 0; c < p.columns; ++c) {
        for (int k = p.slot(c, 0); k < p.slot(c, p.height[static_cast<std::size_t>(c)]); ++k) {
            const uint16_t colour = p.colour[static_cast<std::size_t>(k)];
            up[static_cast<std::size_t>(k)] = k;
            if (p.colour[static_cast<std::size_t>(k - 1)] == colour)
                join(k - 1, k);
            if (p.colour[static_cast<std::size_t>(k - stride)] == colour)
                join(k - stride, k);
        }
    }
    for (int c = 0; c < p.columns; ++c) {
        const int h0 = p.height[static_cast<std::size_t>(c)];
        g.tiles += h0;
        for (int k = p.slot(c, 0); k < p.slot(c, h0); ++k) {
            const int r = root(k);
            if (r == k) {
                g.label[static_cast<std::size_t>(k)] = static_cast<int>(g.size.size());
                g.size.push_back(0);
                g.colour.push_back(p.colour[static_cast<std::size_t>(k)]);
            } else {
                g.label[static_cast<std::size_t>(k)] = g.label[static_cast<std::size_t>(r)];
            }
            ++g.size[static_cast<std::size_t>(g.label[static_cast<std::size_t>(k)])];
        }
    }
}

int GroupMeasure::size(const Position& p, int slot)
{
    // A new stamp per call spares clearing the marks; they are cleared only when the stamp
    // wraps or the board is of another size.
    if (m_mark.size() != p.colour.size() || ++m_stamp == 0) {
        m_mark.assign(p.colour.size(), 0);
        m_stamp = 1;
    }
    const uint16_t colour = p.colour[static_cast<std::size_t>(slot)];
    m_stack.clear();
    m_stack.push_back(slot);
    m_mark[static_cast<std::size_t>(slot)] = m_stamp;
    int size = 0;
    while (!m_stack.empty()) {
        const int k = m_stack.back();
        m_stack.pop_back();
        ++size;
        for (const int n : {k - 1, k + 1, k - p.stride, k + p.stride}) {
            if (p.colour[static_cast<std::size_t>(n)] == colour && m_mark[static_cast<std::size_t>(n)] != m_stamp) {
                m_mark[static_cast<std::size_t>(n)] = m_stamp;
                m_stack.push_back(n);
            }
        }
    }
    return size;
}

int64_t removeLabel(Position& p, const Groups& g, int id)
{
    int removed = 0;
    int emptied = 0;
    int to = 0;
    for (int c = 0; c < p.columns; ++c) {
        const int base = p.slot(c, 0);
        const int h0 = p.height[static_cast<std::size_t>(c)];
        int kept = 0;
        for (int h = 0; h < h0; ++h) {
            if (g.label[static_cast<std::size_t>(base + h)] == id) {
                ++removed;
                continue;
            }
            p.colour[static_cast<std::size_t>(base + kept)] = p.colour[static_cast<std::size_t>(base + h)];
            p.piece[static_cast<std::size_t>(base + kept)] = p.piece[static_cast<std::size_t>(base + h)];
            ++kept;
        }
        // What the fall left above the stack must read as empty, or findGroups would join it.
        std::fill(p.colour.begin() + base + kept, p.colour.begin() + base + h0, noTile);
        if (kept == 0) {
            ++emptied;
            continue;
        }
        if (to != c) {
            // The columns to the left are empty up to here, so the stack moves onto empty slots.
            const int dest = p.slot(to, 0);
            std::copy_n(p.colour.begin() + base, kept, p.colour.begin() + dest);
            std::copy_n(p.piece.begin() + base, kept, p.piece.begin() + dest);
            std::fill(p.colour.begin() + base, p.colour.begin() + base + kept, noTile);
        }
        p.height[static_cast<std::size_t>(to)] = static_cast<uint16_t>(kept);
        ++to;
    }
    for (int c = to; c < p.columns; ++c)
        p.height[static_cast<std::size_t>(c)] = 0;
    p.columns = to;
    p.count[g.colour[static_cast<std::size_t>(id)]] -= removed;
    return int64_t{groupGain(removed)} + columnBonus(emptied);
}

int64_t groupValue(const Groups& g)
{
    int64_t value = 0;
    for (int size : g.size) {
        if (size >= 2)
            value += groupGain(size);
    }
    return value;
}

bool stuck(const EntryCounts& entries)
{
    return std::find(entries.begin(), entries.end(), 1) != entries.end();
}

} // namespace tiles::hintsearch
