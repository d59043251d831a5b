// What the puzzle's numbered menu items stand for: the sides of the size items and the sound
// slots of the sound items.
#pragma once

#include <optional>

namespace slide {

// The settings menu lists the sides 4..7 as its items 2..5, after the switch to the other
// game (0) and a separator (1).
std::optional<int> sideOfSizeItem(int item);
// The size item of a side, the one that bears the check mark; -1 for a side no item has.
int sizeItemOfSide(int side);

// The sound menu's items are the sound slots by number; the move's slot (0) is never chosen.
std::optional<int> soundSlotOfItem(int item);

}  // namespace slide
