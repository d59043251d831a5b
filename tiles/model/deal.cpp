// Dealing a new board from the deal table and two draw bags.
#include "deal.h"

#include "colorpalette.h"
#include "sizemode.h"
#include "tileboard.h"

#include <algorithm>
#include <array>

namespace tiles {

namespace {

// Values already drawn in the current pass; a value in the bag is drawn again, and the
// bag empties once it holds every value, so each run of draws is a permutation.
template <size_t Count>
class DrawBag {
public:
    int draw(std::mt19937& random)
    {
        std::uniform_int_distribution<int> pick(0, static_cast<int>(Count) - 1);
        int value = pick(random);
        while (m_taken[static_cast<size_t>(value)])
            value = pick(random);
        m_taken[static_cast<size_t>(value)] = true;
        if (++m_filled == static_cast<int>(Count)) {
            m_taken.fill(false);
            m_filled = 0;
        }
        return value;
    }

private:
    std::array<bool, Count> m_taken{};
    int m_filled = 0;
};

bool onList(const std::vector<int>& list, int cell)
{
    return std::find(list.begin(), list.end(), cell) != list.end();
}

} // namespace

void deal(TileBoard& board, int sizeMode, const ColorPalette& palette, std::mt19937& random)
{
    static constexpr int commonTypes[] = {2, 3, 6, 7};
    const DealTable& table = dealTable(sizeMode);
    board.reset(table.side);
    DrawBag<4> typeBag;
    DrawBag<ColorPalette::Size> colourBag;
    for (int i = 0; i < board.size(); ++i) {
        TileCell& cell = board.cell(i);
        if (onList(table.listA, i))
            cell.pieceType = 1;
        else if (onList(table.listB, i))
            cell.pieceType = 4;
        else if (onList(table.listC, i))
            cell.pieceType = 5;
        else
            cell.pieceType = commonTypes[typeBag.draw(random)];
        cell.abilityUsed = 0;
        cell.color = palette.color(colourBag.draw(random));
        cell.occupied = true;
    }
}

} // namespace tiles
