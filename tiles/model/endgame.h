// End-of-game checks: the stuck test and the share of the board cleared.
#pragma once

namespace tiles {

class TileBoard;
class ColorPalette;

// Stuck when some colour (counted by palette index) has exactly one tile left.
bool isStuck(const TileBoard& board, const ColorPalette& palette);

// Hidden cells x 100 / N, rounded half to even.
int clearRate(const TileBoard& board);

} // namespace tiles
