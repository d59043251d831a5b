// End-of-game checks: the stuck test and the share of the board cleared.
#include "endgame.h"

#include "colorpalette.h"
#include "tileboard.h"
#include "textnum.h"

#include <array>

namespace tiles {

bool isStuck(const TileBoard& board, const ColorPalette& palette)
{
    // Counted by palette index, so tiles of a doubled colour count together.
    std::array<int, ColorPalette::Size> counts{};
    const int side = board.side();
    for (int c = 0; c < side; ++c) {
        for (int r = side - 1; r >= 0; --r) {
            const TileCell& cell = board.cell(board.index(r, c));
            if (!cell.occupied)
                break;
            ++counts[static_cast<size_t>(palette.col(cell.color))];
        }
    }
    for (int count : counts) {
        if (count == 1)
            return true;
    }
    return false;
}

int clearRate(const TileBoard& board)
{
    if (board.size() == 0)
        return 0;
    const int hidden = board.size() - board.occupiedCount();
    return static_cast<int>(textnum::whole(hidden * 100.0 / board.size()));
}

} // namespace tiles
