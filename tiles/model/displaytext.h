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
// The clock counts 1 ... 9999 and then starts again at 1.
int nextClockValue(int seconds);

} // namespace tiles
