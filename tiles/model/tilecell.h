// One cell of the colour-tile board: square colour, piece, visibility and spent ability.
#pragma once

#include <cstdint>

namespace tiles {

struct TileCell {
    // The square keeps the colour value (0x00BBGGRR), not a palette index: tiles are
    // grouped and counted by value, and the index is found again with ColorPalette::col.
    int32_t color = 0;
    int pieceType = 1;
    bool occupied = false;
    int abilityUsed = 0;

    bool operator==(const TileCell&) const = default;
};

// Index of the piece picture: even entries before use, odd entries after.
inline int pictureIndex(const TileCell& cell)
{
    return (cell.pieceType - 1) * 2 + cell.abilityUsed;
}

} // namespace tiles
