// What the puzzle asks of a picture file before it loads it.
#pragma once

#include <string_view>

namespace slide {

// A BMP whose file is shorter than the size its header gives was cut off: the reader would
// fill the missing rows, and the player would play a picture that is not the file's. head is
// the file's first bytes (six are enough), size the file's length.
bool cutOffBmp(std::string_view head, long long size);

}  // namespace slide
