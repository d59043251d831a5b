// Window-title texts, idle and for the tile under the mouse, and UTF-8 character helpers.
#include "tilecaption.h"

#include "colorpalette.h"
#include "sizemode.h"
#include "tileboard.h"

namespace tiles {

namespace {

// Builds title texts from the program name plus a size tag or the piece and colour of one cell,
// and counts or cuts UTF-8 text by code point. Both character helpers rest on one test for
// continuation bytes, so a character of several bytes counts once.
const std::string kProgram = "Mavrin V3.0";

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

std::string C_col(const TileBoard& board, int cell, const ColorPalette& palette,
                  const std::vector<std::string>& pieceNames)
{
    if (!board.contains(cell))
        return {};
    const TileCell& tile = board.cell(cell);
    const size_t type = static_cast<size_t>(tile.pieceType);
    // Types count from 1, so type 1 reads pieceNames[0]; a type outside the list gives an empty
    // name.
    const std::string pieceName = (type >= 1 && type <= pieceNames.size()) ? pieceNames[type - 1] : std::string();
    return pieceName + " / " + palette.name(palette.col(tile.color)) + " -";
}

std::string idleCaption(int sizeMode)
{
    return kProgram + sizeTag(sizeMode);
}

std::string pointerCaption(const TileBoard& board, int cell, const ColorPalette& palette,
                           const std::vector<std::string>& pieceNames)
{
    return kProgram + " - " + C_col(board, cell, palette, pieceNames);
}

int characterCount(const std::string& utf8)
{
    int count = 0;
    for (char c : utf8)
        count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

std::string leadingCharacters(const std::string& utf8, int count)
{
    size_t end = 0;
    int taken = 0;
    while (end < utf8.size()) {
        if (!isContinuation(static_cast<unsigned char>(utf8[end]))) {
            // Tested only where a character begins, so the last one taken keeps its continuation
            // bytes: with count 1, a leading three-byte character gives end = 3.
            if (taken == count)
                break;
            ++taken;
        }
        ++end;
    }
    return utf8.substr(0, end);
}

} // namespace tiles
