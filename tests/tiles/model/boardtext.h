// Boards written as text rows for the tile model tests: one letter per colour, "." empty.
#pragma once

#include "colorpalette.h"
#include "tileboard.h"
#include "tilegame.h"

#include <cstdint>

#include <string>
#include <vector>

namespace tiles::test {

// Letters for palette indices 0..8: Red Blue White Grey Orange Yellow Lime Cyan Purple.
inline constexpr char colourLetters[] = "RBWGOYLCP";

// Rows top to bottom; the board is square. Piece types run 1..7 through the cells so
// that moved tiles can be told apart by their piece as well.
TileBoard parseBoard(const std::vector<std::string>& rows, const ColorPalette& palette = ColorPalette::vivid());
// "?" marks a colour that the palette does not hold.
std::vector<std::string> boardRows(const TileBoard& board, const ColorPalette& palette = ColorPalette::vivid());

// The cells a double-click would remove a group from (the group has two tiles or more).
std::vector<int> removableCells(const TileBoard& board);

// A game of the size dealt from number with the built-in palette, started.
TileGame startedGame(int size, uint32_t number, bool replay = false);
// Removes the group at cell and lets the board settle, as a double-click does; false for a
// lone tile.
bool removeAndSettle(TileGame& game, int cell);
// What a game's answer holds: the sound slots it plays, the first notice's text ("" for none).
std::vector<int> soundsOf(const TileOutcome& out);
std::string noticeOf(const TileOutcome& out);
// What a pick or a button other than the left came to: passed over, a price refused (with its
// notice), a piece picked (with its sound), or a choice cancelled.
enum class PickResult { Ignored, Refused, Picked, Cancelled };
PickResult pickResult(const TileOutcome& out);

// Makes the tile in the middle of the board (row 5, column 5) an unspent rook; its cell.
int middleRook(TileBoard& board);

} // namespace tiles::test
