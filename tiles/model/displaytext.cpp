// Texts of the score and time displays.
#include "displaytext.h"

namespace tiles {

std::string scoreText(int32_t score)
{
    // Eight positions: a score beyond them shows the largest number they can hold, the
    // score itself stays exact for the ranking.
    if (score > 99999999)
        return "99999999";
    if (score < -9999999)
        return "-9999999";
    const std::string s = std::to_string(score);
    const size_t a = s.size();
    if (a >= 8)
        return s;
    if (score < 0)
        return "-" + std::string(8 - a, '0') + s.substr(1);
    return std::string(8 - a, '0') + s;
}

std::string timeText(int seconds)
{
    const std::string s = std::to_string(seconds);
    if (s.size() <= 4)
        return std::string(5 - s.size(), '0') + s;
    return s;
}

int nextClockValue(int seconds)
{
    return seconds == 9999 ? 1 : seconds + 1;
}

std::string notRankedCaption(int32_t score, int seconds)
{
    return "再挑戦の記録は登録されません   Score : " + std::to_string(score) + "   Time : " + std::to_string(seconds);
}

} // namespace tiles
