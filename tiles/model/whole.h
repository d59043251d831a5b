// Rounding and saturation helpers shared by every rule of the colour-tile game.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tiles {

// Every real-to-whole conversion of the game rounds halves to the even neighbour.
inline double whole(double value)
{
    return std::nearbyint(value);
}

// Scores never wrap: a palette with a doubled colour can make groups big enough to overflow.
inline int32_t saturate32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

inline int32_t addSaturated(int32_t score, int64_t delta)
{
    return saturate32(static_cast<int64_t>(score) + delta);
}

} // namespace tiles
