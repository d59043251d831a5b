// The nine named square colours, the built-in sets and loading a set from the settings.
#include "colorpalette.h"

#include "tileboard.h"
#include "textnum.h"


namespace tiles {

namespace {

// Keeps the nine named colours, reads a set through a callback and recolours a board when the set
// is switched. Cells store colour values, not indexes, so a switch looks each value up in the old
// palette and takes the same index from the new one.
const char* const colourNames[ColorPalette::Size] = {
    "赤色", "青色", "白色", "灰色", "橙色", "黄色", "黄緑色", "水色", "紫色",
};

ColorPalette makeBuiltIn(const std::array<int32_t, ColorPalette::Size>& colours)
{
    std::array<PaletteEntry, ColorPalette::Size> entries;
    for (int i = 0; i < ColorPalette::Size; ++i)
        entries[static_cast<size_t>(i)] = PaletteEntry{colourNames[i], colours[static_cast<size_t>(i)]};
    return ColorPalette(entries);
}

} // namespace

ColorPalette::ColorPalette()
{
    m_entries[0].color = NotLoaded;
}

ColorPalette::ColorPalette(const std::array<PaletteEntry, Size>& entries)
    : m_entries(entries)
{
}

ColorPalette ColorPalette::vivid()
{
    // Red is the low byte, as showCell unpacks it: 0x0000FF is the red entry and 0xFF0000 the blue
    // one.
    return makeBuiltIn({0x0000FF, 0xFF0000, 0xFFFFFF, 0xC0C0C0, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF00FF});
}

ColorPalette ColorPalette::pale()
{
    return makeBuiltIn({0x8080FF, 0xFF8080, 0xFFFFFF, 0xC0C0C0, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF80FF});
}

ColorPalette ColorPalette::builtIn(bool vividChecked)
{
    return vividChecked ? vivid() : pale();
}

std::optional<int> ColorPalette::find(int32_t color) const
{
    for (int i = 0; i < Size; ++i) {
        if (m_entries[static_cast<size_t>(i)].color == color)
            return i;
    }
    return std::nullopt;
}

int ColorPalette::col(int32_t color) const
{
    // A result of 0 can mean the first colour or no match; find tells the two apart.
    return find(color).value_or(0);
}

std::optional<PaletteEntry> parsePaletteEntry(const std::string& value)
{
    const size_t semicolon = value.find(';');
    if (value.empty() || semicolon == std::string::npos)
        return std::nullopt;
    const double number = textnum::whole(textnum::basicVal(value.substr(semicolon + 1)));
    // A colour is 24 bits; anything else (also an infinite or huge value) cannot be shown.
    if (!(number >= 0.0 && number <= 16777215.0))
        return std::nullopt;
    return PaletteEntry{value.substr(0, semicolon), static_cast<int32_t>(number)};
}

void C_Select(ColorPalette& palette, bool vividChecked,
              const std::function<std::string(int index)>& readValue)
{
    for (int i = 0; i < ColorPalette::Size; ++i) {
        // Without a reader the value is empty, which parsePaletteEntry refuses, so the built-in
        // set is taken.
        const std::optional<PaletteEntry> entry = parsePaletteEntry(readValue ? readValue(i) : std::string());
        if (!entry) {
            // This also overwrites entries already read: a failure at index 5 discards 0 to 4.
            palette = ColorPalette::builtIn(vividChecked);
            return;
        }
        palette.setEntry(i, *entry);
    }
}

void remapColours(TileBoard& board, const ColorPalette& oldPalette, const ColorPalette& newPalette)
{
    for (TileCell& cell : board.cells()) {
        if (const std::optional<int> d = oldPalette.find(cell.color))
            cell.color = newPalette.color(*d);
    }
}

void switchPalette(TileBoard& board, ColorPalette& palette, bool& vividChecked,
                   const std::function<std::string(int index)>& readValue)
{
    // An unloaded palette has -1 as its first colour, so cells of that colour would find no match
    // and keep their old value.
    if (!palette.loaded())
        C_Select(palette, vividChecked, readValue);
    // The flag flips between the two loads because it selects the built-in fallback, and a reader
    // may consult it as well.
    vividChecked = !vividChecked;
    // C_Select overwrites the palette in place, so the old colours must be copied first.
    const ColorPalette oldPalette = palette;
    C_Select(palette, vividChecked, readValue);
    remapColours(board, oldPalette, palette);
}

} // namespace tiles
