// Boards written as text rows for the tile model tests.
#include "boardtext.h"
#include "outcomes.h"

#include "removal.h"

#include <cstring>
#include <stdexcept>

namespace tiles::test {

// The number of rows gives the side, and a row of another length or an unknown letter throws
// std::invalid_argument. Piece types follow the cell index: cell 0 gets 1, cell 6 gets 7 and cell
// 7 starts again at 1.
TileBoard parseBoard(const std::vector<std::string>& rows, const ColorPalette& palette)
{
    const int side = static_cast<int>(rows.size());
    TileBoard board(side);
    for (int r = 0; r < side; ++r) {
        // Checked before the row is read, since the column loop below indexes up to side - 1.
        if (static_cast<int>(rows[static_cast<size_t>(r)].size()) != side)
            throw std::invalid_argument("board rows must be square");
        for (int c = 0; c < side; ++c) {
            const char letter = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            TileCell& cell = board.cell(board.index(r, c));
            cell.pieceType = board.index(r, c) % 7 + 1;
            if (letter == '.') {
                cell.occupied = false;
                // An empty cell still gets a definite colour, index 0, which boardRows never shows
                // because it looks at occupied first.
                cell.color = palette.color(0);
                continue;
            }
            const char* found = std::strchr(colourLetters, letter);
            // strchr also finds the terminating zero, so a zero character in a row would otherwise
            // pass as index 9, one past the last colour. For a real letter the offset is the
            // palette index: "W" gives 2.
            if (found == nullptr || letter == '\0')
                throw std::invalid_argument(std::string("unknown colour letter ") + letter);
            cell.occupied = true;
            cell.color = palette.color(static_cast<int>(found - colourLetters));
        }
    }
    return board;
}

// The reverse of parseBoard for colours and gaps; piece types are not in the text, so two boards
// with equal rows can still differ.
std::vector<std::string> boardRows(const TileBoard& board, const ColorPalette& palette)
{
    std::vector<std::string> rows;
    for (int r = 0; r < board.rows(); ++r) {
        std::string row;
        for (int c = 0; c < board.columns(); ++c) {
            const TileCell& cell = board.cell(board.index(r, c));
            if (!cell.occupied)
                row += '.';
            else if (const auto index = palette.find(cell.color))
                row += colourLetters[*index];
            else
                row += '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Lists the group's cells one by one in rising order, so a group of three adds three entries.
std::vector<int> removableCells(const TileBoard& board)
{
    std::vector<int> cells;
    for (int i = 0; i < board.size(); ++i) {
        if (findGroup(board, i).size() >= 2)
            cells.push_back(i);
    }
    return cells;
}

// The size goes in through the options before the deal, which itself takes only the number and the
// replay flag.
TileGame startedGame(int size, uint32_t number, bool replay)
{
    TileGame game;
    TileOptions o;
    o.sizeMode = size;
    game.setOptions(o);
    game.loadPalette([](int) { return std::string(); });
    game.beginDeal();
    game.deal(number, replay);
    game.proceed();
    return game;
}

// A refused removal returns before proceed is called, so the game is not moved on. A taken one
// needs both calls before the board has settled.
bool removeAndSettle(TileGame& game, int cell)
{
    if (!game.beginRemoval(cell).taken)
        return false;
    game.proceed();
    game.proceed();
    return true;
}

// Changes the board in place and needs a side of at least 6; the cell is the true middle only on a
// side of 11, where it is 60.
int middleRook(TileBoard& board)
{
    const int rook = board.index(5, 5);
    board[rook].pieceType = 4;
    board[rook].abilityUsed = 0;
    return rook;
}

std::vector<int> soundsOf(const TileOutcome& out)
{
    std::vector<int> slots;
    for (const Effect& e : effectsOf(out, Effect::Play))
        slots.push_back(e.value);
    return slots;
}

std::string noticeOf(const TileOutcome& out)
{
    const std::vector<Effect> notices = effectsOf(out, Effect::Notice);
    return notices.empty() ? std::string() : notices.front().text;
}

// The order of the tests matters: a notice counts as a refusal even if a sound comes with it, and
// an answer with neither is a cancelled choice.
PickResult pickResult(const TileOutcome& out)
{
    if (!out)
        return PickResult::Ignored;
    if (hasEffect(out, Effect::Notice))
        return PickResult::Refused;
    return hasEffect(out, Effect::Play) ? PickResult::Picked : PickResult::Cancelled;
}

} // namespace tiles::test
