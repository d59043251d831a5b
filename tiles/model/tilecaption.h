// Window-title text for the tile under the mouse and the names shown on squares.
#pragma once

#include <string>
#include <vector>

namespace tiles {

class TileBoard;
class ColorPalette;

// pieceNames[type - 1] + " / " + colour name + " -"; a missing name counts as empty.
std::string C_col(const TileBoard& board, int cell, const ColorPalette& palette,
                  const std::vector<std::string>& pieceNames);

// Number of characters (code points) in a UTF-8 text.
int characterCount(const std::string& utf8);
// The first count characters of a UTF-8 text (the whole text when shorter).
std::string leadingCharacters(const std::string& utf8, int count);

} // namespace tiles
