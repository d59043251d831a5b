// Special abilities: cost per piece type and the cells each type reaches, in frame order.
#pragma once

#include <cstdint>
#include <vector>

namespace tiles {

class TileBoard;

int abilityCost(int pieceType);

// Refused when the cost is above the score, unless borrowing is enabled and ticked.
bool abilityRefused(int pieceType, int32_t score, bool borrowAvailable);

// Every on-board cell the piece at cell reaches (occupied or not), in the order the
// targets are listed and framed.
std::vector<int> abilityTargets(const TileBoard& board, int cell);

// The exchange: the two squares swap colours, the acting piece spends its ability and
// the cost is taken from the score (saturated).
void useAbility(TileBoard& board, int actingCell, int targetCell, int32_t& score);

} // namespace tiles
