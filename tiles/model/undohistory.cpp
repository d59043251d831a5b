// Undo snapshots of every cell and the score.
#include "undohistory.h"

#include "colorpalette.h"
#include "tileboard.h"

namespace tiles {

// Records a board as palette indexes and puts such records back, with the history as a vector
// whose back is the newest entry. takeSnapshot leaves borrowEnabled at its default of true, so a
// caller that needs the real flag must set it. restore writes the cells only; applying the
// snapshot's score and borrow flag is left to the caller.
Snapshot takeSnapshot(const TileBoard& board, const ColorPalette& palette, int32_t score)
{
    Snapshot snapshot;
    snapshot.score = score;
    snapshot.cells.reserve(static_cast<size_t>(board.size()));
    for (const TileCell& cell : board.cells())
        snapshot.cells.push_back(CellRecord{cell.occupied, cell.abilityUsed, cell.pieceType, palette.col(cell.color)});
    return snapshot;
}

void restore(TileBoard& board, const Snapshot& snapshot, const ColorPalette& palette)
{
    if (snapshot.cells.size() != board.cells().size())
        return;
    for (size_t i = 0; i < snapshot.cells.size(); ++i) {
        const CellRecord& record = snapshot.cells[i];
        TileCell& cell = board.cells()[i];
        cell.occupied = record.occupied;
        cell.abilityUsed = record.abilityUsed;
        cell.pieceType = record.pieceType;
        // An index outside the palette, such as -1, takes the colour at index 0 instead.
        const bool known = record.colorIndex >= 0 && record.colorIndex < ColorPalette::Size;
        cell.color = palette.color(known ? record.colorIndex : 0);
    }
}

std::string historyText(const CellRecord& record)
{
    return std::to_string(record.occupied ? 1 : 0) + "," + std::to_string(record.abilityUsed) + ","
        + std::to_string(record.pieceType) + "," + std::to_string(record.colorIndex) + ";";
}

std::string historyText(int32_t score)
{
    return std::to_string(score) + ";";
}

std::optional<Snapshot> UndoHistory::pop()
{
    if (m_snapshots.empty())
        return std::nullopt;
    // Moved out first, since pop_back destroys the element.
    Snapshot newest = std::move(m_snapshots.back());
    m_snapshots.pop_back();
    return newest;
}

} // namespace tiles
