// Any settings values as a palette: a set is either taken whole with colours in 0..16777215
// or replaced by the built-in one; Val never fails.
#include "colorpalette.h"
#include "textnum.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool vivid = in.ConsumeBool();
    std::vector<std::string> values(9);
    for (auto& v : values) v = in.ConsumeRandomLengthString(30);
    (void)textnum::basicVal(in.ConsumeRemainingBytesAsString());

    bool complete = true;
    for (const std::string& v : values) {
        const auto e = tiles::parsePaletteEntry(v);
        if (!e) {
            complete = false;
            continue;
        }
        if (e->color < 0 || e->color > 16777215) std::abort();
    }
    tiles::ColorPalette palette;
    tiles::C_Select(palette, vivid, [&](int i) { return values[static_cast<std::size_t>(i)]; });
    if (!complete && palette != tiles::ColorPalette::builtIn(vivid)) std::abort();
    for (int i = 0; i < tiles::ColorPalette::Size; ++i)
        if (palette.color(i) < 0 || palette.color(i) > 16777215) std::abort();
    return 0;
}
