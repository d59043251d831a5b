// Undo snapshots of every cell and the score, stacked newest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tiles {

class TileBoard;
class ColorPalette;

struct CellRecord {
    bool occupied = false;
    int abilityUsed = 0;
    int pieceType = 1;
    int colorIndex = 0; // palette index, so an undo after a palette switch shows the new set

    bool operator==(const CellRecord&) const = default;
};

struct Snapshot {
    std::vector<CellRecord> cells;
    int32_t score = 0;
    // The borrow item before the move: undoing the ability that disabled it enables it again.
    bool borrowEnabled = true;

    bool operator==(const Snapshot&) const = default;
};

Snapshot takeSnapshot(const TileBoard& board, const ColorPalette& palette, int32_t score);
// Puts every cell back with the colour the palette now holds at the recorded index.
// A snapshot of another board size is ignored.
void restore(TileBoard& board, const Snapshot& snapshot, const ColorPalette& palette);

// The stored text form: "1,0,3,5;" per cell and "-3900;" for the score.
std::string historyText(const CellRecord& record);
std::string historyText(int32_t score);

class UndoHistory {
public:
    void reset() { m_snapshots.clear(); }
    void push(Snapshot&& snapshot) { m_snapshots.push_back(std::move(snapshot)); }
    bool empty() const { return m_snapshots.empty(); }
    std::size_t size() const { return m_snapshots.size(); }
    // The newest snapshot, removed from the history; nothing when the history is empty.
    std::optional<Snapshot> pop();
    // Oldest first, as they were pushed.
    const std::vector<Snapshot>& snapshots() const { return m_snapshots; }

private:
    std::vector<Snapshot> m_snapshots;
};

} // namespace tiles
