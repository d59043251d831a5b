// One named colour of a palette.
#pragma once

#include <cstdint>
#include <string>

namespace tiles {

struct PaletteEntry {
    std::string name;  // UTF-8
    int32_t color = 0; // 0x00BBGGRR

    bool operator==(const PaletteEntry&) const = default;
};

} // namespace tiles
