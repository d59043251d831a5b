// Dealing a new board: fixed pieces from the deal table, common pieces and colours from bags.
#pragma once

#include <random>

namespace tiles {

class TileBoard;
class ColorPalette;

// Builds the board of the size and deals every cell in index order. Cells on the fixed
// lists A, B, C get types 1, 4, 5; the others draw 2, 3, 6, 7 so that each run of four
// holds each type once. Colours are drawn so each run of nine cells holds every colour.
void deal(TileBoard& board, int sizeMode, const ColorPalette& palette, std::mt19937& random);

} // namespace tiles
