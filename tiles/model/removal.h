// Group removal: group search, gravity, column close-up and scoring of one double-click.
#pragma once

#include "soundslot.h"
#include "tileboard.h"

#include <cstdint>
#include <vector>

namespace tiles {

struct CloseUpStep {
    int fromColumn = 0;
    int toColumn = 0;
    int movedTiles = 0;

    bool operator==(const CloseUpStep&) const = default;
};

struct RemovalResult {
    bool removed = false;
    std::vector<int> groupCells; // sorted
    int n = 0;
    int32_t gain = 0;        // group score, saturated
    int32_t columnBonus = 0; // for the newly emptied columns
    int newlyEmptied = 0;
    std::vector<int> fallenColumns; // one falling sound each, in order
    TileBoard afterFall;            // after hiding and gravity, before the close-up
    std::vector<CloseUpStep> closeUp;
    bool cleared = false;
    std::vector<int> sounds; // sound table indices in the order they are played
};

// One drawn step of a removal: the board as it is to be shown and the sounds played with it.
struct RemovalFrame {
    TileBoard board;
    std::vector<int> sounds;
};

// The steps a removal is drawn in: the fall, which goes with the first close-up step, then
// each further close-up step. Their sounds in order are result.sounds, and the last board is
// the one removeGroup left. Nothing for a removal that did not happen.
std::vector<RemovalFrame> removalFrames(const RemovalResult& result);

// Orthogonally connected occupied cells of the clicked cell's colour value, sorted.
// Empty when the clicked cell holds no tile.
std::vector<int> findGroup(const TileBoard& board, int clicked);

// 10 x 2^n up to 20 tiles, then 10 x 2^20 + 10 x 2^(n - 20), plus the size bonus; saturated.
int32_t groupGain(int n);
// h^3 x 100 + h x 1000 for h newly emptied columns.
int32_t columnBonus(int h);

// Runs the whole move on the board and the score. A lone tile (or an empty cell) leaves
// both untouched and gives removed = false.
RemovalResult removeGroup(TileBoard& board, int clicked, int32_t& score);

// Moves the tiles of one column, bottom up to its first empty cell, into the same rows
// of the destination column. Replaying result.closeUp on result.afterFall gives the board
// that removeGroup left.
void applyCloseUpStep(TileBoard& board, const CloseUpStep& step);

} // namespace tiles
