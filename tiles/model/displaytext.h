// Texts of the score and time displays and the clock's count.
#pragma once

#include <cstdint>
#include <string>

namespace tiles {

// Eight characters with leading zeros (after the minus sign); a score beyond eight
// characters shows 99999999 (-9999999 below).
std::string scoreText(int32_t score);
// Five characters with leading zeros; longer numbers unchanged.
std::string timeText(int seconds);
// The clock counts 1 ... 9999 and then starts again at 1.
int nextClockValue(int seconds);

// The caption of the High Score window after a cleared board that is not ranked.
std::string notRankedCaption(int32_t score, int seconds);

} // namespace tiles
