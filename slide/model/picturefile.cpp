// What the puzzle asks of a picture file before it loads it.
#include "picturefile.h"

#include <cstdint>

namespace slide {

bool cutOffBmp(std::string_view head, long long size) {
    if (head.size() < 6 || head.substr(0, 2) != "BM") return false;
    uint32_t declared = 0;
    for (int i = 5; i >= 2; --i) declared = declared << 8 | static_cast<uint8_t>(head[static_cast<std::size_t>(i)]);
    return declared != 0 && size < static_cast<long long>(declared);
}

}  // namespace slide
