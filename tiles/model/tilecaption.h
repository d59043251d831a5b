// Window-title texts, idle and for the tile under the mouse, and the names shown on squares.
#pragma once

#include <string>
#include <vector>

namespace tiles {

class TileBoard;
class ColorPalette;

// pieceNames[type - 1] + " / " + colour name + " -"; a missing name counts as empty.
std::string C_col(const TileBoard& board, int cell, const ColorPalette& palette,
                  const std::vector<std::string>& pieceNames);

// The main window's title: the program and the selected size while idle; the program, then
// C_col of the tile under the pointer.
std::string idleCaption(int sizeMode);
std::string pointerCaption(const TileBoard& board, int cell, const ColorPalette& palette,
                           const std::vector<std::string>& pieceNames);

// Number of characters (code points) in a UTF-8 text.
int characterCount(const std::string& utf8);
// The first count characters of a UTF-8 text (the whole text when shorter).
std::string leadingCharacters(const std::string& utf8, int count);

} // namespace tiles
