// The nine named square colours, the built-in sets and loading a set from the settings.
#pragma once

#include "paletteentry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tiles {

class TileBoard;

class ColorPalette {
public:
    static constexpr int Size = 9;
    static constexpr int32_t NotLoaded = -1;

    // Before any load, colour 0 holds -1 so the palette switch knows to load first.
    ColorPalette();
    explicit ColorPalette(const std::array<PaletteEntry, Size>& entries);

    static ColorPalette vivid();
    static ColorPalette pale();
    static ColorPalette builtIn(bool vividChecked);

    bool loaded() const { return m_entries[0].color != NotLoaded; }

    const PaletteEntry& entry(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    void setEntry(int index, const PaletteEntry& entry) { m_entries[static_cast<std::size_t>(index)] = entry; }
    int32_t color(int index) const { return entry(index).color; }
    const std::string& name(int index) const { return entry(index).name; }
    const std::array<PaletteEntry, Size>& entries() const { return m_entries; }

    // Lowest index holding the value; 0 when none does.
    int col(int32_t color) const;
    // Lowest index holding the value, or nothing.
    std::optional<int> find(int32_t color) const;

    bool operator==(const ColorPalette&) const = default;

private:
    std::array<PaletteEntry, Size> m_entries;
};

// Reads one settings value "name;colour". Nothing when the palette is incomplete:
// no ";", an empty value, or a colour outside 0..16777215 after rounding.
std::optional<PaletteEntry> parsePaletteEntry(const std::string& value);

// Loads the palette in place, entry by entry. readValue(i) returns the settings value
// of key "<i+1>C" (already cut at NUL); the caller may let window events run inside it,
// and meanwhile the entries already read are in place. An incomplete set is replaced
// as a whole by the built-in palette of the option's state.
void C_Select(ColorPalette& palette, bool vividChecked,
              const std::function<std::string(int index)>& readValue);

// Palette switch: every cell, occupied or not, whose colour is some old entry takes the
// new colour of the lowest such index; other colours stay.
void remapColours(TileBoard& board, const ColorPalette& oldPalette, const ColorPalette& newPalette);

// The whole toggle of the colour option: loads the present set first when none is loaded
// yet, flips the option, loads the other set and recolours the board index by index.
void switchPalette(TileBoard& board, ColorPalette& palette, bool& vividChecked,
                   const std::function<std::string(int index)>& readValue);

} // namespace tiles
