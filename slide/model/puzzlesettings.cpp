// The puzzle's per-user keys, their fallbacks and the values read back.
#include "puzzlesettings.h"

#include "puzzletext.h"

namespace slide {

// Pairs the keys with their fallback texts and reads them through the caller's reader, which must
// itself supply the fallback for a missing key; side and zoom are then parsed into numbers, while
// paths stay as stored.
SettingKey sideSetting() { return {"Mod_int", "4"}; }

SettingKey pictureSetting() { return {"FName_15", ""}; }

SettingKey zoomSetting() { return {"VS_Value", "100"}; }

SettingKey soundSetting(int slot) { return {soundKey(slot), ""}; }

std::string storedSide(int side) { return std::to_string(side); }

PuzzleSettings readSettings(const SettingReader& read) {
    PuzzleSettings s;
    s.side = sideFromSetting(read(sideSetting()));
    for (std::size_t slot = 0; slot < s.sounds.size(); ++slot)
        s.sounds[slot] = read(soundSetting(static_cast<int>(slot)));
    s.zoom = zoomFromSetting(read(zoomSetting()));
    s.picture = read(pictureSetting());
    return s;
}

}  // namespace slide
