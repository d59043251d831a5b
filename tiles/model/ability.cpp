// Special abilities: cost per piece type and the cells each type reaches.
#include "ability.h"

#include "tileboard.h"
#include "textnum.h"

namespace tiles {

// Prices a piece's ability, lists the cells it reaches and carries out the colour exchange, all
// going by the pieceType number. The cost from abilityCost is what abilityRefused weighs against
// the score and what useAbility takes off it. abilityTargets only reads the board, and useAbility
// checks neither reach nor score, so both questions have to be settled before it is called.
int abilityCost(int pieceType)
{
    switch (pieceType) {
    case 1:
        return 4000;
    case 4:
    case 5:
        return 2000;
    case 6:
    case 7:
        return 200;
    default:
        return 0;
    }
}

bool abilityRefused(int pieceType, int32_t score, bool borrowAvailable)
{
    // A type without a cost is never refused, even at a negative score. For type 4, a score of
    // 1999 is refused and 2000 is enough.
    const int cost = abilityCost(pieceType);
    return cost > 0 && score < cost && !borrowAvailable;
}

std::vector<int> abilityTargets(const TileBoard& board, int cell)
{
    std::vector<int> targets;
    if (!board.contains(cell))
        return targets;
    const int side = board.side();
    const int r = board.row(cell);
    const int c = board.column(cell);
    auto onBoard = [side](int row, int column) { return row >= 0 && row < side && column >= 0 && column < side; };
    auto add = [&](int row, int column) {
        if (onBoard(row, column))
            targets.push_back(board.index(row, column));
    };
    // Each side is walked outwards from the piece, left before right. The order of the result is
    // the order of framing, so the loops must not be merged.
    auto rowScan = [&] {
        for (int k = 1; c - k >= 0; ++k)
            add(r, c - k);
        for (int k = 1; c + k < side; ++k)
            add(r, c + k);
    };
    // Each diagonal runs out to its own edge; the queen also takes the column cells.
    auto diagonalScan = [&](bool withColumn) {
        // The loop is bounded by the rows only; add drops columns past the side edges. From row 2,
        // column 0 it adds (1,1) and (0,2), and nothing to the left.
        for (int k = 1; r - k >= 0; ++k) {
            if (withColumn)
                add(r - k, c);
            add(r - k, c + k);
            add(r - k, c - k);
        }
        for (int k = 1; r + k < side; ++k) {
            if (withColumn)
                add(r + k, c);
            add(r + k, c + k);
            add(r + k, c - k);
        }
    };
    switch (board.cell(cell).pieceType) {
    case 1:
        rowScan();
        diagonalScan(true);
        break;
    case 2:
        add(r - 1, c - 1);
        add(r - 1, c + 1);
        add(r + 1, c - 1);
        add(r + 1, c + 1);
        break;
    case 3:
        add(r - 1, c);
        add(r, c - 1);
        add(r, c + 1);
        add(r + 1, c);
        break;
    case 4:
        rowScan();
        for (int k = 1; r - k >= 0; ++k)
            add(r - k, c);
        for (int k = 1; r + k < side; ++k)
            add(r + k, c);
        break;
    case 5:
        diagonalScan(false);
        break;
    case 6:
        add(r - 1, c - 2);
        add(r - 1, c + 2);
        add(r - 2, c - 1);
        add(r - 2, c + 1);
        add(r + 1, c - 2);
        add(r + 1, c + 2);
        add(r + 2, c - 1);
        add(r + 2, c + 1);
        break;
    case 7:
        add(r - 1, c);
        add(r - 2, c);
        add(r + 1, c);
        add(r + 2, c);
        break;
    default:
        break;
    }
    return targets;
}

void useAbility(TileBoard& board, int actingCell, int targetCell, int32_t& score)
{
    // With either cell off the board nothing changes, the score included.
    if (!board.contains(actingCell) || !board.contains(targetCell))
        return;
    TileCell& acting = board.cell(actingCell);
    TileCell& target = board.cell(targetCell);
    // The cost is negated in 64 bits and the sum saturates, so a borrowed score stops at the limit
    // instead of wrapping.
    score = textnum::addSaturated(score, -int64_t{abilityCost(acting.pieceType)});
    // Only the colours change places; both pieces stay where they are.
    std::swap(acting.color, target.color);
    acting.abilityUsed = 1;
}

} // namespace tiles
