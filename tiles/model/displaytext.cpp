// Texts of the score and time displays.
#include "displaytext.h"

namespace tiles {

std::string scoreText(int32_t score)
{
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

std::vector<int> changedPositions(const std::string& shown, const std::string& next, int width)
{
    std::vector<int> changed;
    for (int p = 0; p < width && static_cast<size_t>(p) < next.size(); ++p) {
        const size_t q = static_cast<size_t>(p);
        if (q >= shown.size() || shown[q] != next[q])
            changed.push_back(p);
    }
    return changed;
}

int nextClockValue(int seconds)
{
    return seconds == 9999 ? 1 : seconds + 1;
}

} // namespace tiles
