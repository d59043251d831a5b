// Texts of the score and time displays and which digit positions need redrawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tiles {

// Eight characters with leading zeros (after the minus sign); longer numbers unchanged.
std::string scoreText(int32_t score);
// Five characters with leading zeros; longer numbers unchanged.
std::string timeText(int seconds);
// Positions 0..width-1 whose character in next differs from the one shown before
// (a position the shown text does not reach counts as different).
std::vector<int> changedPositions(const std::string& shown, const std::string& next, int width);
// The clock counts 1 ... 9999 and then starts again at 1.
int nextClockValue(int seconds);

} // namespace tiles
