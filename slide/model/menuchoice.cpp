// What the puzzle's numbered menu items stand for.
#include "menuchoice.h"

#include "puzzlegame.h"

namespace slide {

namespace {
// Converts both ways between size item numbers and board sides through one shared offset, so item
// 3 gives side 5 and side 7 gives item 5, and passes sound item numbers through after a range
// check.
constexpr int kFirstSizeItem = 2;
constexpr int kMinSide = 4, kMaxSide = 7;
}  // namespace

std::optional<int> sideOfSizeItem(int item) {
    const int side = item - kFirstSizeItem + kMinSide;
    if (side < kMinSide || side > kMaxSide) return std::nullopt;
    return side;
}

int sizeItemOfSide(int side) { return side >= kMinSide && side <= kMaxSide ? side - kMinSide + kFirstSizeItem : -1; }

std::optional<int> soundSlotOfItem(int item) {
    if (item < StartSound || item > CompleteSound) return std::nullopt;
    return item;
}

}  // namespace slide
